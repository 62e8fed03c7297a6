// Start-up: clients first, then the timed load of the game scene.
#include "game/core/AppManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/SocialClient.h"

namespace tether::game {

namespace {
Ref<AppManager> gInstance;
}

TETHER_REGISTER_COMPONENT(AppManager, Component)

void AppManager::Reflect(TypeBuilder<AppManager>& t) {
    t.Field("_targetFramerate", &AppManager::_targetFramerate)
        .Field("_gameEntrySceneName", &AppManager::_gameEntrySceneName)
        .Field("_loadingScreenTime", &AppManager::_loadingScreenTime);
}

AppManager* AppManager::Instance() {
    return gInstance.Get();
}

void AppManager::Awake() {
    gInstance = Ref<AppManager>(this);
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
    if (social && social->IsInitialized())
        social->ActivateApp();
    else
        Log::Info("Failed to initialize the social platform client");
}

}  // namespace tether::game
