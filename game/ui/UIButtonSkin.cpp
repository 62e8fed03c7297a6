// The skin button's reveal.
#include "game/ui/UIButtonSkin.h"

#include "engine/animation/Animator.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(UIButtonSkin, Component)

void UIButtonSkin::Reflect(TypeBuilder<UIButtonSkin>& t) {
    t.Op("OnBtnClick", &UIButtonSkin::OnBtnClick);
}

void UIButtonSkin::Awake() {
    m_animator = Ref<Animator>(GetComponent<Animator>());
}

void UIButtonSkin::OnBtnClick() {
    if (Animator* animator = m_animator.Get()) animator->Play("SkinBtnShow", 0, 0.0f);
}

}  // namespace tether::game
