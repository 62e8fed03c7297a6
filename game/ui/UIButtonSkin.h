// The skin button: plays its reveal animation when clicked.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class UIButtonSkin : public Component {
public:
    /// Plays "SkinBtnShow" from its beginning.
    void OnBtnClick();

    TETHER_BINDING(UIButtonSkin);

protected:
    void Awake() override;

private:
    Ref<Animator> m_animator;
};

}  // namespace tether::game
