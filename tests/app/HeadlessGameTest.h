// Base of the tests that play the shipped game headless: a preference folder of the test's
// own (empty at the start, removed after) and a host set up for content from TETHER_CONTENT
// (or ./content), as the command line would start it.
#pragma once

#include "app/Host.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tether::app {

class HeadlessGameTest : public ::testing::Test {
protected:
    /// `tag` names the preference folder, so parallel test binaries never share one.
    explicit HeadlessGameTest(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() /
              ("tether_" + tag + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.headless = true;
        host.options.prefs = dir.string();
    }
    ~HeadlessGameTest() override {
        host.engine.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    Host host;
};

}  // namespace tether::app
