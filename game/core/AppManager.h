// Start-up of the application: fixes the frame rate, stays alive across scene loads,
// starts the analytics and social-platform clients, reads the game scene's files ahead while
// the loading screen shows, and loads the game scene after a wait.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

#include <string>

namespace tether::game {

class AppManager : public Component, public SingleInstance<AppManager> {
public:
    /// The last start-up component created, or null once it is gone.

    TETHER_BINDING(AppManager);

    /// Frames per second asked of the engine.
    int _targetFramerate = 0;
    /// The scene loaded after the wait.
    std::string _gameEntrySceneName;
    /// Wait before loading the game scene (s, scaled time).
    float _loadingScreenTime = 0.0f;

protected:
    void Awake() override;
    void Start() override;

private:
    Routine DealyLoadGameScene(float time);
    void InitCallback();
};

}  // namespace tether::game
