#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace tether {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (their destructors may still read the object).
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetTag(std::string tag) {
    const bool wasTagged = _tag != kUntagged;
    _tag = std::move(tag);
    if (wasTagged != (_tag != kUntagged)) _scene->OnTagChanged(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer >= 0 && layer < 32) _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->OnActiveChanged(*this);
}

std::string GameObject::Path() const {
    std::string path;
    for (const Transform* t = _transform; t; t = t->parent()) path = "/" + t->gameObject().name() + path;
    return path;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component,
                                    std::uint8_t phases) {
    Component& c = *component;
    c._gameObject = this;
    c._typeId = detail::TypeIdOfInstance(c);
    // The registration knows the phases of its own type; a type it lacks says them here.
    c._phases = c._typeId && std::type_index(typeid(c)) == c._typeId->type() ? c._typeId->phases() : phases;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(c);
    return c;
}

}  // namespace tether
