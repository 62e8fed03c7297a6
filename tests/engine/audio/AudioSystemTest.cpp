// What plays: the cap on copies of one sound, pitch variation from the audio system's own
// generator, master volume, mute and music; AudioSource wired from level data; a machine
// without sound output.
#include "engine/audio/AudioMixerSdl.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/ContentSource.h"
#include "engine/data/SceneText.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace tether {

// Raises its event when a test calls Fire: stands for any event level data wires a sound to.
class SoundCue : public Component {
public:
    // Only declares the binding; TETHER_COMPONENT below gives it a body. Level data then finds the
    // type and its event by the names SoundCue and _onFire.
    TETHER_BINDING(SoundCue);
    void Fire() { _onFire.Invoke(); }
    WiredEvent<> _onFire;
};
TETHER_COMPONENT(SoundCue, Component) {
    TETHER_FIELD(_onFire);
}

namespace {

// Serves both as the content that sounds are read from and as the files level data is checked
// against. The reading-ahead test takes its expected counts from the size of this map, so a new
// entry needs no change there.
const std::map<std::string, std::string> kSounds = {
    // 0.1 s, two copies at most.
    {"sounds/tick.yaml", "maxCopies: 2\nvoices: [{waveform: sine, duration: 0.1}]\n"},
    {"sounds/varied.yaml",
     "pitchVariation: 0.05\nmaxCopies: 32\nvoices: [{waveform: sine, duration: 0.01}]\n"},
    {"sounds/soft.yaml", "volume: 0.5\nvoices: [{waveform: triangle, duration: 0.2}]\n"},
    {"sounds/loop.yaml", "loop: true\nvolume: 0.8\nvoices: [{waveform: sine, duration: 1}]\n"},
    {"sounds/other_loop.yaml", "loop: true\nvoices: [{waveform: sine, duration: 1}]\n"},
};

// Builds a fresh library on each call, so two audio systems in one test share no loaded sounds.
std::unique_ptr<SoundLibrary> Library() {
    auto content = std::make_unique<data::MemoryContent>();
    for (auto& [path, text] : kSounds) content->Add(path, text);
    return std::make_unique<SoundLibrary>(std::move(content));
}

// Runs the audio system on a clock the test sets by hand and a fixed seed, 7. A copy therefore
// ends when the test moves now past its duration, not when real time passes.
class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        auto device = std::make_unique<AudioRecorder>();
        recorder = device.get();
        audio =
            std::make_unique<AudioSystem>(Library(), std::move(device), 7, [this] { return now; });
    }
    // In seconds. Declared before audio, so it outlives the system whose clock reads it.
    double now = 0.0;
    // Points into the device that audio owns, so it is good only until that device is replaced.
    AudioRecorder* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

// Reading ahead one sound a call: each sound under sounds/ once, a sound already played not
// again, nothing outside sounds/, and then no more work.
TEST(SoundLibraryTest, LoadNextReadsEachUnreadSoundOnceAndThenStops) {
    auto content = std::make_unique<data::MemoryContent>();
    for (auto& [path, text] : kSounds) content->Add(path, text);
    content->Add("levels/not_a_sound.yaml", "name: Level\n");
    SoundLibrary library(std::move(content));
    // Loads one sound through normal use first, so LoadNext has one fewer to read and the size
    // starts at 1.
    ASSERT_NE(library.Get("sounds/soft.yaml"), nullptr);
    int reads = 0;
    while (library.LoadNext()) {
        ++reads;
        EXPECT_EQ(library.size(), 1u + reads) << "one sound a call";
    }
    EXPECT_EQ(reads, static_cast<int>(kSounds.size()) - 1) << "the played one is not read again";
    EXPECT_EQ(library.size(), kSounds.size()) << "nothing outside sounds/";
    EXPECT_FALSE(library.LoadNext());
}

