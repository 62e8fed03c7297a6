// The shipped game scene's screens: every state the game requests has one entry named after
// it, and the buttons the flow needs are where scripts and players find them.
#include "engine/audio/AudioSource.h"
#include "engine/data/LevelLoader.h"
#include "engine/data/ProjectFile.h"
#include "engine/ui/Button.h"
#include "game/core/DebugAids.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/ui/UIManager.h"

#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tether::test {
namespace {

using game::UIState;

// Loads the game scene from the content directory through the level loader and checks its screens,
// its flow buttons and the debug corner. The constructor reads the project settings, creates an
// engine from them and registers the loader as its scene service; each test then loads "game"
// itself, because without that there is no scene content to look at. Objects are found by path or
// by type, so renaming or moving one in the content shows up here as a failure.
class ShippedScreensTest : public ::testing::Test {
protected:
    // Uses EXPECT because the fatal ASSERT macros return from the function, which a constructor
    // does not allow. A failed settings load is therefore reported, but the fixture is still
    // built.
    ShippedScreensTest() {
        const char* dir = std::getenv("TETHER_CONTENT");
        contentDir = dir ? dir : "content";
        ProjectSettings project;
        // A local reader used for the settings alone. The loader gets a reader of its own below,
        // since it goes on reading after the constructor has ended.
        data::DirectoryContent content(contentDir);
        data::DataErrors errors;
        EXPECT_TRUE(data::LoadProjectSettings(content, project, errors));
        engine = std::make_unique<Engine>(project);
        loader = std::make_unique<data::LevelLoader>(
            *engine, std::make_unique<data::DirectoryContent>(contentDir));
        engine->SetService<SceneLoader>(loader.get());
    }
    std::string contentDir;
    std::unique_ptr<Engine> engine;
    // Declared after the engine so that it is destroyed first, while the engine it was built on
    // still exists.
    std::unique_ptr<data::LevelLoader> loader;
};

TEST_F(ShippedScreensTest, EveryRequestedStateHasOneEntryTitledWithItsName) {
    ASSERT_TRUE(loader->LoadSceneNow("game")) << data::FormatErrors(loader->errors());
    game::UIManager* ui = engine->scene().FindObjectOfType<game::UIManager>();
    ASSERT_NE(ui, nullptr);
    for (UIState state : {UIState::Start, UIState::ActionPhase, UIState::Lose, UIState::Finish}) {
        SCOPED_TRACE(game::UIStateName(state));
        int entries = 0;
        // Walks all the views and counts matches instead of stopping at the first, so a missing
        // entry (0) and a doubled one (2) both fail.
        for (const auto& view : ui->_stateViews) {
            if (view.uIState != state) continue;
            ++entries;
            EXPECT_EQ(view.title, game::UIStateName(state));
            EXPECT_FALSE(view.activeElements.empty());
            // A list that is not empty may still hold a reference that leads nowhere, so each one
            // is tested too.
            for (const auto& element : view.activeElements) EXPECT_TRUE(element);
        }
        EXPECT_EQ(entries, 1);
    }
}

TEST_F(ShippedScreensTest, TheFlowButtonsExistAndAreWired) {
    ASSERT_TRUE(loader->LoadSceneNow("game")) << data::FormatErrors(loader->errors());
    Scene& scene = engine->scene();
    for (const char* path :
         {"/UI/Start/StartButton", "/UI/Win/Card/ContinueButton", "/UI/Lose/Card/RetryButton"}) {
        SCOPED_TRACE(path);
        GameObject* o = scene.FindByPath(path);
        ASSERT_NE(o, nullptr);
        Button* button = o->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        // The click's sound, then the flow.
        EXPECT_EQ(button->onClick.ListenerCount(), 2u);
        // The sound source has to sit on the button's own object, and it is compared by clip path.
        AudioSource* click = o->GetComponent<AudioSource>();
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->_clip.path, "sounds/click.yaml");
    }
}

// The test win and lose buttons are development aids: no shipped level carries them, and the
// game scene's corner shows in the action phase only when the run switched the aids on.
TEST_F(ShippedScreensTest, TheDebugCornerShowsOnlyWithTheAidsAndOnlyInTheActionPhase) {
    ASSERT_TRUE(loader->LoadSceneNow("game")) << data::FormatErrors(loader->errors());
    Scene& scene = engine->scene();
    game::UIManager* ui = scene.FindObjectOfType<game::UIManager>();
    ASSERT_NE(ui, nullptr);
    GameObject* corner = scene.FindByPath("/UI/DebugCorner");
    ASSERT_NE(corner, nullptr);
    // Looked up under the corner and not in the whole scene, so buttons of the same name elsewhere
    // don't count.
    for (const char* button : {"WinButton", "LoseButton"})
        EXPECT_NE(corner->transform().Find(button), nullptr) << button;

    struct Case {
        bool aids;
        UIState state;
        bool shown;
    };
    game::DebugAids aids;
    // Registered once by pointer; the loop then changes the flag in this same object for each
    // case.
    engine->SetService<game::DebugAids>(&aids);
    // Only aids on together with the action phase shows the corner. The last two cases come after
    // the one that shows it, so they also prove that leaving the phase hides it again.
    for (const Case& c : std::vector<Case>{{false, UIState::ActionPhase, false},
                                           {true, UIState::Start, false},
                                           {true, UIState::ActionPhase, true},
                                           {true, UIState::Finish, false},
                                           {true, UIState::Lose, false}}) {
        SCOPED_TRACE(std::string(game::UIStateName(c.state)) + (c.aids ? " with" : " without"));
        // Set before the state change, so the switch to the new screen already meets the new flag.
        aids.winLoseCorner = c.aids;
        ui->ChangeState(c.state);
        EXPECT_EQ(corner->activeInHierarchy(), c.shown);
    }

    // Tutorials and regular levels are kept in two lists on the game manager, and both go through
    // the same checks.
    for (const auto* list : {&scene.FindObjectOfType<game::GameManager>()->_listTutorials,
                             &scene.FindObjectOfType<game::GameManager>()->_listLevels}) {
        for (const auto& level : *list) {
            SCOPED_TRACE(level.path);
            GameObject* root =
                loader->Instantiate(level.path, Vec3(0.0f), Quat(1, 0, 0, 0), nullptr);
            ASSERT_NE(root, nullptr) << data::FormatErrors(loader->errors());
            EXPECT_NE(root->GetComponent<game::Level>(), nullptr);
            // A depth-first walk with its own stack: it starts at the level's root and pushes the
            // children of each object it visits, so the name is checked at any depth.
            std::vector<const Transform*> open{&root->transform()};
            while (!open.empty()) {
                const Transform* t = open.back();
                open.pop_back();
                EXPECT_NE(t->gameObject().name(), "WinButton") << t->gameObject().Path();
                for (const Transform* c : t->children()) open.push_back(c);
            }
            // Removed at once, so that only one level stands in the scene at a time, next to the
            // game's own objects.
            scene.DestroyImmediate(*root);
        }
    }
}

}  // namespace
}  // namespace tether::test
