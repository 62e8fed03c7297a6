// Base of the tests that take each shipped level in turn: the game headless, its preferences
// pointing at the level, the start screen's PLAY pressed, frames stepped at 60 per second.
#pragma once

#include "app/Host.h"
#include "tests/app/ListedLevels.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace tether::app {

class ShippedLevelTest : public ::testing::TestWithParam<ListedLevel> {
protected:
    /// `tag` names the preference folder, so parallel cases never share one.
    void StartLevel(const std::string& tag) {
        dir = std::filesystem::temp_directory_path() /
              ("tether_" + tag + "_" + std::to_string(::getpid()) + "_" +
               std::to_string(GetParam().levelNumber));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Prefs(dir).SetInt("Level", GetParam().levelNumber);
        host.contentDir = ContentDir();
        host.options.headless = true;
        host.options.scene = "game";
        host.options.prefs = dir.string();
        ASSERT_TRUE(SetupHost(host) && StartFirstScene(host)) << "the game did not start";
        Frame(1);
        ASSERT_TRUE(game::UIManager::Instance());
        game::UIManager::Instance()->OnStartGameClick();
    }
    void TearDown() override {
        host.engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame(int n) {
        for (int i = 0; i < n; ++i) host.engine->Frame(1.0f / 60.0f);
    }
    tether::Scene& Scene() { return host.engine->scene(); }

    std::filesystem::path dir;
    Host host;
};

}  // namespace tether::app