// Play returns a voice number, or 0 when it refuses. The first tick sounds from 0 to 0.1 s and the
// second from 0.05 to 0.15 s, so a place is free at 0.11 s but not at 0.05 s.
TEST_F(AudioSystemTest, NoMoreCopiesOfASoundThanItAllowsPlayAtOnce) {
    EXPECT_NE(audio->Play("sounds/tick.yaml"), 0);
    now = 0.05;
    EXPECT_NE(audio->Play("sounds/tick.yaml"), 0);
    EXPECT_EQ(audio->Play("sounds/tick.yaml"), 0) << "a third copy while two still sound";
    EXPECT_NE(audio->Play("sounds/soft.yaml"), 0) << "the cap is per sound";
    EXPECT_EQ(audio->CopiesPlaying("sounds/tick.yaml"), 2);
    now = 0.11;  // the first copy has ended
    EXPECT_EQ(audio->CopiesPlaying("sounds/tick.yaml"), 1);
    EXPECT_NE(audio->Play("sounds/tick.yaml"), 0);
    EXPECT_EQ(audio->Play("sounds/tick.yaml"), 0);

    // A copy stopped early frees its place at once.
    now = 0.12;
    int voice = audio->Play("sounds/soft.yaml");
    ASSERT_NE(voice, 0);
    // The soft copy begun at 0.05 s lasts 0.2 s, so it still sounds at 0.12 s and is the one left
    // after this stop.
    audio->Stop(voice);
    EXPECT_EQ(recorder->stopped().back(), voice);
    EXPECT_EQ(audio->CopiesPlaying("sounds/soft.yaml"), 1) << "only the earlier copy left";

    // Three ticks and two soft plays. Refused plays are not counted, and stopping a copy early
    // does not take its play back.
    EXPECT_EQ(audio->soundsPlayed(), 5);
    EXPECT_EQ(audio->PlayCount("sounds/tick.yaml"), 3);
    EXPECT_EQ(recorder->played().size(), 5u);
}

TEST_F(AudioSystemTest, PitchVariesWithinTheSoundsRangeAndReplaysForTheSameSeed) {
    std::vector<float> pitches;
    // The clock stays at 0, so all 30 copies overlap. The sound allows 32, which keeps the cap
    // from refusing one and shortening the list.
    for (int i = 0; i < 30; ++i) audio->Play("sounds/varied.yaml");
    for (const auto& p : recorder->played()) pitches.push_back(p.pitch);
    ASSERT_EQ(pitches.size(), 30u);
    for (float p : pitches) {
        EXPECT_GE(p, 0.95f);
        EXPECT_LE(p, 1.05f);
    }
    // Proves that the pitch really varies; the margin of a few leaves room for draws that happen
    // to round to the same float.
    EXPECT_GT(std::set<float>(pitches.begin(), pitches.end()).size(), 25u);

    auto again = std::make_unique<AudioRecorder>();
    AudioRecorder* rec = again.get();
    // The same seed and the same order of plays must give the same pitches, so the comparison
    // below is exact and has no tolerance.
    AudioSystem replay(Library(), std::move(again), 7, [] { return 0.0; });
    for (int i = 0; i < 30; ++i) replay.Play("sounds/varied.yaml");
    for (int i = 0; i < 30; ++i) EXPECT_EQ(rec->played()[i].pitch, pitches[i]);

    // A sound without variation keeps its pitch; volume is the sound's times the play's.
    audio->Play("sounds/soft.yaml", 0.5f);
    EXPECT_FLOAT_EQ(recorder->played().back().pitch, 1.0f);
    // The sound's own 0.5 times the play's 0.5.
    EXPECT_FLOAT_EQ(recorder->played().back().volume, 0.25f);
}

TEST_F(AudioSystemTest, MasterVolumeMuteAndMusic) {
    audio->SetMasterVolume(0.6f);
    EXPECT_FLOAT_EQ(recorder->masterVolume(), 0.6f);
    audio->SetMuted(true);
    // Muting sends the device a volume of 0 but keeps the 0.6, which comes back on unmuting.
    EXPECT_FLOAT_EQ(recorder->masterVolume(), 0.0f);
    // Muted plays still count, so a run's report does not depend on the mute.
    EXPECT_NE(audio->Play("sounds/tick.yaml"), 0);
    EXPECT_EQ(audio->soundsPlayed(), 1);
    audio->SetMuted(false);
    EXPECT_FLOAT_EQ(recorder->masterVolume(), 0.6f);

    // Only the addresses matter: each stands for a source that starts music, and StopMusic
    // compares them.
    int menu = 0, play = 0;
    audio->SetMusicVolume(0.5f);
    audio->PlayMusic("sounds/loop.yaml", 1.0f, &menu);
    EXPECT_EQ(recorder->music(), "sounds/loop.yaml");
    // The sound's 0.8, the play's 1.0 and the music volume of 0.5 multiply to 0.4.
    EXPECT_FLOAT_EQ(recorder->musicVolume(), 0.4f);
    audio->PlayMusic("sounds/loop.yaml", 1.0f, &menu);
    audio->PlayMusic("sounds/other_loop.yaml", 1.0f, &play);
    audio->PlayMusic("sounds/loop.yaml", 1.0f, &menu);
    // The tick and three music starts: the loop, the other loop, and the loop again after the
    // other one had replaced it. The recorder lists music starts along with sounds.
    EXPECT_EQ(recorder->played().size(), 4u) << "the same loop again does not restart it";
    // This source's loop has already been replaced, so its late stop must not silence the music
    // that took over.
    audio->StopMusic(&play);
    EXPECT_EQ(recorder->music(), "sounds/loop.yaml") << "only the source that started it stops it";
    audio->StopMusic(&menu);
    EXPECT_EQ(recorder->music(), "");
    EXPECT_EQ(audio->soundsPlayed(), 1) << "music loops are not counted as sounds";

    // A sound that can't be found gives 0, the same answer as a play refused by the cap.
    EXPECT_EQ(audio->Play("sounds/missing.yaml"), 0);
}

