// What an animator plays: named parameters and layers of named states, each state a clip
// played at a speed, with transitions between states taken when parameter conditions hold.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Binding.h"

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

    TETHER_BINDING(AnimatorParameter);
};

/// How a condition tests its parameter: bools and triggers use If/IfNot, numbers the rest.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
TETHER_ENUM(ConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4},
            {"NotEqual", 5})

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    /// Compared with float and int parameters (Greater and Less are strict).
    float threshold = 0.0f;

    TETHER_BINDING(AnimatorCondition);
};

struct AnimatorTransition {
    /// Name of the state entered, on the same layer.
    std::string destination;
    /// All must hold; a transition without conditions needs an exit time.
    std::vector<AnimatorCondition> conditions;
    /// When set, the transition waits until the state has played `exitTime` of its clip.
    bool hasExitTime = false;
    /// Normalised time (1 = one full clip) from which an exit-time transition may be taken.
    float exitTime = 1.0f;
    /// Crossfade (s) from the pose of the state left to the pose of the state entered.
    float duration = 0.0f;
    /// For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;

    TETHER_BINDING(AnimatorTransition);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    /// Playback rate; 1 plays the clip at its own pace.
    float speed = 1.0f;
    /// Checked in order after the transitions from any state; the first that holds is taken.
    std::vector<AnimatorTransition> transitions;

    TETHER_BINDING(AnimatorState);
};

struct AnimatorLayer {
    std::string name;
    /// The state entered when the animator starts; empty leaves the layer idle until Play.
    std::string defaultState;
    std::vector<AnimatorState> states;
    /// Checked before the current state's own transitions, whatever state plays.
    std::vector<AnimatorTransition> anyStateTransitions;

    const AnimatorState* FindState(std::string_view stateName) const;
    TETHER_BINDING(AnimatorLayer);
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorParameter* FindParameter(std::string_view name) const;
    TETHER_BINDING(AnimatorController);
};

}  // namespace tether
