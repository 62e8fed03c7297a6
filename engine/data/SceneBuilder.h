// Creates the objects of a checked tree inside one scene build: every object, component and
// field first, references and listeners next, activation last; the components wake when
// the build closes, in hierarchy order.
#pragma once

#include "engine/core/Scene.h"
#include "engine/data/ObjectDesc.h"
#include "engine/data/RefResolver.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace tether::data {

class SceneBuilder {
public:
    SceneBuilder(Scene& scene, const RefResolver& refs) : _scene(scene), _refs(refs) {}

    /// Creates the roots (under `parent`, or at the scene's root) and returns them;
    /// `beforeWake` runs on the new roots before any component wakes.
    std::vector<GameObject*> Build(
        const std::vector<ObjectDesc>& roots, Transform* parent,
        const std::function<void(const std::vector<GameObject*>&)>& beforeWake = {});

private:
    GameObject& Create(const ObjectDesc& desc, Transform* parent);
    void SetFields(const ObjectDesc& desc);
    void Activate(const ObjectDesc& desc);
    void Apply(const TypeDesc& type, void* address, const LevelValue& value);
    void Wire(WiredEventBase& event, const ListenerDesc& listener);
    Object* Resolve(const PathRef& ref) const;

    struct Made {
        GameObject* object;
        std::vector<Component*> components;
    };
    Scene& _scene;
    const RefResolver& _refs;
    std::unordered_map<const ObjectDesc*, Made> _made;
};

}  // namespace tether::data
