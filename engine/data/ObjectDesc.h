// The tree of objects a file describes, with template instances already expanded and
// overrides applied: what the builder creates, one object per entry.
#pragma once

#include "engine/data/LevelValue.h"
#include "engine/math/MathUtil.h"

#include <string>
#include <vector>

namespace tether::data {

struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    FieldValues fields;
    Where where;
};

struct ObjectDesc {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool persistent = false;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    ObjectDesc* parent = nullptr;  // set once the tree is complete (LinkParents)
    Where where;
};

/// Sets every parent pointer below `roots`; call after the tree stops changing.
void LinkParents(std::vector<ObjectDesc>& roots);
/// Objects in the tree, the roots included.
std::size_t CountObjects(const std::vector<ObjectDesc>& roots);

}  // namespace tether::data
