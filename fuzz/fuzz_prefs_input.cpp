// Feeds arbitrary bytes to the two small readers of the game's own files: the preferences
// file and the scripted-input file. Either may be damaged or hand-edited; neither may crash,
// hang or leak, and a preferences file read back must say what it said.
#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tether;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));

    // What a damaged file keeps must survive a save and a second read unchanged.
    Prefs::Parsed parsed = Prefs::Parse(text);
    Prefs::Parsed again = Prefs::Parse(Prefs::Format(parsed.values));
    if (again.values != parsed.values || !again.problems.empty()) std::abort();

    std::vector<std::string> errors;
    if (auto script = app::InputScript::Parse(text, "fuzz.yaml", errors)) {
        for (std::size_t i = 1; i < script->entries().size(); ++i)
            if (script->entries()[i - 1].frame > script->entries()[i].frame) std::abort();
    } else if (errors.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
