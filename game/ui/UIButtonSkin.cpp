// The skin button's reveal.
#include "game/ui/UIButtonSkin.h"

#include "engine/core/Reflect.h"

#include "engine/animation/Animator.h"

namespace tether::game {

TETHER_COMPONENT(UIButtonSkin, Component) {
    TETHER_OP(OnBtnClick);
}

void UIButtonSkin::Awake() {
    // Looked up once on the button's own object; if no animator is there, a click does nothing.
    m_animator = Ref<Animator>(GetComponent<Animator>());
}

void UIButtonSkin::OnBtnClick() {
    if (Animator* animator = m_animator.Get()) animator->Play("SkinBtnShow", 0, 0.0f);
}

}  // namespace tether::game