TEST_F(AudioSystemTest, ADeviceTakingOverGetsTheMasterVolumeAndTheMusicLoop) {
    audio->SetMasterVolume(0.3f);
    audio->SetMuted(true);
    audio->SetMusicVolume(0.5f);
    audio->PlayMusic("sounds/loop.yaml");
    // Fills the cap of two on the old device, so the plays after the swap succeed only if the
    // count starts again.
    for (int i = 0; i < 2; ++i) audio->Play("sounds/tick.yaml");
    auto device = std::make_unique<AudioRecorder>();
    AudioRecorder* next = device.get();
    // From here on the test reads through next, because recorder belonged to the device just given
    // up.
    audio->ReplaceDevice(std::move(device));
    EXPECT_EQ(&audio->device(), next);
    EXPECT_FLOAT_EQ(next->masterVolume(), 0.0f) << "still muted";
    EXPECT_EQ(next->music(), "sounds/loop.yaml");
    EXPECT_FLOAT_EQ(next->musicVolume(), 0.4f);
    // The copies on the old device ended with it: the cap counts from the new one.
    EXPECT_NE(audio->Play("sounds/tick.yaml"), 0);
    EXPECT_NE(audio->Play("sounds/tick.yaml"), 0);
    EXPECT_EQ(audio->Play("sounds/tick.yaml"), 0);
    // Two plays before the swap and two after: the total carries over although the copies sounding
    // do not.
    EXPECT_EQ(audio->soundsPlayed(), 4);
    audio->SetMuted(false);
    EXPECT_FLOAT_EQ(next->masterVolume(), 0.3f);
}

TEST(AudioMixerSdlTest, AMachineWithoutSoundOutputGivesOneWarningAndNoDevice) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::vector<std::string> warnings;
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // can return.
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    auto mixer = AudioMixerSdl::Open();
    // Removed ahead of the assertions, since a failing ASSERT returns at once and would leave the
    // sink pointing at a dead vector.
    Log::RemoveSink(sink);
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(mixer, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("playing silently"), std::string::npos) << warnings[0];
}

