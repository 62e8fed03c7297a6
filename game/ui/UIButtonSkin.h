// The skin button: plays its reveal animation when clicked.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace tether::game {

class UIButtonSkin : public Component {
public:
    /// Plays "SkinBtnShow" from its beginning.
    void OnBtnClick();

    static void Reflect(TypeBuilder<UIButtonSkin>& t);

protected:
    void Awake() override;

private:
    Ref<Animator> m_animator;
};

}  // namespace tether::game
