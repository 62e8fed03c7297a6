// A clip bound to the objects it animates: each curve resolved once to the transform or
// component field it drives, so sampling every frame costs no lookups.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"

#include <vector>

namespace tether {

class Component;
class GameObject;
class Transform;

class ClipBinding {
public:
    ClipBinding() = default;
    /// Resolves the clip's curves under `root`; unresolved curves are reported once and skipped.
    ClipBinding(const AnimationClip& clip, GameObject& root);

    /// Writes every curve's value at clip time `t` (s) to its target; a `weight` below 1 moves
    /// each target only that part of the way from its current value (crossfades).
    void Sample(float t, float weight = 1.0f) const;
    /// The current value of every bound target, in binding order.
    std::vector<float> Capture() const;
    /// Writes values taken by Capture back to the targets.
    void Hold(const std::vector<float>& values) const;
    /// Curves that found their target.
    std::size_t boundCount() const { return _targets.size(); }

private:
    // Curves are copied so that the binding never points into data that may be edited.
    struct Target {
        ClipCurve curve;
        Ref<Transform> transform;
        Ref<Component> component;
        const void* fieldOwnerType = nullptr;  // ComponentType owning the field
        const void* field = nullptr;           // FieldInfo
        int channel = -1;                      // channel of a colour or vector, -1 for a float
        int vectorSize = 0;                    // 2 or 3 for a Vec2 or Vec3 field (x, y, z channels)
    };
    static float Read(const Target& target);
    static void Apply(const Target& target, float value, float weight);
    static float* FieldValue(const Target& target);

    std::vector<Target> _targets;
};

}  // namespace tether
