/*
 * Turns the command line into an Options value and finds the content folder. The validators run
 * while CLI11 parses and answer with an empty string to accept a value or with the text of the
 * refusal. ParseOptions must run before ResolveContentDir, which looks at the parsed --content
 * first and then searches elsewhere. Options that are not given keep the defaults of the struct.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace tether::app {
namespace {
// CLI11 names the option in front of what these return.
CLI::Validator NotEmpty() {
    return {[](std::string& v) {
                return v.empty() ? std::string("expected a folder, found nothing") : "";
            },
            "FOLDER"};
}

CLI::Validator FrameTime() {
    return {[](std::string& v) {
                // from_chars takes no leading space or plus sign and stops at the first character
                // it cannot use, so "0.5s" leaves p short of the end and is refused. It does read
                // "inf" and "nan", hence the isfinite test.
                float dt = 0.0f;
                const char* end = v.data() + v.size();
                auto [p, ec] = std::from_chars(v.data(), end, dt);
                if (ec != std::errc() || p != end || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f)
                    return "expected seconds above 0 and at most 1, found \"" + v + "\"";
                return std::string();
            },
            "SECONDS"};
}

CLI::Validator Seed() {
    return {[](std::string& v) {
                std::uint64_t seed = 0;
                const char* end = v.data() + v.size();
                // For an unsigned type a minus sign is no match, so "-1" is refused instead of
                // wrapping to a huge seed; 18446744073709551616 is refused as out of range.
                auto [p, ec] = std::from_chars(v.data(), end, seed);
                if (ec != std::errc() || p != end)
                    return "expected a whole number from 0 to 18446744073709551615, found \"" + v +
                           "\"";
                return std::string();
            },
            "SEED"};
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Tether: steer, pull, release, and send the ball flying."};
    cli.add_option("--content", o.content, "content root (default: the repository's content/)");
    cli.add_option("--scene", o.scene, "scene to start");
    cli.add_option("--prefs", o.prefs, "directory for preferences, analytics lines and logs")
        ->check(NotEmpty());
    cli.add_flag("--headless", o.headless, "no window, no GL; same loop, same physics");
    // The default of -1 cannot be typed, so a negative count means the flag was absent; 0 is
    // accepted and is a real limit.
    cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    // The each callback records that the flag was given, which the value cannot show: an explicit
    // time may equal the default.
    cli.add_option("--dt", o.dt, "fixed frame time in seconds (headless default 1/60)")
        ->check(FrameTime())
        ->each([&o](const std::string&) { o.dtGiven = true; });
    cli.add_option("--seed", o.seed, "random seed (0 to 18446744073709551615)")->check(Seed());
    cli.add_option("--input", o.input, "YAML script of timed input");
    cli.add_flag("--autoplay", o.autoplay, "the built-in player plays");
    cli.add_option("--report", o.report, "write a JSON summary here at exit");
    cli.add_option("--screenshot", o.screenshot, "write the last frame as PNG");
    // The folder is optional, so an empty validateDir does not tell whether the flag was there.
    // The option is kept to count its uses after parsing.
    auto* validate = cli.add_option("--validate", o.validateDir, "check content and exit")
                         ->expected(0, 1);
    cli.add_flag("--watch", o.watch, "reload the shown level when its file changes");
    cli.add_flag("--debug", o.debug,
                 "development aids in play (the debug win/lose corner); never needed to play");
    cli.add_option("--sandbox", o.sandbox, "open one small scene for trying a component alone");
    cli.add_flag("--fullscreen", o.fullscreen, "fill the screen");
    cli.add_flag("--mute", o.mute, "no sound in a windowed run (headless runs never open a device)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives as this exception; exit prints the help or the error and
        // returns the matching code, 0 for help.
        return cli.exit(e);
    }
    o.validate = validate->count() > 0;
    return std::nullopt;
}

std::string ResolveContentDir(const Options& o, const char* argv0) {
    namespace fs = std::filesystem;
    // The first match wins. A folder named by the flag or the environment is returned without
    // checking that it exists, so a mistyped one is not replaced by another.
    if (!o.content.empty()) return o.content;
    if (const char* env = std::getenv("TETHER_CONTENT"); env && *env) return env;
    if (fs::is_directory("content")) return "content";
    std::error_code ec;
    // Fails when argv0 is a bare command name found through PATH and no such file is in the
    // working directory; ec then keeps the loop from running.
    fs::path exe = fs::canonical(argv0 ? argv0 : "", ec);
    // Climbs from the executable's folder: /a/build/bin/tether tries /a/build/bin, /a/build and
    // /a, and stops before the root.
    for (fs::path p = exe.parent_path(); !ec && !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_directory(p / "content")) return (p / "content").string();
    return "content";
}

}  // namespace tether::app
