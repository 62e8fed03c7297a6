// The walk is breadth first, so the files closest to what is built are read first.
#include "game/core/ReadAhead.h"

#include "engine/core/Engine.h"

#include <set>
#include <vector>

namespace tether::game {

Routine ReadAheadFrom(Engine& engine, std::string path) {
    std::vector<std::string> files{std::move(path)};
    std::set<std::string> seen(files.begin(), files.end());
    for (std::size_t i = 0; i < files.size(); ++i) {
        co_await WaitFrame{};
        SceneLoader* loader = engine.loader();
        if (!loader) co_return;
        for (std::string& named : loader->ReadAhead(files[i]))
            if (seen.insert(named).second) files.push_back(std::move(named));
    }
}

}  // namespace tether::game
