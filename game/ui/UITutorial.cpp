// Prompt switching for the tutorial lessons.
#include "game/ui/UITutorial.h"

#include "engine/core/Reflect.h"

#include "engine/animation/Tween.h"
#include "engine/core/Transform.h"

#include "game/core/GameManager.h"

namespace tether::game {

namespace {
// A prompt that comes up pops in from a little smaller, so the eye goes to it.
constexpr float kPopFrom = 0.8f;
constexpr float kPopTime = 0.25f;

void SetShown(const Ref<GameObject>& prompt, bool active) {
    GameObject* o = prompt.Get();
    if (!o) return;
    const bool appears = active && !o->activeSelf();
    o->SetActive(active);
    if (appears) {
        o->transform().SetLocalScale(Vec3(kPopFrom));
        Tween::ScaleTo(*o, 1.0f, kPopTime, Ease::OutBack).SetUnscaled(true);
    }
}
}  // namespace

TETHER_COMPONENT(UITutorial, UIElement) {
    TETHER_FIELD(_dragToControlText);
    TETHER_FIELD(_dragHandAnimation);
    TETHER_FIELD(_pullCharacterText);
    TETHER_FIELD(_reachTheFinish);
    TETHER_FIELD(_tryKillEnemyText);
    TETHER_FIELD(_killThemText);
    TETHER_FIELD(_checkMark);
    TETHER_FIELD(_hitLeverText);
    TETHER_FIELD(_breakWallText);
    TETHER_OP(UpdateMoveTutorial);
    TETHER_OP(UpdatePullTutorial);
    TETHER_OP(UpdateReachFinishTutorial);
    TETHER_OP(UpdateTryKillEnemyTutorial);
    TETHER_OP(UpdateKillEnemiesTutorial);
    TETHER_OP(UpdateCheckMark);
    TETHER_OP(UpdateHitLeverTutorial);
    TETHER_OP(UpdateBreakWallTutorial);
    TETHER_OP(HideAll);
}

void UITutorial::UpdateMoveTutorial(bool active) {
    SetShown(_dragToControlText, active);
    SetShown(_dragHandAnimation, active);
}

void UITutorial::UpdatePullTutorial(bool active) { SetShown(_pullCharacterText, active); }
void UITutorial::UpdateReachFinishTutorial(bool active) { SetShown(_reachTheFinish, active); }
void UITutorial::UpdateTryKillEnemyTutorial(bool active) { SetShown(_tryKillEnemyText, active); }
void UITutorial::UpdateKillEnemiesTutorial(bool active) { SetShown(_killThemText, active); }
void UITutorial::UpdateCheckMark(bool active) { SetShown(_checkMark, active); }
void UITutorial::UpdateHitLeverTutorial(bool active) { SetShown(_hitLeverText, active); }
void UITutorial::UpdateBreakWallTutorial(bool active) { SetShown(_breakWallText, active); }

void UITutorial::HideAll() {
    UpdateMoveTutorial(false);
    UpdatePullTutorial(false);
    UpdateReachFinishTutorial(false);
    UpdateTryKillEnemyTutorial(false);
    UpdateKillEnemiesTutorial(false);
    UpdateCheckMark(false);
    UpdateHitLeverTutorial(false);
    UpdateBreakWallTutorial(false);
}

void UITutorial::Show() {
    // A tutorial left mid-lesson (lost, or ended from a test button) would otherwise carry
    // its last prompt into the main levels, which have no lessons to hide it.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->CurLevelType() != LevelType::Tutorial) HideAll();
    UIElement::Show();
}

}  // namespace tether::game
