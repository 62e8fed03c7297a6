// Plays the states of an AnimatorController on the object and its descendants: each layer
// runs one state's clip, sampled every frame, and moves to another state when one of its
// transitions' conditions on the parameters hold, crossfading the poses if asked.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

class Animator : public Component {
public:
    /// Plays `state` on `layer` from `normalizedTime` (0 = its beginning); unknown states are
    /// refused with a warning and leave the layer as it was.
    bool Play(std::string_view state, int layer, float normalizedTime = 0.0f);
    /// Plays a state of layer 0 from its beginning (the form level data calls).
    void PlayState(const std::string& state) { Play(state, 0, 0.0f); }
    /// Enters `state` on `layer` from its beginning, blending from the current pose over
    /// `duration` seconds; false (with a warning) for an unknown state.
    bool CrossFade(std::string_view state, float duration, int layer = 0);
    /// Layer 0 form of CrossFade for level data.
    void CrossFadeState(const std::string& state, float duration) { CrossFade(state, duration); }

    void SetBool(const std::string& name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// A trigger stays set until something consumes it.
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }
    void SetFloat(const std::string& name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(std::string_view name) const;

    /// Name of the state playing on `layer`, empty when idle.
    std::string CurrentStateName(int layer = 0) const;
    /// Time into the current state's clip (s).
    float CurrentStateTime(int layer = 0) const;
    /// The current state's time over its clip length (0 for an empty clip).
    float NormalizedTime(int layer = 0) const;
    /// Times a state was entered on `layer` since creation (a replay counts).
    int StatesEntered(int layer = 0) const;
    /// Whether `layer` is still blending from the state it left.
    bool IsInTransition(int layer = 0) const;

    AnimatorController& controller() { return _controller; }
    /// Advances every layer by `dt` seconds and applies the pose (Update calls it).
    void Advance(float dt);

    TETHER_BINDING(Animator);

    AnimatorController _controller;
    /// Counts real time, so screens keep animating while the game is paused.
    bool _unscaledTime = false;

protected:
    void Awake() override;
    void Update() override;

private:
    // The playing state is a copy: the controller may be edited while a state plays.
    struct LayerPlayback {
        int stateIndex = -1;  // in the layer's states; -1 while idle
        AnimatorState state;
        ClipBinding binding;
        float time = 0.0f;
        float elapsed = 0.0f;  // clip time played since entry, laps not wrapped (exit times)
        bool firstStep = true;
        int entered = 0;
        // The state being faded out: sampled first, then the current one blends over it.
        ClipBinding fadeFrom;
        float fadeFromTime = 0.0f;
        float fadeFromSpeed = 1.0f;
        float fadeFromDuration = 0.0f;
        bool fadeFromLoop = false;
        bool fadeFromIsHeld = false;  // a fade cut short: its last blend is held instead
        std::vector<float> fadeFromHeld;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;  // 0 while not fading
    };
    const LayerPlayback* Layer(int layer) const;
    int StateIndex(int layer, std::string_view stateName) const;
    /// The state's index with the layer's playback ready, or -1 (warned) when there is none.
    int StateToPlay(int layer, std::string_view stateName);
    void Enter(int layer, int stateIndex, float time, float fadeDuration = 0.0f);
    /// Moves the layer's clip on by `dt`, firing events; false once an event changed state.
    bool StepClip(int layer, float dt);
    void StepFade(LayerPlayback& pb, float dt);
    /// Fires the events in the time span; false once one of them started another state.
    bool FireEvents(int layer, int entered, float from, float to, bool inclusiveStart);
    /// The first transition of the layer that may be taken now, or null.
    const AnimatorTransition* ChooseTransition(int layer) const;
    bool Holds(const AnimatorCondition& condition) const;
    /// Warns once about transitions that can never work (unknown states or parameters).
    void CheckTransitions() const;
    float Parameter(std::string_view name, AnimatorParameterType expected) const;
    void SetParameter(const std::string& name, AnimatorParameterType type, float value);

    std::vector<LayerPlayback> _layers;
    std::map<std::string, float, std::less<>> _parameters;
    std::set<std::string, std::less<>> _warnedParameters;
    std::set<std::string, std::less<>> _warnedEvents;
};

}  // namespace tether
