// What an animator plays: named parameters and layers of named states, each state a clip
// played at a speed. Transitions between states hang off the states as they are added.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace tether {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
TETHER_ENUM(AnimatorParameterType, {"Bool", 0}, {"Trigger", 1}, {"Float", 2}, {"Int", 3})

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// Starting value; bools and triggers read it as false when 0.
    float defaultValue = 0.0f;

    static void Reflect(TypeBuilder<AnimatorParameter>& t);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    /// Playback rate; 1 plays the clip at its own pace.
    float speed = 1.0f;

    static void Reflect(TypeBuilder<AnimatorState>& t);
};

struct AnimatorLayer {
    std::string name;
    /// The state entered when the animator starts; empty leaves the layer idle until Play.
    std::string defaultState;
    std::vector<AnimatorState> states;

    const AnimatorState* FindState(std::string_view stateName) const;
    static void Reflect(TypeBuilder<AnimatorLayer>& t);
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorParameter* FindParameter(std::string_view name) const;
    static void Reflect(TypeBuilder<AnimatorController>& t);
};

}  // namespace tether
