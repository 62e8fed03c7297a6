// Timed input for scripted runs (--input FILE): a YAML list of entries such as
//   - {frame: 120, stick: [0.6, -0.8]}
//   - {frame: 180, release: true}
//   - {frame: 200, click: /UI/Start/StartButton}
// Each entry is handed to the input system just before its frame runs.
#pragma once

#include "engine/math/MathUtil.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tether {
class Engine;
class GameObject;
}  // namespace tether

namespace tether::app {

struct InputScriptEntry {
    enum class Kind { Click, Stick, Release };
    /// The frame (counting from 1) whose input phase sees the entry.
    int frame = 1;
    Kind kind = Kind::Click;
    /// Click: an object path ("/UI/Start/StartButton") or a name unique in the scene.
    std::string target;
    /// Stick: the held direction, each axis in [-1, 1].
    Vec2 stick{0.0f};
    /// Where the entry was written, "file:line:column".
    std::string where;
};

class InputScript {
public:
    /// Largest script read, in bytes, and most entries in one script.
    static constexpr std::size_t kMaxBytes = 1u << 20;
    static constexpr std::size_t kMaxEntries = 20000;

    /// Reads a script; nothing, with every mistake in `errors` as "file:line:column: ...",
    /// when any entry is malformed or there are more than kMaxEntries.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& fileName,
                                            std::vector<std::string>& errors);
    /// Reads a script file: a regular file of at most kMaxBytes (not a folder, FIFO or device).
    static std::optional<InputScript> Load(const std::string& path,
                                           std::vector<std::string>& errors);

    /// Hands the entries of the coming frame to the engine's input; call before Frame().
    void BeforeFrame(Engine& engine);

    const std::vector<InputScriptEntry>& entries() const { return _entries; }
    /// Entries that could not be applied (a click on nothing, no input system).
    int failures() const { return _failures; }
    bool finished() const { return _next >= _entries.size(); }
    /// The entries not handed over yet, in frame order.
    std::vector<InputScriptEntry> unplayed() const {
        return {_entries.begin() + static_cast<std::ptrdiff_t>(_next), _entries.end()};
    }

    /// The object a click names: by path when it starts with '/', else the one object of
    /// that name; null (with the reason in `why`) otherwise.
    static GameObject* FindTarget(Engine& engine, const std::string& target, std::string& why);

private:
    bool Apply(Engine& engine, const InputScriptEntry& entry);

    std::vector<InputScriptEntry> _entries;
    std::size_t _next = 0;
    int _failures = 0;
};

}  // namespace tether::app
