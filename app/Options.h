// The command line of the tether executable (flag names fixed for tests, tools and README).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tether::app {

struct Options {
    std::string content;          // --content: the content root
    std::string scene = "entry";  // --scene: the scene to start
    std::string prefs;            // --prefs: preferences, analytics lines and logs
    bool headless = false;        // --headless
    int frames = -1;              // --frames: stop after N frames; -1 runs until quit
    float dt = 1.0f / 60.0f;      // --dt: fixed frame time
    bool dtGiven = false;
    std::uint64_t seed = 1;       // --seed
    std::string input;            // --input: YAML script of timed input
    bool autoplay = false;        // --autoplay
    std::string report;           // --report: JSON summary at exit
    std::string screenshot;       // --screenshot: PNG of the last frame
    bool validate = false;        // --validate [DIR]
    std::string validateDir;
    bool watch = false;           // --watch
    bool debug = false;           // --debug: development aids in play (win/lose corner)
    std::string sandbox;          // --sandbox NAME
    bool fullscreen = false;      // --fullscreen
    bool mute = false;            // --mute: no sound in a windowed run
};

/// Parses argv; returns an exit code when the run should end at once (help, bad flags).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

/// The content root: --content, else $TETHER_CONTENT, else content/ beside the working
/// directory or the executable.
std::string ResolveContentDir(const Options& options, const char* argv0);

}  // namespace tether::app
