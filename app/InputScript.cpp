// The scripted-input reader: strict about what it accepts, so a typo in a test script fails
// the run instead of silently playing something else.
#include "app/InputScript.h"


#include "engine/data/YamlRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <set>

namespace tether::app {

namespace {
std::string At(const std::string& file, const YAML::Node& node) {
    YAML::Mark m = node.Mark();
    return file + ":" + std::to_string(m.line + 1) + ":" + std::to_string(m.column + 1);
}

// Gives nothing for a list, a map, text that is no number, and also for .inf and .nan, which the
// parser does convert. Callers can therefore compare the value without testing for NaN first.
std::optional<double> Number(const YAML::Node& node) {
    if (!node.IsScalar()) return std::nullopt;
    try {
        double v = node.as<double>();
        if (std::isfinite(v)) return v;
    } catch (const YAML::Exception&) {
    }
    return std::nullopt;
}

/// One entry; false with the reasons added to `errors`.
bool ReadEntry(const YAML::Node& node, const std::string& file, InputScriptEntry& out,
               std::vector<std::string>& errors) {
    const std::string where = At(file, node);
    if (!node.IsMap()) {
        errors.push_back(where + ": an entry is a map such as {frame: 10, click: StartButton}");
        return false;
    }
    out.where = where;
    // Mistakes clear this flag instead of returning, so one pass reports everything wrong with the
    // entry.
    bool ok = true, hasFrame = false;
    int actions = 0;
    std::set<std::string> seen;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const YAML::Node keyNode = it->first;
        const YAML::Node value = it->second;
        // A key that is itself a list or map becomes the empty string and ends in the unknown-key
        // branch.
        const std::string key = keyNode.IsScalar() ? keyNode.Scalar() : std::string();
        const std::string at = At(file, value);
        // The duplicate test comes first, so a repeated key is reported once and its value is not
        // read: a second click neither replaces the first target nor adds to the action count.
        if (!seen.insert(key).second) {
            errors.push_back(At(file, keyNode) + ": key '" + key + "' appears twice");
            ok = false;
        } else if (key == "frame") {
            auto v = Number(value);
            // The upper bound keeps the cast to int in range. 2.5 fails the floor test and 0 the
            // lower bound, while 120.0 passes as 120.
            if (!v || *v < 1 || *v != std::floor(*v) || *v > 1e9) {
                errors.push_back(at + ": frame is a whole number from 1");
                ok = false;
            } else {
                out.frame = static_cast<int>(*v);
            }
            // Set even when the value was refused, so a bad frame is not reported a second time as
            // a missing one.
            hasFrame = true;
        } else if (key == "click") {
            // Counted before the value is checked, for the same reason: a malformed click gives
            // its own error and not also "exactly one of".
            ++actions;
            out.kind = InputScriptEntry::Kind::Click;
            if (!value.IsScalar() || value.Scalar().empty()) {
                errors.push_back(at + ": click names an object by path or by name");
                ok = false;
            } else {
                out.target = value.Scalar();
            }
        } else if (key == "stick") {
            ++actions;
            out.kind = InputScriptEntry::Kind::Stick;
            // Both stay empty unless the value is a list of two, so a wrong shape, a non-number
            // and an axis out of range all end in the same message.
            std::optional<double> x, y;
            if (value.IsSequence() && value.size() == 2) {
                x = Number(value[0]);
                y = Number(value[1]);
            }
            if (!x || !y || std::abs(*x) > 1 || std::abs(*y) > 1) {
                errors.push_back(at + ": stick is [x, y] with each axis from -1 to 1");
                ok = false;
            } else {
                out.stick = Vec2(static_cast<float>(*x), static_cast<float>(*y));
            }
        } else if (key == "release") {
            ++actions;
            out.kind = InputScriptEntry::Kind::Release;
            bool flag = false;
            // A value that is no boolean fails to decode, and false decodes but is refused too:
            // the entry can only mean letting go.
            if (!value.IsScalar() || !YAML::convert<bool>::decode(value, flag) || !flag) {
                errors.push_back(at + ": release is written release: true");
                ok = false;
            }
        } else {
            errors.push_back(At(file, keyNode) + ": unknown key '" + key +
                             "'; an entry has frame and one of click, stick, release");
            ok = false;
        }
    }
    if (!hasFrame) {
        errors.push_back(where + ": the entry needs a frame");
        ok = false;
    }
    // A lone {frame: 10} arrives here with 0 actions, and an entry with both click and stick with
    // 2.
    if (actions != 1) {
        errors.push_back(where + ": an entry has exactly one of click, stick, release");
        ok = false;
    }
    return ok;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName,
                                              std::vector<std::string>& errors) {
    // The level-data reader's checks: size, NUL bytes, one document, nesting depth.
    data::DataErrors yamlErrors;
    // Collects the parser's errors in the data layer's own form; they are turned into plain
    // strings below only when no document came out.
    data::Diagnostics diag(yamlErrors);
    std::optional<YAML::Node> doc;
    if (text.size() > kMaxBytes)
        diag.Error({data::InternFileName(fileName), 1, 1},
                   "the script is " + std::to_string(text.size()) + " bytes, more than the " +
                       std::to_string(kMaxBytes) + " a script may hold");
    else
        // The tree may hold as many of the longest entries, {frame, stick: [x, y]} (seven
        // values), as a script may have; the count of entries is checked below, by entry.
        doc = data::ParseYaml(text, data::InternFileName(fileName), diag,
                              {2 * kMaxEntries, 8 * kMaxEntries});
    // Reached with no document both when the text was too long, and so never parsed, and when
    // parsing failed.
    if (!doc) {
        for (auto& e : yamlErrors) errors.push_back(e.ToString());
        return std::nullopt;
    }
    const YAML::Node& root = *doc;
    InputScript script;
    if (root.IsNull()) return script;  // an empty script plays nothing
    if (!root.IsSequence()) {
        errors.push_back(At(fileName, root) + ": a script is a list of entries");
        return std::nullopt;
    }
    // The index kMaxEntries is the first entry too many, since entries count from 0, so the error
    // points at the place where the script outgrows the limit.
    if (root.size() > kMaxEntries) {
        errors.push_back(At(fileName, root[kMaxEntries]) + ": more than " +
                         std::to_string(kMaxEntries) + " entries in one script");
        return std::nullopt;
    }
    bool ok = true;
    for (const YAML::Node& node : root) {
        InputScriptEntry entry;
        // After a bad entry the rest are still read, but only for their errors: one failure
        // refuses the whole script.
        if (ReadEntry(node, fileName, entry, errors))
            script._entries.push_back(std::move(entry));
        else
            ok = false;
        // Tested after each entry, which can add several errors, so the list may end slightly
        // above 200.
        if (errors.size() >= 200) break;
    }
    if (!ok) return std::nullopt;
    // Playback and unplayed() go through the entries by frame, whatever order the file has. The
    // sort must be stable so that entries of one frame keep their written order: frames 5, 2, 5
    // become 2, then the first 5, then the second.
    std::stable_sort(
        script._entries.begin(), script._entries.end(),
        [](const InputScriptEntry& a, const InputScriptEntry& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path,
                                             std::vector<std::string>& errors) {
    // Non-blocking, so a FIFO cannot hang the run; fstat then says what the path really is.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        errors.push_back(path + ": cannot read the input script: " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st{};
    // Holds the reason for refusing the file. The checks set it instead of returning, so that
    // every path after a successful open reaches the one close below.
    std::string refusal;
    if (::fstat(fd, &st) != 0)
        refusal = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        refusal = "it is a folder, not a script file";
    else if (!S_ISREG(st.st_mode))
        refusal = "it is not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > kMaxBytes)
        refusal = "it is " + std::to_string(st.st_size) + " bytes, more than the " +
                  std::to_string(kMaxBytes) + " a script may hold";
    std::string text;
    if (refusal.empty()) {
        // One byte more than allowed: a file that grows after fstat fills the buffer to 1048577
        // bytes and Parse refuses it as too long, instead of playing a script cut off at the
        // limit.
        text.resize(kMaxBytes + 1);
        std::size_t got = 0;
        // A read may return fewer bytes than asked for, so it repeats until the buffer is full or
        // nothing more comes.
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            // A signal interrupted the read before it delivered anything; it is simply tried
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Drops the unused tail, which resize had filled with NUL bytes that would otherwise reach
        // the parser as part of the script.
        text.resize(got);
    }
    ::close(fd);
    if (!refusal.empty()) {
        errors.push_back(path + ":1:1: input script refused: " + refusal);
        return std::nullopt;
    }
    return Parse(text, path, errors);
}

}  // namespace tether::app
