// What sound costs: rendering every shipped sound once (what a windowed run does at start),
// and one play through the audio system's rules (cap, pitch, bookkeeping) on a recorder.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/data/ContentSource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace tether::bench {

std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : "content";
}

void BM_RenderShippedSounds(benchmark::State& state) {
    data::DirectoryContent content(ContentDir());
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& path : content.List())
        if (path.starts_with("sounds/")) files.emplace_back(path, *content.Read(path));
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (auto& [path, bytes] : files) {
            data::DataErrors errors;
            auto sound = LoadSoundFile(bytes, path, errors);
            seconds += sound ? sound->Duration() : 0.0;
            benchmark::DoNotOptimize(sound);
        }
    }
    state.counters["sounds"] = static_cast<double>(files.size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_RenderShippedSounds)->Unit(benchmark::kMillisecond);

// A device that plays nothing, so the bench measures the rules alone.
class SilentDevice : public AudioDevice {
public:
    void Play(int, const Sound&, float, float) override {}
    void Stop(int) override {}
    void PlayMusic(const Sound&, float) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}
    void SetMasterVolume(float) override {}
};

void BM_PlayThroughTheAudioSystem(benchmark::State& state) {
    double now = 0;
    AudioSystem audio(
        std::make_unique<SoundLibrary>(std::make_unique<data::DirectoryContent>(ContentDir())),
        std::make_unique<SilentDevice>(), 1, [&now] { return now; });
    for (auto _ : state) {
        now += 0.05;  // a strike every few frames: copies overlap up to the sound's cap
        benchmark::DoNotOptimize(audio.Play("sounds/strike_small.yaml"));
    }
}
BENCHMARK(BM_PlayThroughTheAudioSystem);

}  // namespace tether::bench

BENCHMARK_MAIN();