// The mixer is loaded when sound output opens; a library that is absent, or is not the mixer,
// is refused with the file and what was missing named, and the game plays silently.
TEST(MixerLibraryTest, LoadsTheMixerOnceAndRefusesWhatIsNotIt) {
    std::string error;
    const MixerLibrary* mix = MixerLibrary::Load(MixerLibrary::DefaultFile(), error);
    ASSERT_NE(mix, nullptr) << error;
    EXPECT_NE(mix->OpenAudio, nullptr);
    EXPECT_NE(mix->MasterVolume, nullptr);
    // The same pointer comes back, so a second load of the same file reuses the first.
    EXPECT_EQ(MixerLibrary::Load(MixerLibrary::DefaultFile(), error), mix) << "kept for the run";

    struct Case {
        const char* file;
        const char* expected;
    };
    // Two ways to fail: the first file can't be loaded at all, while the second is SDL's own
    // library, which loads but has none of the Mix_ functions.
    for (const Case& c : {Case{"libtether_no_such_mixer.so", "cannot load the sound mixer"},
                          Case{"libSDL2-2.0.so.0", "lacks Mix_OpenAudio, Mix_CloseAudio"}}) {
        // Cleared so that text from the previous load can't satisfy the searches below.
        error.clear();
        EXPECT_EQ(MixerLibrary::Load(c.file, error), nullptr) << c.file;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
}

TEST(AudioMixerSdlTest, AMachineWithoutTheMixerLibraryPlaysSilentlyWithOneWarning) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    // Naming a file that does not exist sends the failed load through Open, which returns no
    // device and puts the file's name and the outcome into a single warning.
    auto mixer = AudioMixerSdl::Open(24, "libtether_no_such_mixer.so");
    Log::RemoveSink(sink);
    EXPECT_EQ(mixer, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("libtether_no_such_mixer.so"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("playing silently"), std::string::npos) << warnings[0];
}

// Puts the audio system into a full engine, where AudioSource components find it as a service and
// copies age by the engine's unscaled time.
class AudioSourceTest : public test::EngineFixture {
protected:
    AudioSourceTest() {
        auto device = std::make_unique<AudioRecorder>();
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(Library(), std::move(device), 1,
                                              [this] { return engine().time().unscaledTime; });
        // Hands over a plain pointer: the fixture still owns the system and must keep it alive as
        // long as the engine.
        engine().SetService<AudioSystem>(audio.get());
    }
    // Ends the engine first. The members of this class are destroyed before those of its base, so
    // without this the audio system would be gone while the engine and its components still held
    // it.
    ~AudioSourceTest() override { _engine.reset(); }

    // Passes the sound files along, so a _clip in the text is checked against the same set the
    // library plays from.
    data::SceneTextResult Load(const std::string& yaml) {
        return data::LoadSceneFromString(engine(), yaml, kSounds);
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : recorder->played()) out.push_back(p.sound);
        return out;
    }

    AudioRecorder* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSourceTest, LevelDataWiresPlayAndPlayOneShotLikeAnyListener) {
    auto made = Load(R"(
objects:
  - name: Cue
    components:
      - type: SoundCue
        _onFire:
          - { target: /Speaker, component: AudioSource, call: Play }
          - { target: /Speaker, component: AudioSource, call: PlayOneShot, args: [sounds/tick.yaml] }
  - name: Speaker
    components:
      - type: AudioSource
        _clip: sounds/soft.yaml
        _volume: 0.5
)");
    ASSERT_TRUE(made.ok()) << made.ErrorText();
    Step();
    auto* cue = scene().FindByName("Cue")->GetComponent<SoundCue>();
    // Draws from a temporary copy, so looking at the next number does not use it up. The same look
    // after Fire shows whether anything else drew from the engine's generator.
    const std::uint32_t before = Random(engine().random()).NextU32();
    cue->Fire();
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/soft.yaml", "sounds/tick.yaml"}));
    // The soft sound's 0.5 times the source's _volume of 0.5. The tick below has no volume of its
    // own, so the source's 0.5 stands alone.
    EXPECT_FLOAT_EQ(recorder->played()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(recorder->played()[1].volume, 0.5f);
    EXPECT_EQ(Random(engine().random()).NextU32(), before) << "sound drew from the game's random";

    // From code, with a volume of its own.
    scene().FindByName("Speaker")->GetComponent<AudioSource>()->PlayOneShot("sounds/soft.yaml",
                                                                            0.5f);
    // Three factors of 0.5: the sound, the source and this call.
    EXPECT_FLOAT_EQ(recorder->played().back().volume, 0.125f);
}

TEST_F(AudioSourceTest, AClipThatIsNoSoundFileIsRefusedWithItsPlace) {
    auto made = Load(R"(
objects:
  - name: Speaker
    components:
      - type: AudioSource
        _clip: sounds/missing.yaml
)");
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.ErrorText().find(":6:16:"), std::string::npos) << made.ErrorText();
}

TEST_F(AudioSourceTest, ShownSourcesPlayAfterTheirDelayAndMusicPlaysWhileEnabled) {
    auto made = Load(R"(
objects:
  - name: Screen
    active: false
    components:
      - type: AudioSource
        _clip: sounds/loop.yaml
        _music: true
        _playOnEnable: true
    children:
      - name: Coins
        components:
          - type: AudioSource
            _clip: sounds/tick.yaml
            _playOnEnable: true
            _delay: 0.3
)");
    ASSERT_TRUE(made.ok()) << made.ErrorText();
    Step();
    EXPECT_TRUE(Played().empty());
    GameObject* screen = scene().FindByName("Screen");
    screen->SetActive(true);
    // Checked with no step in between: enabling the source starts its music at once.
    EXPECT_EQ(recorder->music(), "sounds/loop.yaml");
    StepSeconds(0.25f);
    // The music is already playing here, but loops are not counted, so the total stays 0 until the
    // coins sound.
    EXPECT_EQ(audio->soundsPlayed(), 0) << "before the delay";
    // Brings the time shown to 0.35 s, past the 0.3 s delay.
    StepSeconds(0.1f);
    EXPECT_EQ(audio->PlayCount("sounds/tick.yaml"), 1);
    screen->SetActive(false);
    EXPECT_EQ(recorder->music(), "") << "the music ends with its screen";

    // Hidden before its delay has passed, a source does not play later.
    screen->SetActive(true);
    // Showing the screen again starts a new delay. Only 0.1 s of it passes before the screen is
    // hidden, and the 0.5 s that follows would be enough to reveal a play still pending.
    StepSeconds(0.1f);
    screen->SetActive(false);
    StepSeconds(0.5f);
    EXPECT_EQ(audio->PlayCount("sounds/tick.yaml"), 1);
}

}  // namespace
}  // namespace tether
