// Every shipped sound rendered alone, as a play at full source volume hears it: none clips,
// each keeps a decibel of headroom, and each sits in its loudness class, so the mix has room
// for what stacks up and the loudest thing heard is a boss taking a hit.
#include "tests/content/ContentDir.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/data/ContentSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace tether {
namespace {

struct Level {
    double peakDb = -200;  ///< loudest sample, dB below full scale
    double rmsDb = -200;   ///< root mean square over the whole sound
    bool clipped = false;  ///< a sample reached full scale while rendering
};

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

Level Measure(const Sound& sound) {
    Level level;
    double peak = 0, sum = 0;
    for (std::int16_t s : sound.samples) {
        const double v = std::abs(static_cast<double>(s)) / 32767.0;
        peak = std::max(peak, v);
        sum += v * v;
        if (s >= 32767 || s <= -32767) level.clipped = true;
    }
    if (sound.samples.empty()) return level;
    level.peakDb = Db(peak * sound.volume);
    level.rmsDb = Db(std::sqrt(sum / static_cast<double>(sound.samples.size())) * sound.volume);
    return level;
}

struct Class {
    const char* sound;
    double rmsFrom, rmsTo;  ///< the class's loudness band (dBFS)
};

// Loudest first: a boss hit, strikes and breaking, the player hurt, enemies' hits and shots,
// the launch, the UI, the music; the rest of the effects below a boss hit and above the music.
constexpr double kBossHit = -10;
const Class kClasses[] = {
    {"boss_hit", -11.5, -8.5},
    {"strike_large", -16, -12},   {"strike_medium", -16, -12}, {"strike_small", -16.5, -12},
    {"break_wall", -16, -12},     {"break_crate", -16, -12},
    {"player_hurt", -15.5, -12.5},
    {"enemy_hit", -20, -16},      {"enemy_shot", -20, -16},    {"boss_shot", -20, -16},
    {"projectile", -20, -16},
    {"launch", -22, -18},         {"whoosh", -22, -18},
    {"click", -26, -22},          {"coin_tick", -26, -22},
    {"music_menu", -28, -24},     {"music_play", -28, -24},
    {"boss_death", -24, kBossHit - 1}, {"enemy_death", -24, -14}, {"debris", -26, -14},
    {"rebound", -26, -14},        {"lever", -26, -14},         {"gate", -26, -14},
    {"flag", -26, -14},           {"win", -26, -14},           {"lose", -26, -14},
    {"coins", -26, -14},
};

TEST(SoundLevelsTest, EverySoundKeepsHeadroomAndSitsInItsLoudnessClass) {
    SoundLibrary library(std::make_unique<data::DirectoryContent>(test::ContentDir()));
    for (const Class& c : kClasses) {
        SCOPED_TRACE(c.sound);
        auto sound = library.Get(std::string("sounds/") + c.sound + ".yaml");
        ASSERT_TRUE(sound && !sound->samples.empty()) << "not rendered";
        const Level level = Measure(*sound);
        EXPECT_FALSE(level.clipped) << "its voices add up past full scale";
        EXPECT_LE(level.peakDb, -1.0) << "peak " << level.peakDb << " dBFS";
        EXPECT_GE(level.rmsDb, c.rmsFrom) << "loudness " << level.rmsDb << " dBFS";
        EXPECT_LE(level.rmsDb, c.rmsTo) << "loudness " << level.rmsDb << " dBFS";
    }
}

TEST(SoundLevelsTest, EveryShippedSoundHasAClassAndABossHitIsTheLoudest) {
    data::DirectoryContent content(test::ContentDir());
    SoundLibrary library(std::make_unique<data::DirectoryContent>(test::ContentDir()));
    const double bossHit = Measure(*library.Get("sounds/boss_hit.yaml")).rmsDb;
    for (const std::string& path : content.List()) {
        if (!path.starts_with("sounds/")) continue;
        const std::string name = path.substr(7, path.rfind('.') - 7);
        EXPECT_TRUE(std::any_of(std::begin(kClasses), std::end(kClasses),
                                [&](const Class& c) { return name == c.sound; }))
            << path << " has no loudness class here";
        if (name == "boss_hit") continue;
        auto sound = library.Get(path);
        ASSERT_TRUE(sound) << path;
        EXPECT_LT(Measure(*sound).rmsDb, bossHit) << path << " is louder than a boss hit";
    }
}

}  // namespace
}  // namespace tether
