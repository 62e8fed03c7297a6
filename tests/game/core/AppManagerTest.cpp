// Start-up: frame rate, survival across the scene load, the two clients and the delayed load.
#include "game/core/AppManager.h"

#include "engine/core/Log.h"
#include "engine/platform/SocialClientLocal.h"
#include "tests/game/core/GameTestSupport.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

using game::AppManager;

class AppManagerTest : public GameFixture {
protected:
    AppManager& BuildEntry(float loadingTime, int socialFrames, bool socialFails) {
        engine().time().maximumDeltaTime = 1.0f;  // frames of 0.25 s are not clamped
        social =
            &engine().AddSystem(std::make_unique<SocialClientLocal>(socialFrames, socialFails));
        engine().SetService<SocialClient>(social);
        loader->AddScene("game", [](Scene& sc) { sc.CreateObject("GameRoot"); });
        Scene::Build build(scene());
        GameObject& root = Create("App");
        Create("LoadingScreen");
        auto& app = root.AddComponent<AppManager>();
        app._targetFramerate = 60;
        app._gameEntrySceneName = "game";
        app._loadingScreenTime = loadingTime;
        return app;
    }
    SocialClientLocal* social = nullptr;
};

struct StartCase {
    int socialFrames;
    bool socialFails;
};

TEST_F(AppManagerTest, LoadsTheGameSceneOnceAfterTheWaitWhateverTheSocialClientDoes) {
    // The social client finishes well before, or well after, the load; or fails.
    for (StartCase c : {StartCase{2, false}, StartCase{200, false}, StartCase{3, true}}) {
        SCOPED_TRACE("social frames " + std::to_string(c.socialFrames) +
                     (c.socialFails ? " failing" : ""));
        _engine = std::make_unique<Engine>();
        analytics = std::make_unique<AnalyticsFileClient>(_dir / "analytics.jsonl");
        engine().SetService<Prefs>(prefs.get());
        engine().SetService<AnalyticsClient>(analytics.get());
        loader = std::make_unique<CodeSceneLoader>(engine());
        engine().SetService<SceneLoader>(loader.get());
        AppManager& app = BuildEntry(1.0f, c.socialFrames, c.socialFails);
        Step(1, 0.25f);  // first frame: Start begins the wait
        Step(3, 0.25f);  // 0.75 s of waiting after the first frame
        EXPECT_TRUE(loader->loadRequests.empty());
        Step(1, 0.25f);
        EXPECT_EQ(loader->loadRequests, std::vector<std::string>{"game"});
        EXPECT_EQ(loader->loadedScenes, std::vector<std::string>{"game"});
        Step(300, 0.25f);
        EXPECT_EQ(loader->loadRequests.size(), 1u);
        // The start-up object outlived the load; the entry scene's other objects did not.
        EXPECT_EQ(AppManager::Instance(), &app);
        EXPECT_NE(scene().FindByName("App"), nullptr);
        EXPECT_EQ(scene().FindByName("LoadingScreen"), nullptr);
        EXPECT_NE(scene().FindByName("GameRoot"), nullptr);
        EXPECT_EQ(engine().time().targetFrameRate, 60);
        EXPECT_TRUE(analytics->IsInitialized());
        EXPECT_EQ(social->activations(), c.socialFails ? 0 : 1);
    }
}

TEST_F(AppManagerTest, TheWaitCountsScaledTime) {
    BuildEntry(1.0f, 1, false);
    Step(1, 0.1f);
    engine().time().timeScale = 0.5f;
    Step(15, 0.1f);  // 0.75 s of scaled time
    EXPECT_TRUE(loader->loadRequests.empty());
    Step(6, 0.1f);
    EXPECT_EQ(loader->loadRequests.size(), 1u);
}

TEST_F(AppManagerTest, AFailedSocialStartWritesOneLineAndSendsNoActivation) {
    BuildEntry(5.0f, 2, true);
    LogCapture capture;
    Step(10);
    EXPECT_FALSE(social->IsInitialized());
    EXPECT_EQ(social->activations(), 0);
    // One line, the start-up's own: no activation reached the client for it to refuse.
    std::vector<std::string> lines;
    for (auto& l : capture.Lines())
        if (l.text.find("social") != std::string::npos) lines.push_back(l.text);
    EXPECT_EQ(lines, std::vector<std::string>{"Failed to initialize the social platform client"});
}

}  // namespace
}  // namespace tether::test
