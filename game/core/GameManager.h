// The game state of the game scene: chooses and creates the level from the saved progress,
// holds the persisted progress, announces the action phase and records each level's end.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "game/core/HapticKind.h"
#include "game/core/Level.h"
#include "game/core/LevelType.h"
#include "game/ui/UILevelError.h"

#include <string>
#include <vector>

namespace tether {
class Prefs;
}

namespace tether::game {

class GameManager : public Component, public SingleInstance<GameManager> {
public:
    /// The last game manager created, or null once it is gone.

    /// Raised when the action phase starts.
    Event<> OnStartActionPhase;
    /// Raised after every write of the level number.
    Event<> LevelChanged;

    /// 0-based index of the level to play, tutorials included ("Level", default 0).
    int LevelNum() const;
    /// The tutorials and main levels listed, tutorials first.
    int ListedLevelCount() const {
        return static_cast<int>(_listTutorials.size() + _listLevels.size());
    }
    void SetLevelNum(int value);
    /// The coin total ("Coins", default 0).
    int Coins() const;
    void SetCoins(int value);
    /// The haptics switch ("HapticEnabled", default on; only a stored 1 reads as on).
    bool HapticEnabled() const;
    void SetHapticEnabled(bool value);

    LevelType CurLevelType() const { return _curLevelType; }
    /// 0-based number of the current level within its kind.
    int CurDisplayLevel() const { return _curDisplayLevel; }
    int GetCoinsAddByLvl() const { return _coinsAddByLvl; }
    /// The level now in the scene, or null.
    Level* CurrentLevel() const;

    /// Replaces the current level by the one for LevelNum and shows the start screen.
    void Init();
    /// Replaces the current level by a fresh copy of its own file, keeping the screens: after
    /// an edit of the level's data the player stands at its start again, and in the action
    /// phase the new copy hears the phase's start once it is set up. False without a level.
    bool ReloadLevel();
    /// The content path of the file the current level was made from; empty without a level.
    const std::string& CurrentLevelFile() const { return _curLevelFile; }
    /// Back to the first level; coins and the haptics switch stay.
    void ResetProgress();
    /// Goes past a level that cannot be built: the level number advances without a win
    /// (no coins, no analytics event) and the next level is created.
    void SkipLevel();
    void OnLevelStarted();
    /// Records the end of the current level; a level already finished ignores further ends
    /// until Init replaces it, so no path wins twice or loses after a win.
    void OnLevelFinished(bool success);
    /// The current level has ended (won or lost) and has not been replaced yet.
    bool LevelFinished() const { return _levelFinished; }
    /// Plays one haptic of `kind` when the switch is on.
    void PlayHaptic(HapticKind kind);

    /// Why the current level could not be built ("file:line:column: ..."), or empty.
    const std::string& LevelError() const { return _levelError; }
    /// Levels refused during this game manager's life.
    int RefusedLevels() const { return _refusedLevels; }

    TETHER_BINDING(GameManager);

    std::vector<TemplateRef> _listTutorials;
    std::vector<TemplateRef> _listLevels;
    int _coinsAddByLvl = 0;
    /// The screen that names a level file that cannot be built; level data.
    Ref<UILevelError> _levelErrorScreen;

protected:
    void Awake() override;
    void Start() override;

private:
    Prefs* prefs() const;
    void CreateLevel(const TemplateRef& level);
    void RemoveLevel();
    Routine Co_StartActionPhaseAgain();

    Ref<Level> _curLevel;
    // The instance root, kept apart from the Level so an instance without one is still removed.
    Ref<GameObject> _curLevelObject;
    LevelType _curLevelType = LevelType::Tutorial;
    int _curDisplayLevel = 0;
    std::string _levelError;
    int _refusedLevels = 0;
    bool _levelFinished = false;
    std::string _curLevelFile;
    RoutineHandle _replayPhase;
    RoutineHandle _readAhead;
};

}  // namespace tether::game
