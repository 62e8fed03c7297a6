// The tutorial's lesson timing and its wired moments.
#include "game/ui/PlayerTutorialComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "game/ui/UITutorial.h"

namespace tether::game {

TETHER_COMPONENT(PlayerTutorialComponent, Component) {
    TETHER_FIELD(_tutorialPhase);
    TETHER_FIELD(_moveTimeToComplete);
    TETHER_FIELD(_onMoveTutorialComplete);
    TETHER_FIELD(_onPullTutorialComplete);
    TETHER_FIELD(_onGateTutorialStarted);
    TETHER_FIELD(_onDestructiblesTutorialStarted);
    TETHER_OP(HideMoveTutorialTip);
    TETHER_OP(ShowPullTutorialTip);
    TETHER_OP(HidePullTutorialTip);
    TETHER_OP(ShowReachFinishTutorialTip);
    TETHER_OP(FinishTutorial);
    TETHER_OP(OnPauseStartKillTutorial);
    TETHER_OP(OnResumeKillEnemiesTutorial);
    TETHER_OP(OnEnemyKilledTutorial);
    TETHER_OP(OnShowCheckMark);
    TETHER_OP(OnHideCheckMark);
    TETHER_OP(ShowHitLeverTip);
    TETHER_OP(HideHitLeverTip);
    TETHER_OP(ShowBreakWallTip);
    TETHER_OP(HideBreakWallTip);
    TETHER_OP(HideAllTips);
}

void PlayerTutorialComponent::Awake() {
    _moveComponent = Ref<MoveComponent>(GetComponent<MoveComponent>());
}

void PlayerTutorialComponent::Start() {
    _timeMoving = 0.0f;
    // The lessons wait for the action phase; until it starts, Update returns at once.
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { OnActionPhase(); });
}

void PlayerTutorialComponent::OnActionPhase() {
    _isGameStarted = true;
    // The core phase runs its move lesson here, timed by Update. The other two phases raise their
    // event and leave `_isMoveTutorial` alone, so no time is counted for them.
    switch (_tutorialPhase) {
        case Tutorials::Core:
            _isMoveTutorial = true;
            if (UITutorial* ui = UITutorial::Instance()) ui->UpdateMoveTutorial(true);
            break;
        case Tutorials::Gate:
            _onGateTutorialStarted.Invoke();
            break;
        case Tutorials::Destructibles:
            _onDestructiblesTutorialStarted.Invoke();
            break;
    }
    // A second start of the same level must not hear each release twice.
    if (MoveComponent* move = _moveComponent.Get(); move && !_subscribedToStick) {
        move->OnStickUp.Subscribe(this, [this] { OnStickUp(); });
        _subscribedToStick = true;
    }
}

void PlayerTutorialComponent::Update() {
    // The second flag also ends the timing: once the lesson completes, later frames stop here and
    // the event is not raised again.
    if (!_isGameStarted || !_isMoveTutorial) return;
    // The test comes before the addition: the lesson completes on the frame after the one
    // in which the running time reached the threshold.
    if (_timeMoving >= _moveTimeToComplete) {
        // Cleared before the event, so listeners already see the move lesson as over.
        _isMoveTutorial = false;
        _onMoveTutorialComplete.Invoke();
    } else if (MoveComponent* move = _moveComponent.Get(); move && move->IsMoving()) {
        // Adds up moving time over separate runs: standing still neither counts nor resets it.
        // With a threshold of 2 s, runs of 1.5 s and 0.5 s are enough.
        _timeMoving += time().deltaTime;
    }
}

void PlayerTutorialComponent::OnStickUp() {
    // The stick is heard from the first action phase on, so releases before the pull tip has been
    // shown have to be ignored.
    if (!_isPullTutorial) return;
    // Cleared before the event, so one showing of the tip completes once, and a listener that
    // shows the tip again arms a new lesson that is not wiped afterwards.
    _isPullTutorial = false;
    _onPullTutorialComplete.Invoke();
}

void PlayerTutorialComponent::HideMoveTutorialTip() {
    // Takes the tip off the screen without touching the lesson: its timing goes on if it has not
    // completed.
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateMoveTutorial(false);
}

void PlayerTutorialComponent::ShowPullTutorialTip() {
    // Arms OnStickUp, even when there is no tutorial screen to show the tip on.
    _isPullTutorial = true;
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdatePullTutorial(true);
}

void PlayerTutorialComponent::HidePullTutorialTip() {
    // Hides the picture alone; the lesson stays armed until the next stick release.
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdatePullTutorial(false);
}

void PlayerTutorialComponent::ShowReachFinishTutorialTip() {
    _isReachFinishTutorial = true;
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateReachFinishTutorial(true);
}

void PlayerTutorialComponent::FinishTutorial() {
    // Reaching the finish counts only after its tip was shown; otherwise, and on a second call,
    // nothing happens.
    if (!_isReachFinishTutorial) return;
    _isReachFinishTutorial = false;
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateReachFinishTutorial(false);
}

void PlayerTutorialComponent::OnPauseStartKillTutorial() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateTryKillEnemyTutorial(true);
}

// Second half of the kill lesson: the tip shown by OnPauseStartKillTutorial gives way to the one
// that OnEnemyKilledTutorial later hides.
void PlayerTutorialComponent::OnResumeKillEnemiesTutorial() {
    if (UITutorial* ui = UITutorial::Instance()) {
        ui->UpdateTryKillEnemyTutorial(false);
        ui->UpdateKillEnemiesTutorial(true);
    }
}

void PlayerTutorialComponent::OnEnemyKilledTutorial() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateKillEnemiesTutorial(false);
}

void PlayerTutorialComponent::OnShowCheckMark() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateCheckMark(true);
}

void PlayerTutorialComponent::OnHideCheckMark() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateCheckMark(false);
}

void PlayerTutorialComponent::ShowHitLeverTip() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateHitLeverTutorial(true);
}

void PlayerTutorialComponent::HideHitLeverTip() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateHitLeverTutorial(false);
}

void PlayerTutorialComponent::ShowBreakWallTip() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateBreakWallTutorial(true);
}

void PlayerTutorialComponent::HideBreakWallTip() {
    if (UITutorial* ui = UITutorial::Instance()) ui->UpdateBreakWallTutorial(false);
}

void PlayerTutorialComponent::HideAllTips() {
    // Clears the screen but no lesson flags, so a move or pull lesson under way can still complete
    // and raise its event.
    if (UITutorial* ui = UITutorial::Instance()) ui->HideAll();
}

}  // namespace tether::game
