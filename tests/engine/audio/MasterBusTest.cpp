// The master bus: the level given back, no sample past the ceiling however much stacks up,
// the limiter letting go again, and the music ducked under loud moments only.
#include "engine/audio/MasterBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tether {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr float kPi = 3.14159265f;

// A stereo sine block of `frames` frames at `level` (share of full scale, as mixed).
std::vector<std::int16_t> Sine(int frames, float level, float hz = 220.0f) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * kChannels);
    for (int f = 0; f < frames; ++f) {
        const auto v = static_cast<std::int16_t>(
            std::lround(level * 32767.0f * std::sin(2.0f * kPi * hz * f / kRate)));
        out[static_cast<std::size_t>(f) * 2] = out[static_cast<std::size_t>(f) * 2 + 1] = v;
    }
    return out;
}

int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

TEST(MasterBusTest, NoSampleLeavesPastTheCeilingWhateverComesIn) {
    const int ceiling = static_cast<int>(std::ceil(MasterBus::kCeiling * 32767.0f));
    // As mixed at half level: 0.3 is a quiet sound, 0.5 one at full scale, 1.0 the mixer's own
    // limit (two full-scale sounds at once).
    for (float level : {0.3f, 0.45f, 0.5f, 0.7f, 1.0f}) {
        SCOPED_TRACE(level);
        MasterBus bus(kRate, kChannels);
        auto block = Sine(4096, level);
        bus.Process(block.data(), block.size());
        EXPECT_LE(Peak(block), ceiling);
    }
}

TEST(MasterBusTest, AQuietMixComesOutAtItsFullLevelUntouched) {
    MasterBus bus(kRate, kChannels);
    const auto in = Sine(2048, 0.3f);
    auto out = in;
    bus.Process(out.data(), out.size());
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], in[i] * 2) << "sample " << i;
    EXPECT_FLOAT_EQ(bus.LimiterGain(), 1.0f);
}

TEST(MasterBusTest, TheLimiterLetsGoAfterALoudMoment) {
    MasterBus bus(kRate, kChannels);
    auto loud = Sine(2048, 1.0f);
    bus.Process(loud.data(), loud.size());
    EXPECT_LT(bus.LimiterGain(), 0.5f);
    auto quiet = Sine(kRate / 2, 0.2f);  // half a second
    bus.Process(quiet.data(), quiet.size());
    EXPECT_GT(bus.LimiterGain(), 0.99f);
}

TEST(MasterBusTest, TheMusicDucksUnderALoudMomentAndComesBack) {
    MasterBus bus(kRate, kChannels);
    auto music = Sine(1024, 0.1f);
    const int musicPeak = Peak(music);

    // The music alone never ducks itself.
    auto mixed = music;
    bus.Process(mixed.data(), mixed.size());
    auto next = music;
    bus.DuckMusic(next.data(), next.size());
    EXPECT_EQ(Peak(next), musicPeak);

    // A strike in the mix: the music's next blocks go down to about half.
    auto strike = Sine(1024, 0.45f);
    bus.Process(strike.data(), strike.size());
    for (int i = 0; i < 3; ++i) {
        next = music;
        bus.DuckMusic(next.data(), next.size());
    }
    EXPECT_NEAR(bus.MusicGain(), MasterBus::kDuckedMusic, 0.05f);
    EXPECT_LT(Peak(next), musicPeak * 0.6f);

    // Quiet again for a second and a half: the music is back.
    for (int i = 0; i < kRate * 3 / 2 / 1024; ++i) {
        auto quiet = Sine(1024, 0.05f);
        bus.Process(quiet.data(), quiet.size());
        next = music;
        bus.DuckMusic(next.data(), next.size());
    }
    EXPECT_GT(bus.MusicGain(), 0.95f);
}

}  // namespace
}  // namespace tether
