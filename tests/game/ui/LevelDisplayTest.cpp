// The progress strip follows the stored level number, redrawing on every write.
#include "game/ui/LevelDisplay.h"

#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace tether::test {
namespace {

using game::LevelDisplay;
using game::LevelStepElement;

// Checks what the strip shows for a stored level number, after a win and after a reset. Build
// stores the level, builds the game scene and adds the strip; a Step then lets the strip start,
// and Looks turns the active pictures into a string that one comparison can check. The current
// marker is the level modulo the marker count: with 5 markers, level 7 gives index 2 and reads
// "ccCii".
class LevelDisplayTest : public GameFixture {
protected:
    /// Builds the game scene and a strip of `markers` steps, each with its three pictures.
    void Build(int markers, int storedLevel) {
        // Stored before the strip exists, so its first drawing already uses this number.
        prefs->SetInt("Level", storedLevel);
        s = BuildGameScene(scene(), *loader, 2, 3);
        Scene::Build build(scene());
        GameObject& strip = Create("Strip");
        display = &strip.AddComponent<LevelDisplay>();
        for (int i = 0; i < markers; ++i) {
            GameObject& marker = Create("Step" + std::to_string(i), &strip);
            auto& step = marker.AddComponent<LevelStepElement>();
            step._complete = Ref<GameObject>(&Create("Complete", &marker));
            step._currentStep = Ref<GameObject>(&Create("Current", &marker));
            step._incomplete = Ref<GameObject>(&Create("Incomplete", &marker));
            display->_levelSteps.push_back(Ref<LevelStepElement>(&step));
        }
    }
    /// One letter per marker: c passed, C current, i to come; '?' for a mixed look.
    std::string Looks() const {
        std::string out;
        for (auto& ref : display->_levelSteps) {
            bool c = ref->_complete->activeSelf(), cur = ref->_currentStep->activeSelf(),
                 inc = ref->_incomplete->activeSelf();
            // A letter needs exactly one of the three pictures active. None, two or three active
            // give '?', which matches no expected string.
            out += (c && !cur && !inc)   ? 'c'
                   : (!c && cur && !inc) ? 'C'
                   : (!c && !cur && inc) ? 'i'
                                         : '?';
        }
        return out;
    }
    GameScene s;
    LevelDisplay* display = nullptr;
};

TEST_F(LevelDisplayTest, MarkersFollowTheLevelNumberModuloTheirCount) {
    struct Case {
        int level;
        std::string looks;
    };
    // Level 4 is the last marker of the first round, and level 5 wraps to index 0 with the passed
    // marks cleared.
    for (Case c : {Case{0, "Ciiii"}, Case{4, "ccccC"}, Case{5, "Ciiii"}, Case{7, "ccCii"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Build adds to whatever scene is there, so each case gets a new engine. The loader is
        // tied to one engine and is replaced with it, while the prefs are kept and registered
        // again.
        _engine = std::make_unique<Engine>();
        engine().SetService<Prefs>(prefs.get());
        loader = std::make_unique<CodeSceneLoader>(engine());
        engine().SetService<SceneLoader>(loader.get());
        Build(5, c.level);
        Step();
        EXPECT_EQ(Looks(), c.looks);
    }
}

TEST_F(LevelDisplayTest, AWinRedrawsBeforeTheWinScreenShows) {
    Build(5, 1);
    Step();
    std::string looksAtWinScreen;
    auto& finish = *s.screens[3];
    // An element of the win screen reads the strip when it is shown.
    struct Reader : game::UIElement {
        std::function<void()> onShow;
        void Show() override {
            // Reads the strip before the base class shows this element, so a redraw that came
            // after the win screen would be caught.
            onShow();
            UIElement::Show();
        }
    };
    auto& reader = finish.gameObject().AddComponent<Reader>();
    reader.onShow = [&] { looksAtWinScreen = Looks(); };
    s.ui->_stateViews[3].activeElements.push_back(Ref<game::UIElement>(&reader));
    s.gm->OnLevelFinished(true);
    // The win moves the level from 1 to 2. A strip not yet redrawn would still read "cCiii" here.
    EXPECT_EQ(looksAtWinScreen, "ccCii");
}

TEST_F(LevelDisplayTest, ResetProgressMakesTheFirstMarkerCurrent) {
    Build(5, 3);
    Step();
    EXPECT_EQ(Looks(), "cccCi");
    s.gm->ResetProgress();
    EXPECT_EQ(Looks(), "Ciiii");
}

TEST_F(LevelDisplayTest, AStripWithoutMarkersSwitchesNothing) {
    // With no markers a plain modulo would divide by zero, so both the first drawing and this
    // redraw have to cope with an empty list.
    Build(0, 2);
    Step();
    s.gm->OnLevelFinished(true);
    EXPECT_EQ(Looks(), "");
}

}  // namespace
}  // namespace tether::test
