// Keeps a sprite as large as its parent's sprite (an outline or shadow under a sprite that
// grows and shrinks).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace tether::game {

class FollowParentSpriteSize : public Component {
protected:
    void Awake() override;
    void Update() override;

private:
    Ref<SpriteRenderer> _selfRenderer;
    Ref<SpriteRenderer> _parentRenderer;
};

}  // namespace tether::game
