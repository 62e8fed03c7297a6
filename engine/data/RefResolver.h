// Resolves every reference and listener target of an object tree by path, against the
// tree itself and the live scene it will join, and checks the components they name.
#pragma once

#include "engine/core/Scene.h"
#include "engine/data/ObjectDesc.h"
#include "engine/data/YamlRead.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace tether::data {

/// Where a new tree goes and what it may refer to.
struct Placement {
    Scene* scene = nullptr;            // live objects to resolve against; null: none
    GameObject* parent = nullptr;      // the live parent of the new roots; null: the scene's root
    bool surroundingsUnknown = false;  // a template checked alone: paths leaving it are unchecked
    std::function<bool(const GameObject&)> liveRoots;  // which live roots count; empty: all
};

/// What a reference resolved to.
struct Target {
    static constexpr int kObject = -1;
    static constexpr int kTransform = -2;
    const ObjectDesc* desc = nullptr;  // an object of the new tree ...
    int component = kObject;           // ... and one of its components, or the object
    Object* live = nullptr;            // or a live object or component
    bool null = false;                 // an empty reference
    bool unknown = false;              // outside what can be checked here
};

class RefResolver {
public:
    RefResolver(const std::vector<ObjectDesc>& roots, Placement placement, Diagnostics& diag)
        : _roots(roots), _placement(std::move(placement)), _diag(diag) {}

    /// Resolves everything below the roots; false (with errors) when anything is unresolved.
    bool ResolveAll();
    const Target* Find(const PathRef& ref) const;

private:
    struct Place;
    void Walk(const ObjectDesc& o);
    void WalkValue(const ObjectDesc& holder, const LevelValue& v);
    bool Resolve(const ObjectDesc& holder, const PathRef& ref, const TypeDesc* fieldType);
    bool FindPlace(const ObjectDesc& holder, const PathRef& ref, Place& out);
    bool PickComponent(const Place& place, const PathRef& ref, const TypeDesc* fieldType,
                       Target& out);

    const std::vector<ObjectDesc>& _roots;
    Placement _placement;
    Diagnostics& _diag;
    std::unordered_map<const PathRef*, Target> _targets;
    bool _ok = true;
};

/// A default-made instance of a registered type, for checking what it derives from.
const Component* Prototype(const ComponentType& type);

}  // namespace tether::data
