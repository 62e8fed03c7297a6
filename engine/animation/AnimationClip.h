// An authored clip: curves over time for properties of the animated object or its
// descendants, and events that call operations of the animated object's components.
#pragma once

#include "engine/core/Binding.h"
#include "engine/math/AnimationCurve.h"

#include <string>
#include <vector>

namespace tether {

/// What a curve drives: a channel of a transform's local pose, or a float field (or one
/// channel of a colour field, "color.a") of a component found by its type name.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Scale,
    Field,
};
TETHER_ENUM(AnimatedProperty, {"PositionX", 0}, {"PositionY", 1}, {"PositionZ", 2},
            {"RotationX", 3}, {"RotationY", 4}, {"RotationZ", 5}, {"ScaleX", 6}, {"ScaleY", 7},
            {"ScaleZ", 8}, {"Scale", 9}, {"Field", 10})

struct ClipCurve {
    /// Descendant path relative to the animated object ("Panel/Icon"); empty for itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    /// For Field: the component's registered type name and the field ("_alpha", "color.a").
    std::string component;
    std::string field;
    AnimationCurve curve;

    TETHER_BINDING(ClipCurve);
};

struct ClipEvent {
    /// Clip time (s) at which the event fires.
    float time = 0.0f;
    /// Operation without arguments of a component on the animated object.
    std::string function;

    TETHER_BINDING(ClipEvent);
};

struct AnimationClip {
    /// Length (s); 0 takes the end of the longest curve.
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;

    /// The length used for playing: `length`, or the last key time of any curve.
    float Duration() const;

    TETHER_BINDING(AnimationClip);
};

}  // namespace tether
