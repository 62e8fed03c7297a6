// File format: a header line, one "key=value" line per preference, and an end line with the
// count, so a cut-short or edited file is recognised. Reading forgives what a hand edit
// leaves behind (CRLF, spaces around '=', a '+' sign, no final newline) and refuses per key
// what it cannot trust.
#include "engine/core/Prefs.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

namespace tether {
namespace {
namespace fs = std::filesystem;

// Keeps integer preferences in memory and mirrors them to prefs.txt in one folder. Construction
// and Reload go through Load, which checks and parses the file; a refused file is moved aside,
// while a damaged one is copied aside and its sound keys are saved back. Changes to the map end in
// Save, which writes a temporary file and renames it over the old one. While a Batch is open, Save
// only marks the store dirty, and the last Batch to close does the writing.
constexpr std::string_view kHeader = "tether-prefs 1";
constexpr std::string_view kDamagedPrefix = ".damaged-";
constexpr std::string_view kTempPrefix = ".tmp-";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Refuses what the file format would alter: an '=' would split the key early, a line end would
// break the line, and outer blanks would be trimmed on reading. SetInt and Parse share this check.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > 256) return false;
    if (IsSpace(key.front()) || IsSpace(key.back())) return false;
    for (char c : key)
        if (c == '=' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

enum class Number { Ok, NotANumber, OutOfRange };

// Accepts the whole text or nothing: "12" and "+12" give 12, while "", "12x" and "++1" are
// NotANumber. The plus sign is stripped here because from_chars does not take one.
Number ParseInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return Number::NotANumber;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars also reports out of range for 99999999999x, stopping at the x. The check on p
    // keeps that case as NotANumber.
    if (ec == std::errc::result_out_of_range && p == text.data() + text.size())
        return Number::OutOfRange;
    if (ec != std::errc() || p != text.data() + text.size()) return Number::NotANumber;
    return Number::Ok;
}

std::string Quoted(std::string_view s) {
    std::string out = "\"";
    // Control characters, tabs included, become '?' so they cannot disturb the log line. Where
    // char is signed, bytes above 0x7f are negative, and the c < 0 test lets them through.
    for (char c : s.substr(0, 40)) out += (c >= 0x20 && c != 0x7f) || c < 0 ? c : '?';
    if (s.size() > 40) out += "...";
    return out + "\"";
}

// UTC time to the millisecond, so copies sort by when they were made.
std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &utc);
    char out[48];
    // Padding to three digits keeps name order equal to time order: 7 ms gives .007, whereas a
    // bare .7 would sort after .10.
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms.count()));
    return out;
}

// A write may take fewer bytes than asked or be interrupted by a signal, so the loop resumes from
// what is already done. False means the file is incomplete.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

Prefs::Prefs(std::filesystem::path directory)
    : _directory(std::move(directory)), _file(_directory / "prefs.txt") {
    // The error code keeps a failure from throwing. If the folder is missing, Load finds no file
    // and the first Save logs the error.
    std::error_code ec;
    fs::create_directories(_directory, ec);
    Load();
}

void Prefs::Reload() {
    // A save of ours still being written would land over what the other store wrote.
    Flush();
    _values.clear();
    Load();
}

Prefs::Parsed Prefs::Parse(std::string_view text) {
    Parsed out;
    auto problem = [&](int line, std::string what) {
        if (out.problems.size() < 20)
            out.problems.push_back("line " + std::to_string(line) + ": " + std::move(what));
    };
    bool header = false, end = false, afterEnd = false;
    int lineNo = 0, keyLines = 0;
    // The last key line, the key it stored (if any) and what that replaced: without an end
    // line the file was cut short, and its last line may hold half a number.
    int lastKeyLine = 0;
    std::string lastKey;
    std::optional<int> replaced;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty()) continue;
        if (end) {
            // What follows the end line was never part of a save: report it, read none of it.
            if (!afterEnd) problem(lineNo, "text after the end line");
            afterEnd = true;
            continue;
        }
        if (lineNo == 1 || (!header && keyLines == 0 && line.starts_with("tether-prefs"))) {
            if (line == kHeader) {
                header = true;
                continue;
            }
            if (line.starts_with("tether-prefs")) {
                problem(lineNo, "unknown header " + Quoted(line));
                continue;
            }
        }
        if (line.starts_with("end ") || line == "end") {
            int count = -1;
            if (ParseInt(Trim(line.substr(3)), count) != Number::Ok)
                problem(lineNo, "the end line holds no count");
            else if (count != keyLines)
                problem(lineNo, "the end line counts " + std::to_string(count) + " keys, " +
                                    std::to_string(keyLines) + " were read");
            end = true;
            continue;
        }
        ++keyLines;
        lastKeyLine = lineNo;
        lastKey.clear();
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            problem(lineNo, "not a key=value line: " + Quoted(line));
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        if (!ValidKey(key)) {
            problem(lineNo, "bad key " + Quoted(key));
            continue;
        }
        int v = 0;
        switch (ParseInt(value, v)) {
            case Number::Ok:
                break;
            case Number::NotANumber:
                problem(lineNo, std::string(key) + " is not a whole number: " + Quoted(value));
                continue;
            case Number::OutOfRange:
                problem(lineNo, std::string(key) + " is out of range: " + Quoted(value));
                continue;
        }
        auto found = out.values.find(key);
        replaced = found == out.values.end() ? std::nullopt : std::optional<int>(found->second);
        lastKey = key;
        out.values.insert_or_assign(std::string(key), v);
        if (replaced) problem(lineNo, std::string(key) + " is stored twice; the last one is kept");
    }
    if (!end && !lastKey.empty()) {
        if (replaced)
            out.values[lastKey] = *replaced;
        else
            out.values.erase(lastKey);
        problem(lastKeyLine, "the last line, " + lastKey + ", may be cut short; it is not read");
    }
    if (text.find('\0') != std::string_view::npos) problem(1, "the file holds NUL bytes");
    if (!header) problem(1, "no header line");
    if (!end) problem(lineNo, "no end line: the file may have been cut short");
    return out;
}

