// The strike's sound follows the blast: its radius picks the size and the loudness.
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/ContentSource.h"
#include "game/gameplay/mechanisms/StrikeSound.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::game {
namespace {

// Runs a real AudioSystem on sounds held in memory and a recorder in place of an output device, so
// a test can read back which sound was played and how loud. The fixture owns the audio system; the
// engine only gets a raw pointer to it as a service, which makes the order of teardown matter.
class StrikeSoundTest : public test::EngineFixture {
protected:
    StrikeSoundTest() {
        auto content = std::make_unique<data::MemoryContent>();
        for (const char* size : {"small", "medium", "large"})
            content->Add(std::string("sounds/") + size + ".yaml",
                         "maxCopies: 32\nvoices: [{waveform: noise, duration: 0.1}]\n");
        auto device = std::make_unique<AudioRecorder>();
        // Taken before the device is moved into the AudioSystem, since the unique_ptr is empty
        // afterwards. The pointer is good for as long as `audio` lives.
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(std::make_unique<SoundLibrary>(std::move(content)),
                                              std::move(device), 1, [] { return 0.0; });
        engine().SetService<AudioSystem>(audio.get());
    }
    // Members of this class are destroyed before those of the base, so without this reset `audio`
    // would go first and leave the engine holding a dangling service pointer.
    ~StrikeSoundTest() override { _engine.reset(); }

    AudioRecorder* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(StrikeSoundTest, TheBlastsRadiusPicksTheSoundAndAWiderBlastIsLouder) {
    GameObject& impacts = Create("Impacts");
    impacts.AddComponent<AudioSource>();
    auto& strike = impacts.AddComponent<StrikeSound>();
    strike._small = {"sounds/small.yaml"};
    strike._medium = {"sounds/medium.yaml"};
    strike._large = {"sounds/large.yaml"};
    Step();
    // The pairs 1.79 and 1.8 pin the medium threshold as inclusive, and 2.8 is already large.
    // Radii must stay in ascending order, because each volume is compared with the one before.
    const struct {
        float radius;
        const char* sound;
    } cases[] = {{1.0f, "sounds/small.yaml"},  {1.79f, "sounds/small.yaml"},
                 {1.8f, "sounds/medium.yaml"}, {2.5f, "sounds/medium.yaml"},
                 {2.8f, "sounds/large.yaml"},  {3.5f, "sounds/large.yaml"}};
    float last = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        strike.Play({}, c.radius);
        // Has to be an assertion that stops the test, since back() on an empty list is undefined.
        ASSERT_FALSE(recorder->played().empty());
        EXPECT_EQ(recorder->played().back().sound, c.sound);
        EXPECT_GE(recorder->played().back().volume, last);
        last = recorder->played().back().volume;
    }
    // The widest radius, 3.5, plays at full volume, while the first one, 1.0, stays clearly below
    // it.
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_LT(recorder->played().front().volume, 0.8f);

    // Without a medium sound, the small one plays up to the large one's radius.
    strike._medium = {};
    // At 2.5 the medium sound would normally play; with it unset the choice falls back to the
    // small one, as 2.8 is not reached.
    strike.Play({}, 2.5f);
    EXPECT_EQ(recorder->played().back().sound, "sounds/small.yaml");
}

}  // namespace
}  // namespace tether::game
