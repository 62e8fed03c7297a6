// Start-up: clients first, then the timed load of the game scene.
#include "game/core/AppManager.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/SocialClient.h"
#include "game/core/ReadAhead.h"

#include <string>

namespace tether::game {

namespace {}

TETHER_COMPONENT(AppManager, Component) {
    TETHER_FIELD(_targetFramerate);
    TETHER_FIELD(_gameEntrySceneName);
    TETHER_FIELD(_loadingScreenTime);
}

void AppManager::Awake() {
    SetInstance();
    // Applies to the whole engine, so the rate set here outlasts the scene this component started
    // in.
    engine().time().targetFrameRate = _targetFramerate;
    // Only whole trees survive a load, so the tree this component sits in is kept.
    transform().root().gameObject().SetPersistent(true);
}

void AppManager::Start() {
    if (auto* analytics = engine().GetService<AnalyticsClient>()) analytics->Initialize();
    if (auto* social = engine().GetService<SocialClient>()) {
        Ref<AppManager> self(this);
        social->Initialize([self] {
            if (AppManager* app = self.Get()) app->InitCallback();
        });
    }
    // The game scene and every level and template it may create are read while the loading
    // screen is up: neither the scene's start nor a level's first visit then parses anything.
    StartRoutine(ReadAheadFrom(engine(), "scenes/" + _gameEntrySceneName + ".yaml"));
    StartRoutine(DealyLoadGameScene(_loadingScreenTime));
}

Routine AppManager::DealyLoadGameScene(float time) {
    co_await WaitSeconds{time};
    if (SceneLoader* loader = engine().loader())
        loader->LoadScene(_gameEntrySceneName);
    else
        Log::Error("AppManager: no scene loader to load ", _gameEntrySceneName);
}

void AppManager::InitCallback() {
    auto* social = engine().GetService<SocialClient>();
    // The callback carries no result, so success is read from the client itself.
    if (social && social->IsInitialized())
        social->ActivateApp();
    else
        Log::Info("Failed to initialize the social platform client");
}

}  // namespace tether::game