// Writes the layout Parse expects; two values end in "end 2", which Parse compares with the key
// lines it met.
std::string Prefs::Format(const Values& values) {
    std::string out(kHeader);
    out += '\n';
    for (auto& [k, v] : values) out += k + "=" + std::to_string(v) + "\n";
    out += "end " + std::to_string(values.size()) + "\n";
    return out;
}

void Prefs::Load() {
    // Temporaries left by a store killed mid-save are no one's: clear those over a minute old.
    {
        std::error_code ec;
        // The age limit spares a temporary that another store in this folder may still be writing.
        const std::string stem = _file.filename().string() + std::string(kTempPrefix);
        auto now = fs::file_time_type::clock::now();
        for (fs::directory_iterator it(_directory, ec), end; !ec && it != end; it.increment(ec)) {
            // Kept apart from ec, which the loop condition tests, so one file that cannot be
            // examined or removed does not end the sweep.
            std::error_code e2;
            if (it->path().filename().string().starts_with(stem) &&
                now - it->last_write_time(e2) > std::chrono::minutes(1))
                fs::remove(it->path(), e2);
        }
    }

    // Non-blocking, so a FIFO in the file's place cannot hang the start.
    int fd = ::open(_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return;  // first run: defaults
        Log::Warning("cannot read preferences file ", _file.string(), ": ", std::strerror(errno),
                     "; using defaults");
        return;
    }
    struct stat st{};
    // Stays empty as long as the file is acceptable; otherwise it holds the reason for the
    // warning.
    std::string refusal;
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // is read below.
    if (::fstat(fd, &st) != 0)
        refusal = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        refusal = "not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes)
        refusal = std::to_string(st.st_size) + " bytes, more than the " +
                  std::to_string(kMaxFileBytes) + " a preferences file may hold";
    std::string text;
    if (refusal.empty()) {
        // Read at most one byte past the limit: a file that grows while read is refused too.
        text.resize(kMaxFileBytes + 1);
        std::size_t got = 0;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                refusal = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (refusal.empty() && got > kMaxFileBytes) refusal = "the file grew past its limit";
    }
    ::close(fd);

    if (!refusal.empty()) {
        // Nothing in it can be trusted: move it aside whole and start from defaults.
        KeepDamaged(true);
        Log::Warning("preferences file ", _file.string(), " refused (", refusal,
                     "); using defaults (moved to ", _damagedCopy.string(), ")");
        return;
    }
    Parsed parsed = Parse(text);
    _values = std::move(parsed.values);
    if (parsed.problems.empty()) return;

    // The copy must come before Save, which replaces the damaged file with the cleaned one.
    KeepDamaged(false);
    std::string what;
    for (auto& p : parsed.problems) what += (what.empty() ? "" : "; ") + p;
    Log::Warning("preferences file ", _file.string(), " is damaged (", what, "); kept ",
                 _values.size(), " sound keys, the rest read as defaults (copy kept at ",
                 _damagedCopy.string(), ")");
    // Write the sound keys back at once, so the next start reads a clean file.
    Save();
}

