// Builds a small game scene in code: a GameManager with tutorial and main templates whose
// roots carry a Level, and a UIManager with one probe element per screen state.
#pragma once

#include "engine/core/Binding.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <string>
#include <vector>

namespace tether::test {

/// A screen element that records when it is shown and hidden, and what the game state
/// read at the moment it was shown.
class ProbeElement : public game::UIElement {
public:
    void Show() override {
        if (log) log->push_back("show " + gameObject().name());
        if (auto* gm = game::GameManager::Instance()) {
            levelAtShow = gm->LevelNum();
            coinsAtShow = gm->Coins();
        }
        ++shows;
        UIElement::Show();
    }
    void Hide() override {
        if (log) log->push_back("hide " + gameObject().name());
        UIElement::Hide();
    }
    std::vector<std::string>* log = nullptr;
    int shows = 0;
    int levelAtShow = -1;
    int coinsAtShow = -1;
};

inline std::string TutorialPath(int i) {
    return "levels/tutorial_" + std::to_string(i) + ".yaml";
}
inline std::string MainPath(int i) {
    return "levels/main_" + std::to_string(i) + ".yaml";
}

struct GameScene {
    game::GameManager* gm = nullptr;
    game::UIManager* ui = nullptr;
    /// Probe elements of Start, ActionPhase, Lose and Finish, in that order.
    std::vector<ProbeElement*> screens;
};

/// Registers the level templates with the loader and builds the scene's managers.
inline GameScene BuildGameScene(Scene& scene, CodeSceneLoader& loader, int tutorials, int mains,
                                int coinsPerLevel = 25, std::vector<std::string>* log = nullptr) {
    auto addLevel = [&loader](const std::string& path, const std::string& name) {
        loader.AddTemplate(path, [name](Scene& s) -> GameObject& {
            GameObject& root = s.CreateObject(name);
            root.AddComponent<game::Level>();
            return root;
        });
    };
    GameScene out;
    Scene::Build build(scene);
    GameObject& managers = scene.CreateObject("Managers");
    out.gm = &managers.AddComponent<game::GameManager>();
    for (int i = 0; i < tutorials; ++i) {
        addLevel(TutorialPath(i), "Tutorial " + std::to_string(i));
        out.gm->_listTutorials.push_back({TutorialPath(i)});
    }
    for (int i = 0; i < mains; ++i) {
        addLevel(MainPath(i), "Main " + std::to_string(i));
        out.gm->_listLevels.push_back({MainPath(i)});
    }
    out.gm->_coinsAddByLvl = coinsPerLevel;

    GameObject& canvas = scene.CreateObject("UI");
    out.ui = &canvas.AddComponent<game::UIManager>();
    for (game::UIState state : {game::UIState::Start, game::UIState::ActionPhase,
                                game::UIState::Lose, game::UIState::Finish}) {
        GameObject& screen = scene.CreateObject(game::UIStateName(state), &canvas.transform());
        auto& probe = screen.AddComponent<ProbeElement>();
        probe.log = log;
        out.screens.push_back(&probe);
        out.ui->_stateViews.push_back(
            {game::UIStateName(state), state, {Ref<game::UIElement>(&probe)}});
    }
    return out;
}

/// Name of the root of the level now in the scene, or "" when there is none.
inline std::string CurrentLevelName(const game::GameManager& gm) {
    game::Level* level = gm.CurrentLevel();
    return level ? level->gameObject().name() : std::string();
}

}  // namespace tether::test
