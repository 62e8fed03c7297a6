// The tutorial prompts: texts, the hand drawing and the check mark, each an object that the
// lessons switch on and off. The screen itself is shown and hidden with the screen states.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UITutorial : public UIElement, public SingleInstance<UITutorial> {
public:
    /// Drag to steer: the text and the hand showing the drag.
    void UpdateMoveTutorial(bool active);
    /// Pull away from the ball and let go.
    void UpdatePullTutorial(bool active);
    void UpdateReachFinishTutorial(bool active);
    void UpdateTryKillEnemyTutorial(bool active);
    void UpdateKillEnemiesTutorial(bool active);
    void UpdateCheckMark(bool active);
    /// The gate lesson: hit the lever with the ball.
    void UpdateHitLeverTutorial(bool active);
    /// The destructibles lesson: break the wall with the ball.
    void UpdateBreakWallTutorial(bool active);
    /// Hides every prompt.
    void HideAll();

    /// Shows the screen; outside the tutorial levels no prompt is left over from one.
    void Show() override;

    TETHER_BINDING(UITutorial);

    Ref<GameObject> _dragToControlText;
    Ref<GameObject> _dragHandAnimation;
    Ref<GameObject> _pullCharacterText;
    Ref<GameObject> _reachTheFinish;
    Ref<GameObject> _tryKillEnemyText;
    Ref<GameObject> _killThemText;
    Ref<GameObject> _checkMark;
    Ref<GameObject> _hitLeverText;
    Ref<GameObject> _breakWallText;

protected:
    void Awake() override { SetInstance(); }
};

}  // namespace tether::game
