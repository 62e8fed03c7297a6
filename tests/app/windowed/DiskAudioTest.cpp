// The game with a window and its real sound device: SDL's disk audio driver writes what the
// mixer plays to a file, so the test hears the strike of a launch into a wall.
#include "app/Host.h"
#include "app/InputScript.h"

#include "engine/audio/AudioRecorder.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace tether::app {
namespace {

namespace fs = std::filesystem;

std::uintmax_t Size(const fs::path& p) {
    std::error_code ec;
    auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// Loudest 16-bit sample in the file between two byte offsets.
int Peak(const fs::path& p, std::uintmax_t from, std::uintmax_t to) {
    std::ifstream in(p, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t(1)));
    std::vector<std::int16_t> s((to - from) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    s.resize(static_cast<std::size_t>(in.gcount()) / 2);
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// The output opens beside the frames, and the loop takes it before a frame once it is open:
// waits (up to three seconds) for that, running no frame meanwhile.
void WaitForSoundOutput(Host& host) {
    for (int wait = 0; wait < 300 && dynamic_cast<AudioRecorder*>(&host.audio->device()); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        BeforeFrame(host);
    }
}

TEST(DiskAudioTest, AStrikeInAWindowedRunWritesSoundToTheDevice) {
    const fs::path dir = fs::temp_directory_path() / ("tether_disk_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "mixed.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        Host host;
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.prefs = (dir / "prefs").string();
        host.options.scene = "game";  // straight to play: no loading screen
        ASSERT_TRUE(SetupHost(host)) << "no window: is a display available?";
        ASSERT_TRUE(StartFirstScene(host));
        EXPECT_NE(dynamic_cast<AudioRecorder*>(&host.audio->device()), nullptr)
            << "the sound output opens after the first frame, not before";
        // So what the file holds comes from the effects: silenced before the device opens, as
        // its mixing thread plays the music from its first buffer on.
        host.audio->SetMusicVolume(0.0f);
        FinishStartup(host);  // what the windowed loop does once its first frame is shown
        WaitForSoundOutput(host);
        ASSERT_EQ(dynamic_cast<AudioRecorder*>(&host.audio->device()), nullptr)
            << "the disk driver did not open as a sound device";

        std::vector<std::string> errors;
        auto script = InputScript::Parse(R"(
- {frame: 8, click: StartButton}
- {frame: 12, stick: [1, 0.5]}
- {frame: 57, release: true}
)",
                                         "disk.yaml", errors);
        ASSERT_TRUE(script);
        auto strikes = [&] {
            return host.audio->PlayCount("sounds/strike_small.yaml") +
                   host.audio->PlayCount("sounds/strike_medium.yaml") +
                   host.audio->PlayCount("sounds/strike_large.yaml");
        };
        std::uintmax_t quietUntil = 0, struckAt = 0;
        for (int frame = 1; frame <= 260 && !struckAt; ++frame) {
            script->BeforeFrame(*host.engine);
            if (frame == 7) quietUntil = Size(out);  // nothing has played yet
            const int before = strikes();
            host.engine->Frame(1.0f / 60.0f);
            if (strikes() > before) struckAt = Size(out);
            host.window->Present();
        }
        ASSERT_GT(struckAt, 0u) << "the ball never struck the wall";
        // Let the device play the strike out.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        host.engine.reset();
        host.audio.reset();  // closes the device, flushing the file
        EXPECT_GT(quietUntil, 0u) << "the disk driver wrote nothing";
        if (quietUntil > 8192) {
            EXPECT_EQ(Peak(out, 0, quietUntil - 8192), 0) << "noise before any sound";
        }
        EXPECT_GT(Peak(out, struckAt, Size(out)), 2000) << "the strike was not heard";
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir);
}

// Samples at or past full scale in the file: clipped ones.
long Clipped(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::int16_t> s(fs::file_size(p) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    return std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v >= 32767 || v <= -32767; });
}

TEST(DiskAudioTest, AFightInTheFirstMainLevelNeverClips) {
    // The built-in player fights the chasers of the first main level for twelve seconds in
    // real time, music and all: strikes, kills and hits on the player stack up in the mix.
    const fs::path dir = fs::temp_directory_path() / ("tether_fight_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    const fs::path out = dir / "mixed.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        std::ofstream(dir / "prefs" / "prefs.txt") << "tether-prefs 1\nLevel=3\nend 1\n";
        Host host;
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.prefs = (dir / "prefs").string();
        host.options.scene = "game";
        host.options.autoplay = true;
        host.options.seed = 3;
        ASSERT_TRUE(SetupHost(host)) << "no window: is a display available?";
        ASSERT_TRUE(StartFirstScene(host));
        FinishStartup(host);
        WaitForSoundOutput(host);
        ASSERT_EQ(dynamic_cast<AudioRecorder*>(&host.audio->device()), nullptr)
            << "the disk driver did not open as a sound device";
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= 60 * 12; ++frame) {
            BeforeFrame(host);
            host.engine->Frame(1.0f / 60.0f);
            host.window->Present();
            std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 16667));
        }
        const int strikes = host.audio->PlayCount("sounds/strike_small.yaml") +
                            host.audio->PlayCount("sounds/strike_medium.yaml") +
                            host.audio->PlayCount("sounds/strike_large.yaml");
        EXPECT_GE(strikes, 2) << "too quiet a fight to tell";
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        host.engine.reset();
        host.audio.reset();
    }
    ASSERT_GT(Size(out), 44100u * 4 * 8) << "less than eight seconds were written";
    EXPECT_GT(Peak(out, 0, Size(out)), 8000) << "the fight was hardly heard";
    EXPECT_EQ(Clipped(out), 0);
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tether::app
