// The levels the game scene lists, in the order the game plays them, for tests that take
// every shipped level in turn.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace tether::app {

inline std::string ContentDir() {
    const char* content = std::getenv("TETHER_CONTENT");
    return content ? content : "content";
}

struct ListedLevel {
    int levelNumber;
    std::string file;
};
inline void PrintTo(const ListedLevel& level, std::ostream* out) {
    *out << level.file;
}

// The game scene's tutorials, then its main levels. Read when the tests are listed, so a
// level added to the scene gets its own case.
inline std::vector<ListedLevel> ListedLevels() {
    std::vector<ListedLevel> out;
    try {
        YAML::Node scene = YAML::LoadFile(ContentDir() + "/scenes/game.yaml");
        for (const YAML::Node& object : scene["objects"])
            for (const YAML::Node& c : object["components"])
                if (c["type"].as<std::string>("") == "GameManager")
                    for (const char* list : {"_listTutorials", "_listLevels"})
                        for (const YAML::Node& level : c[list])
                            out.push_back({static_cast<int>(out.size()), level.as<std::string>()});
    } catch (const YAML::Exception&) {
        // The content tests report an unreadable scene; a case fails on an empty list.
    }
    return out;
}

/// A test name made of the level's number and file.
inline std::string LevelCaseName(const ListedLevel& level) {
    std::string name = level.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return std::to_string(level.levelNumber) + "_" + name;
}

}  // namespace tether::app
