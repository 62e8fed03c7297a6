// Persisted integer preferences by key. The file is replaced atomically on every write
// (temporary file, flush, rename); a missing or damaged file reads as defaults, and a
// damaged one is kept beside it with one warning in the log.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tether {

class Prefs {
public:
    /// Preferences stored in `directory`/prefs.txt; the directory is created when missing.
    explicit Prefs(std::filesystem::path directory);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores the value and writes the file.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Re-reads the file (another store wrote it).
    void Reload();

    const std::filesystem::path& file() const { return _file; }
    const std::filesystem::path& directory() const { return _directory; }
    /// Where the last damaged file was kept, if one was found.
    const std::filesystem::path& damagedCopy() const { return _damagedCopy; }

private:
    void Load();
    void Save() const;

    std::filesystem::path _directory;
    std::filesystem::path _file;
    std::filesystem::path _damagedCopy;
    std::map<std::string, int, std::less<>> _values;
};

}  // namespace tether
