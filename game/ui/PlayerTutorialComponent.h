// On the player of a tutorial level: shows the first prompt when the action phase starts,
// times the running lesson, notices the first release of the stick while the launch prompt
// is up, and raises the events that level data chains into the lessons.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameManager.h"
#include "game/gameplay/player/MoveComponent.h"
#include "game/ui/Tutorials.h"

namespace tether::game {

class PlayerTutorialComponent : public Component {
public:
    void HideMoveTutorialTip();
    /// Arms the launch lesson and shows its prompt.
    void ShowPullTutorialTip();
    void HidePullTutorialTip();
    void ShowReachFinishTutorialTip();
    /// Hides the finish prompt, only after ShowReachFinishTutorialTip.
    void FinishTutorial();
    void OnPauseStartKillTutorial();
    void OnResumeKillEnemiesTutorial();
    void OnEnemyKilledTutorial();
    void OnShowCheckMark();
    void OnHideCheckMark();
    /// The gate and destructibles lessons' own prompts.
    void ShowHitLeverTip();
    void HideHitLeverTip();
    void ShowBreakWallTip();
    void HideBreakWallTip();
    /// Hides every prompt: a lesson that starts again starts clean.
    void HideAllTips();

    bool IsMoveTutorial() const { return _isMoveTutorial; }
    bool IsPullTutorial() const { return _isPullTutorial; }
    bool IsReachFinishTutorial() const { return _isReachFinishTutorial; }
    /// Running time counted in the move lesson so far (s).
    float TimeMoving() const { return _timeMoving; }

    TETHER_BINDING(PlayerTutorialComponent);

    Tutorials _tutorialPhase = Tutorials::Core;
    /// Running time that completes the move lesson (s).
    float _moveTimeToComplete = 1.5f;
    WiredEvent<> _onMoveTutorialComplete;
    WiredEvent<> _onPullTutorialComplete;
    WiredEvent<> _onGateTutorialStarted;
    WiredEvent<> _onDestructiblesTutorialStarted;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnActionPhase();
    void OnStickUp();

    Ref<MoveComponent> _moveComponent;
    bool _isMoveTutorial = false;
    bool _isPullTutorial = false;
    bool _isReachFinishTutorial = false;
    float _timeMoving = 0.0f;
    bool _isGameStarted = false;
    bool _subscribedToStick = false;
};

}  // namespace tether::game