// Sets the damaged copy's path only on success. With moveAway the file itself is renamed;
// otherwise it stays in place.
void Prefs::KeepDamaged(bool moveAway) {
    std::error_code ec;
    const std::string stem = _file.filename().string() + std::string(kDamagedPrefix);
    fs::path copy = _directory / (stem + Timestamp());
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    // Clashes get the suffix -2, then -3.
    for (int n = 2; fs::exists(fs::symlink_status(copy, ec)); ++n)
        copy = _directory / (stem + Timestamp() + "-" + std::to_string(n));
    if (moveAway)
        fs::rename(_file, copy, ec);
    else
        fs::copy_file(_file, copy, fs::copy_options::none, ec);
    if (ec) {
        Log::Error("cannot keep the damaged preferences at ", copy.string(), ": ", ec.message());
        return;
    }
    _damagedCopy = copy;

    // Keep the newest few: the timestamped names sort in the order they were made.
    std::vector<fs::path> copies;
    for (fs::directory_iterator it(_directory, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(stem)) copies.push_back(it->path());
    std::sort(copies.begin(), copies.end());
    // The oldest sort first: with two copies over the limit, i takes 0 and 1 and those two go.
    // Adding on the left avoids an unsigned underflow when there are fewer copies than the limit.
    for (std::size_t i = 0; i + kMaxDamagedCopies < copies.size(); ++i) {
        std::error_code e2;
        fs::remove(copies[i], e2);
    }
}

void Prefs::Save() {
    if (_batchDepth > 0) {
        _dirty = true;
        return;
    }
    _dirty = false;
    std::string text = Format(_values);
    if (_writer) {
        TakeWritten();
        // The writer finds it within kWriteWithin: waking a sleeping thread would cost this
        // frame more than the whole save costs the writer. A state not yet written is
        // replaced whole.
        std::lock_guard lock(_writer->mutex);
        _writer->pending = std::move(text);
        return;
    }
    Written(WriteFile(text));
}

Prefs::WriteOutcome Prefs::WriteFile(const std::string& text) const {
    // A name of its own for every save, so stores sharing the folder never write each
    // other's temporary.
    std::string tmp = _file.string() + std::string(kTempPrefix) + "XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return {std::strerror(errno), "cannot write preferences in " + _directory.string()};
    bool written = WriteAll(fd, text);
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written) {
        WriteOutcome failed{std::strerror(errno), "cannot write preferences to " + tmp};
        ::unlink(tmp.c_str());
        return failed;
    }
    if (::rename(tmp.c_str(), _file.c_str()) != 0) {
        WriteOutcome failed{std::strerror(errno),
                            "cannot replace preferences file " + _file.string()};
        ::unlink(tmp.c_str());
        return failed;
    }
    // The rename is only durable once the folder's entry is on disk too.
    SyncFolder(_directory);
    return {};
}

void Prefs::Written(const WriteOutcome& outcome) const {
    _saveProblem = outcome.problem;
    if (!outcome.problem.empty()) {
        Log::Error(outcome.what, ": ", outcome.problem);
        return;
    }
    if (_afterSave) _afterSave();
}

void Prefs::TakeWritten() const {
    if (!_writer) return;
    std::optional<WriteOutcome> outcome;
    {
        std::lock_guard lock(_writer->mutex);
        outcome.swap(_writer->outcome);
    }
    if (outcome) Written(*outcome);
}

void Prefs::WriteInBackground() {
    if (_writer) return;
    _writer = std::make_unique<Writer>();
    _writer->thread = std::thread([this, &w = *_writer] {
        std::unique_lock lock(w.mutex);
        for (;;) {
            w.wake.wait_for(lock, kWriteWithin, [&] { return w.pending || w.stop; });
            if (!w.pending) {
                if (w.stop) return;  // stopping with nothing left to write
                continue;
            }
            std::string text = std::move(*w.pending);
            w.pending.reset();
            w.writing = true;
            lock.unlock();
            WriteOutcome outcome = WriteFile(text);
            lock.lock();
            w.writing = false;
            w.outcome = std::move(outcome);
            w.idle.notify_all();
        }
    });
}

void Prefs::Flush() {
    if (!_writer) return;
    _writer->wake.notify_one();  // a waiting save is written now
    {
        std::unique_lock lock(_writer->mutex);
        _writer->idle.wait(lock, [&] { return !_writer->pending && !_writer->writing; });
    }
    TakeWritten();
}

Prefs::~Prefs() {
    if (!_writer) return;
    Flush();
    {
        std::lock_guard lock(_writer->mutex);
        _writer->stop = true;
    }
    _writer->wake.notify_one();
    _writer->thread.join();
}

const std::string& Prefs::saveProblem() const {
    TakeWritten();
    return _saveProblem;
}

Prefs::Batch::Batch(Prefs& prefs) : _prefs(prefs) { ++_prefs._batchDepth; }

Prefs::Batch::~Batch() {
    // With two nested batches, the inner one lowers the depth from 2 to 1 and writes nothing; the
    // outer one reaches 0 and saves if a change was held back. The depth must drop first, or Save
    // would only mark the store dirty again.
    if (--_prefs._batchDepth == 0 && _prefs._dirty) _prefs.Save();
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

// A refused key changes nothing in memory or on disk.
void Prefs::SetInt(std::string_view key, int value) {
    if (!ValidKey(key)) {
        Log::Error("preference key refused: '", key, "'");
        return;
    }
    _values[std::string(key)] = value;
    Save();
}

bool Prefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Deleting an absent key skips the write.
    if (it == _values.end()) return;
    _values.erase(it);
    Save();
}

// Leaves a file with just the header and "end 0", which reads back as sound.
void Prefs::DeleteAll() {
    _values.clear();
    Save();
}

}  // namespace tether
