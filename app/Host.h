// What one run owns: the engine and the services the layers install around it.
// Each engine layer adds its members and its installation step (Setup.cpp) here.
#pragma once

#include "app/Options.h"
#include "app/LevelWatch.h"
#include "app/StartupTiming.h"
#include "engine/audio/AudioMixerSdl.h"
#include "engine/audio/AudioSystem.h"
#include "app/autoplay/Autoplayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/data/LevelLoader.h"
#include "engine/platform/Window.h"
#include "engine/ui/UIOverlay.h"

#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <string>

namespace tether::app {

struct Host {
    Options options;
    std::string contentDir;
    std::unique_ptr<Prefs> prefs;
    // Window and screen layer outlive the engine, which draws with them until it goes.
    std::unique_ptr<Window> window;
    std::unique_ptr<UIOverlay> uiOverlay;
    std::unique_ptr<data::LevelLoader> levelLoader;  // [data] the scene loader service
    // [audio] outlives the engine: sources stop their music while the scene is torn down.
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Engine> engine;
    /// The built-in player of --autoplay; set up with the engine.
    std::unique_ptr<autoplay::Autoplayer> autoplayer;
    /// The shown level following its files (--watch).
    std::unique_ptr<LevelWatch> levelWatch;
    /// Start-up milestones of this run (reported by windowed runs).
    StartupTiming startup;
    /// A window opens its sound output after the first frame (FinishStartup).
    bool soundOutputPending = false;
    /// Every sound under sounds/ has been read (BeforeFrame reads one a frame until then).
    bool soundsRead = false;
    // Layers keep what they install below (systems are owned by the engine).
    /// The sound output while it opens on a thread of its own; BeforeFrame takes it once
    /// open. Last, so that a run ended meanwhile waits for the opening before anything goes.
    std::future<std::unique_ptr<AudioMixerSdl>> soundOutput;
};

/// Creates the engine and installs every layer; false (with a logged reason) on failure.
bool SetupHost(Host& host);
/// Loads the first scene (or the sandbox); false when it cannot be loaded.
bool StartFirstScene(Host& host);
/// Fields the layers add to the --report summary.
nlohmann::json HostReport(Host& host);

/// What the layers do before each frame of either loop: the sound output once it has opened,
/// the watch, the autoplayer.
void BeforeFrame(Host& host);

/// What a window leaves until its first frame is shown: game controllers, and the opening of
/// the sound output, which goes on beside the frames (BeforeFrame then renders every sound and
/// hands the output to the game). Once; the windowed loop calls it after that frame.
void FinishStartup(Host& host);
/// Whether the game shows its start screen (the screen state "Start").
bool StartScreenShown(Host& host);

/// The frame loop without a window: fixed dt, until --frames or a quit request.
int RunHeadless(Host& host);

}  // namespace tether::app
