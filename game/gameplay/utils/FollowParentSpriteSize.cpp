/*
 * Both renderers are looked up once in Awake, and each Update then copies the parent's size onto
 * this sprite, doing nothing while either one is missing.
 */
#include "game/gameplay/utils/FollowParentSpriteSize.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(FollowParentSpriteSize, Component)

void FollowParentSpriteSize::Awake() {
    _selfRenderer = Ref<SpriteRenderer>(GetComponent<SpriteRenderer>());
    // A root object has no parent to ask; an object given a new parent later still follows the
    // first one.
    if (Transform* parent = transform().parent())
        _parentRenderer = Ref<SpriteRenderer>(parent->gameObject().GetComponent<SpriteRenderer>());
}

void FollowParentSpriteSize::Update() {
    SpriteRenderer* self = _selfRenderer.Get();
    const SpriteRenderer* parent = _parentRenderer.Get();
    if (self && parent) self->SetSize(parent->size());
}

}  // namespace tether::game
