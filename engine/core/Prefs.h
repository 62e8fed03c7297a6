// Persisted integer preferences by key. Every save writes the whole state to a fresh
// temporary file, syncs it and its folder and renames it over the old file, so a kill at
// any moment leaves either the earlier or the later state. Loading is per key: a bad line or
// value loses only its own key, and a damaged file is kept under a timestamped name. A store
// may write beside the game, on a thread of its own, so that no frame waits for the disk.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tether {

class Prefs {
public:
    using Values = std::map<std::string, int, std::less<>>;

    /// Largest preferences file read; anything bigger is damage, not preferences.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    /// Damaged files kept beside the preferences; the oldest go first.
    static constexpr int kMaxDamagedCopies = 5;

    /// Preferences stored in `directory`/prefs.txt; the directory is created when missing.
    explicit Prefs(std::filesystem::path directory);
    /// Waits for a save still being written beside the game.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores the value and writes the file (once, at the end of an open Batch).
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Re-reads the file (another store wrote it).
    void Reload();

    /// How soon a save asked for reaches the disk when written in the background.
    static constexpr std::chrono::milliseconds kWriteWithin{100};

    /// From now on every save is written on a thread of its own, within kWriteWithin: a
    /// change costs its caller the formatting of the text only, and values read back at once
    /// as ever. A save still waiting when a newer one comes is replaced by it, whole. Not for
    /// a build without threads (a browser page's files live in memory, where a save costs
    /// little).
    void WriteInBackground();
    /// Waits until every save asked for so far is on disk or has failed.
    void Flush();

    /// Changes made while a Batch lives are written together in one save when the last
    /// open Batch ends: they reach the file all at once or not at all.
    class Batch {
    public:
        explicit Batch(Prefs& prefs);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& _prefs;
    };

    /// Called after every save has replaced the file: a platform whose files live in memory
    /// until copied out (a browser page's, kept in IndexedDB) copies them there.
    void SetAfterSave(std::function<void()> afterSave) { _afterSave = std::move(afterSave); }

    const std::filesystem::path& file() const { return _file; }
    const std::filesystem::path& directory() const { return _directory; }
    /// Why the last save failed ("No space left on device"); empty once a save succeeds. The
    /// values stay in memory and every later change tries the whole save again. A save
    /// written in the background is reported here once it is done.
    const std::string& saveProblem() const;
    /// Where the last damaged file was kept, if one was found.
    const std::filesystem::path& damagedCopy() const { return _damagedCopy; }

    /// What a file's text holds: the keys read, and one line per problem found ("line 3:
    /// ..."). A problem costs only the key of its line.
    struct Parsed {
        Values values;
        std::vector<std::string> problems;
    };
    static Parsed Parse(std::string_view text);
    /// The file's text for `values`.
    static std::string Format(const Values& values);

private:
    /// How a write ended: why it failed (empty when it did not) and what it was doing.
    struct WriteOutcome {
        std::string problem;
        std::string what;
    };
    /// The thread that writes saves in the background and what passes between it and the
    /// store, under its mutex.
    struct Writer {
        std::mutex mutex;
        std::condition_variable wake, idle;
        std::optional<std::string> pending;      // the newest text not yet taken
        bool writing = false;
        bool stop = false;
        std::optional<WriteOutcome> outcome;     // of the latest write, not yet reported
        std::thread thread;
    };

    void Load();
    void Save();
    /// Writes `text` to a temporary, syncs it and renames it over the file; touches no state
    /// of the store, so the writer thread may call it.
    WriteOutcome WriteFile(const std::string& text) const;
    /// Reports a finished write: its problem, or the after-save step.
    void Written(const WriteOutcome& outcome) const;
    /// Reports what the writer thread has finished since the last call.
    void TakeWritten() const;
    void KeepDamaged(bool moveAway);

    std::filesystem::path _directory;
    std::filesystem::path _file;
    std::filesystem::path _damagedCopy;
    mutable std::string _saveProblem;
    Values _values;
    int _batchDepth = 0;
    bool _dirty = false;
    std::function<void()> _afterSave;
    std::unique_ptr<Writer> _writer;
};

}  // namespace tether
