#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace tether {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first (their destructors may still read the object).
    while (!_components.empty()) _components.pop_back();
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

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(c);
    return c;
}

}  // namespace tether
