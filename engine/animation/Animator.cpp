// State playback per layer, clip events and parameters.
#include "engine/animation/Animator.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace tether {

namespace {
/// The most laps of a looping clip whose events one frame fires.
constexpr float kLapsWithEvents = 4.0f;
}  // namespace

// Runs one playback record per controller layer and turns clip time into poses, events and state
// changes. Awake seeds the parameters and enters the default states; after that Update drives
// Advance, which for each playing layer steps the clip and fires its events, samples the pose,
// blending during a fade, and then looks for a transition to take. Play, CrossFade and taken
// transitions all end in Enter, which replaces the layer's state and raises its entry count. Event
// operations can call back into the animator in the middle of a step, so the stepping code
// compares that count and indexes the layers afresh after events have run.
TETHER_COMPONENT(Animator, Component) {
    TETHER_FIELD(_controller);
    TETHER_FIELD(_unscaledTime);
    TETHER_OP_AS("Play", PlayState);
    TETHER_OP_AS("CrossFade", CrossFadeState);
    TETHER_OP(SetBool);
    TETHER_OP(SetTrigger);
    TETHER_OP(ResetTrigger);
    TETHER_OP(SetFloat);
    TETHER_OP(SetInteger);
}

// Only fills gaps: try_emplace leaves a parameter that already has a value, and a layer that
// already plays a state does not get its default one.
void Animator::Awake() {
    // A companion may set a parameter or play a state before this Awake: keep what it did.
    for (const AnimatorParameter& p : _controller.parameters)
        _parameters.try_emplace(p.name, p.defaultValue);
    CheckTransitions();
    // Only ever grows, so playback begun before Awake survives.
    if (_layers.size() < _controller.layers.size()) _layers.resize(_controller.layers.size());
    for (std::size_t i = 0; i < _controller.layers.size(); ++i) {
        const AnimatorLayer& layer = _controller.layers[i];
        if (layer.defaultState.empty() || _layers[i].stateIndex >= 0) continue;
        if (int s = StateIndex(static_cast<int>(i), layer.defaultState); s >= 0)
            Enter(static_cast<int>(i), s, 0.0f);
        else
            Log::Warning("animator on ", gameObject().Path(), ": no default state '",
                         layer.defaultState, "'");
    }
}

void Animator::Update() {
    Advance(_unscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

// FindState returns a pointer into the layer's own states, so subtracting the start of that vector
// gives the index. A bad layer or an unknown name gives -1.
int Animator::StateIndex(int layer, std::string_view stateName) const {
    if (layer < 0 || layer >= static_cast<int>(_controller.layers.size())) return -1;
    const AnimatorLayer& l = _controller.layers[layer];
    const AnimatorState* state = l.FindState(stateName);
    return state ? static_cast<int>(state - l.states.data()) : -1;
}

// Shared first half of Play and CrossFade. The playback records are grown here because either may
// run before Awake has sized them, and Enter indexes them without a check.
int Animator::StateToPlay(int layer, std::string_view stateName) {
    const int index = StateIndex(layer, stateName);
    if (index < 0) {
        Log::Warning("animator on ", gameObject().Path(), ": no state '", stateName, "' on layer ",
                     layer);
        return -1;
    }
    if (_layers.size() < _controller.layers.size()) _layers.resize(_controller.layers.size());
    return index;
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int index = StateToPlay(layer, stateName);
    if (index < 0) return false;
    const AnimatorState& state = _controller.layers[layer].states[index];
    // Normalised time becomes clip seconds: 0.5 of a 2 s clip starts at 1 s.
    Enter(layer, index, normalizedTime * state.clip.Duration());
    return true;
}

bool Animator::CrossFade(std::string_view stateName, float duration, int layer) {
    const int index = StateToPlay(layer, stateName);
    if (index < 0) return false;
    Enter(layer, index, 0.0f, duration);
    return true;
}

// Needs a valid layer and state index and a playback record for the layer; callers check these
// first. What the fade must remember of the old state is saved before the state and binding are
// overwritten further down.
void Animator::Enter(int layer, int stateIndex, float t, float fadeDuration) {
    LayerPlayback& pb = _layers[layer];
    // A fade needs a pose to leave; from an idle layer the new state starts at once.
    if (fadeDuration > 0.0f && pb.stateIndex >= 0) {
        // Cutting into a fade: the blend on show is held as the pose to leave, so nothing
        // jumps to the unblended pose of the state that was fading in.
        pb.fadeFromHeld = pb.fadeDuration > 0.0f ? pb.binding.Capture() : std::vector<float>();
        // Must be read before fadeDuration takes its new value below: until then it still tells
        // whether an earlier fade was running.
        pb.fadeFromIsHeld = pb.fadeDuration > 0.0f;
        // The old binding moves into the fade with its targets in the same order, so the values
        // just captured from it still line up by index.
        pb.fadeFrom = std::move(pb.binding);
        pb.fadeFromTime = pb.time;
        pb.fadeFromSpeed = pb.state.speed;
        pb.fadeFromDuration = pb.state.clip.Duration();
        pb.fadeFromLoop = pb.state.clip.loop;
        pb.fadeElapsed = 0.0f;
        pb.fadeDuration = fadeDuration;
    } else {
        pb.fadeFrom = ClipBinding();
        pb.fadeDuration = 0.0f;
    }
    // Targets are resolved again on every entry: the hierarchy may have changed since.
    pb.stateIndex = stateIndex;
    // Comes after the fade block, which reads the speed, length and looping of the state being
    // left from this same member.
    pb.state = _controller.layers[layer].states[stateIndex];
    pb.binding = ClipBinding(pb.state.clip, gameObject());
    pb.time = t;
    // Starting part way counts as played: entering a 2 s clip at 1 s already satisfies an exit
    // time of 0.5.
    pb.elapsed = t;
    pb.firstStep = true;
    // Changes even when the same state is entered again, which a comparison of state indices would
    // miss. StepClip and FireEvents rely on this to notice an event that restarted its own state.
    ++pb.entered;
    // The pose is applied at once so the frame that starts a state never shows the old one;
    // a crossfade starts from the old pose instead.
    if (pb.fadeDuration <= 0.0f) pb.binding.Sample(t);
}

// Layers run in index order, so where two layers drive the same property the later one writes
// last.
void Animator::Advance(float dt) {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const int layer = static_cast<int>(i);
        if (_layers[i].stateIndex < 0) continue;
        // An event may start another state; the new state then owns the layer from its start.
        if (!StepClip(layer, dt)) continue;
        // Taken only after StepClip: an event operation may play a state and grow the vector,
        // which would leave an earlier reference dangling.
        LayerPlayback& pb = _layers[i];
        if (pb.fadeDuration > 0.0f) {
            StepFade(pb, dt);
            if (pb.fadeFromIsHeld)
                pb.fadeFrom.Hold(pb.fadeFromHeld);
            else
                pb.fadeFrom.Sample(pb.fadeFromTime);
            // The old pose has just been written at full strength and the new one is mixed over
            // it, so the order matters. With a 0.4 s fade, 0.1 s in, the weight is 0.25.
            pb.binding.Sample(pb.time, std::min(1.0f, pb.fadeElapsed / pb.fadeDuration));
            // The sample above was then taken at weight 1, so dropping the old binding causes no
            // jump.
            if (pb.fadeElapsed >= pb.fadeDuration) {
                pb.fadeFrom = ClipBinding();
                pb.fadeDuration = 0.0f;
            }
        } else {
            pb.binding.Sample(pb.time);
        }
        // One transition per layer and frame, so a chain of them plays out frame by frame.
        if (const AnimatorTransition* chosen = ChooseTransition(layer)) {
            const AnimatorTransition transition = *chosen;  // Enter replaces the state it is in
            // Taking a transition consumes the triggers it tests, while bools and numbers keep
            // their values. A trigger consumed by layer 0 is already clear when layer 1 checks its
            // transitions in the same call.
            for (const AnimatorCondition& c : transition.conditions)
                if (const AnimatorParameter* p = _controller.FindParameter(c.parameter);
                    p && p->type == AnimatorParameterType::Trigger)
                    _parameters[c.parameter] = 0.0f;
            // ChooseTransition has already checked that the destination exists, so the index is
            // valid here.
            Enter(layer, StateIndex(layer, transition.destination), 0.0f, transition.duration);
        }
    }
}

bool Animator::StepClip(int layer, float dt) {
    LayerPlayback& pb = _layers[layer];
    const int entered = pb.entered;
    const float duration = pb.state.clip.Duration();
    const bool loop = pb.state.clip.loop;
    const float from = pb.time;
    float advance = dt * pb.state.speed;
    if (!std::isfinite(advance)) advance = 0.0f;  // a speed past what a float holds stands still
    float to = from + advance;
    const bool first = pb.firstStep;
    pb.firstStep = false;
    bool same = true;
    if (loop && duration > 0.0f && advance < 0.0f) {
        // Played backwards a loop wraps from its start to its end; events fire going forward.
        to = std::fmod(to, duration);
        if (to < 0.0f) to += duration;
    } else if (loop && duration > 0.0f) {
        // Events of the laps crossed this frame fire, in order, for a few laps at most: a
        // tiny clip or a huge speed crosses more laps than a frame can call events for.
        same = FireEvents(layer, entered, from, std::min(to, duration), first);
        const float laps = std::floor(to / duration);
        const float rest = std::fmod(to, duration);
        const float lapsWithEvents = std::min(laps, kLapsWithEvents);
        for (float lap = 1.0f; same && lap <= lapsWithEvents; ++lap)
            same = FireEvents(layer, entered, 0.0f, lap < lapsWithEvents ? duration : rest, true);
        to = rest;
    } else {
        to = std::clamp(to, 0.0f, duration);
        if (to > from || first) same = FireEvents(layer, entered, from, to, first);
    }
    if (!same) return false;
    _layers[layer].time = to;
    _layers[layer].elapsed += advance;
    return true;
}

void Animator::StepFade(LayerPlayback& pb, float dt) {
    pb.fadeElapsed += dt;
    if (const float advance = dt * pb.fadeFromSpeed; std::isfinite(advance))
        pb.fadeFromTime += advance;
    if (pb.fadeFromLoop && pb.fadeFromDuration > 0.0f)
        pb.fadeFromTime = std::fmod(pb.fadeFromTime, pb.fadeFromDuration);
    else
        pb.fadeFromTime = std::clamp(pb.fadeFromTime, 0.0f, pb.fadeFromDuration);
}

// A parameter without a stored value fails every mode, IfNot included.
bool Animator::Holds(const AnimatorCondition& c) const {
    auto it = _parameters.find(c.parameter);
    if (it == _parameters.end()) return false;
    const float v = it->second;
    const AnimatorParameter* p = _controller.FindParameter(c.parameter);
    const bool integer = p && p->type == AnimatorParameterType::Int;
    switch (c.mode) {
        case ConditionMode::If:
            return v != 0.0f;
        case ConditionMode::IfNot:
            return v == 0.0f;
        case ConditionMode::Greater:
            return v > c.threshold;
        case ConditionMode::Less:
            return v < c.threshold;
        case ConditionMode::Equals:
            // Ints are stored as floats, so both sides are rounded first: a threshold of 2.6
            // equals an int of 3. Float parameters must match exactly.
            return integer ? std::lround(v) == std::lround(c.threshold) : v == c.threshold;
        case ConditionMode::NotEqual:
            return integer ? std::lround(v) != std::lround(c.threshold) : v != c.threshold;
    }
    return false;
}

// Any-state transitions come first, then the state's own; within each list the first that is ready
// wins. The returned pointer refers to the controller or to the playing state's copy, so it must
// not be used after Enter.
const AnimatorTransition* Animator::ChooseTransition(int layer) const {
    const LayerPlayback& pb = _layers[layer];
    const float duration = pb.state.clip.Duration();
    // An empty clip has played all of itself the moment it starts.
    const float played = duration > 0.0f ? pb.elapsed / duration : 1.0f;
    const auto ready = [&](const AnimatorTransition& t) {
        if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
        // Uses the unwrapped elapsed time: 1.5 s of a 2 s clip is 0.75, too early for an exit time
        // of 1.
        if (t.hasExitTime && played < t.exitTime) return false;
        if (StateIndex(layer, t.destination) < 0) return false;
        for (const AnimatorCondition& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    };
    if (layer >= static_cast<int>(_controller.layers.size())) return nullptr;  // layer removed
    for (const AnimatorTransition& t : _controller.layers[layer].anyStateTransitions) {
        // Without this, a condition that stays true would restart the destination state every
        // frame.
        if (!t.canTransitionToSelf && t.destination == pb.state.name) continue;
        if (ready(t)) return &t;
    }
    for (const AnimatorTransition& t : pb.state.transitions)
        if (ready(t)) return &t;
    return nullptr;
}

// Only logs; nothing is changed or disabled. Awake calls it once, so transitions edited later are
// not checked here.
void Animator::CheckTransitions() const {
    const auto check = [&](const AnimatorTransition& t, int layer, std::string_view from) {
        const auto warn = [&](auto&&... what) {
            Log::Warning("animator on ", gameObject().Path(), ": transition from ", from, " to '",
                         t.destination, "': ", what...);
        };
        if (StateIndex(layer, t.destination) < 0) warn("no such state");
        if (t.conditions.empty() && !t.hasExitTime) warn("needs a condition or an exit time");
        for (const AnimatorCondition& c : t.conditions) {
            const AnimatorParameter* p = _controller.FindParameter(c.parameter);
            if (!p) {
                warn("no parameter '", c.parameter, "'");
                continue;
            }
            const bool flag =
                p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
            const bool flagMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
            // Warns for a float tested with If or a bool tested with Greater, for example. Holds
            // still evaluates such a condition on the stored number.
            if (flag != flagMode) warn("parameter '", c.parameter, "' cannot be tested that way");
        }
    };
    for (std::size_t i = 0; i < _controller.layers.size(); ++i) {
        const AnimatorLayer& layer = _controller.layers[i];
        for (const AnimatorTransition& t : layer.anyStateTransitions)
            check(t, static_cast<int>(i), "any state");
        for (const AnimatorState& s : layer.states)
            for (const AnimatorTransition& t : s.transitions)
                check(t, static_cast<int>(i), "'" + s.name + "'");
    }
}

// Runs the events in stored order, without sorting them by time, and stops as soon as one has
// caused a new entry on this layer.
bool Animator::FireEvents(int layer, int entered, float from, float to, bool inclusiveStart) {
    // Copies: the operations called may play a state or add components.
    const std::vector<ClipEvent> events = _layers[layer].state.clip.events;
    for (const ClipEvent& e : events) {
        // The start is normally left out so that adjoining frames do not fire an event twice: one
        // at 1.0 fires in the step from 0.9 to 1.0 and not in the one from 1.0 to 1.1.
        bool inside = (inclusiveStart ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        // References are gathered before any call, because an operation may change the component
        // list while it would be iterated.
        std::vector<Ref<Component>> targets;
        for (auto& c : gameObject().components()) targets.emplace_back(c.get());
        bool called = false;
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            if (!c) continue;
            const ComponentType* type = TypeRegistry::Instance().Find(typeid(*c));
            const OpInfo* op = type ? type->FindOp(e.function) : nullptr;
            // Every component with a matching operation is called, not just the first. Operations
            // with parameters are passed over, as an event has no arguments to give.
            if (op && op->params.empty()) {
                op->invoke(*c, nullptr);
                called = true;
            }
        }
        // Once per name: a looping clip would repeat the warning every lap.
        if (!called && _warnedEvents.insert(e.function).second)
            Log::Warning("animator on ", gameObject().Path(), ": no operation '", e.function,
                         "' for the clip event");
        // Checked after each event, so the remaining events of a state that was left do not fire.
        if (_layers[layer].entered != entered) return false;
    }
    return true;
}

// Bounds check behind the public queries. Before any state is played or Awake runs there are no
// records, and the queries return their idle values.
const Animator::LayerPlayback* Animator::Layer(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return nullptr;
    return &_layers[layer];
}

std::string Animator::CurrentStateName(int layer) const {
    const LayerPlayback* pb = Layer(layer);
    return pb && pb->stateIndex >= 0 ? pb->state.name : std::string();
}

float Animator::CurrentStateTime(int layer) const {
    const LayerPlayback* pb = Layer(layer);
    return pb ? pb->time : 0.0f;
}

// Based on the wrapped time, so a looping clip falls back to 0 each lap, unlike the elapsed time
// used for exit times.
float Animator::NormalizedTime(int layer) const {
    const LayerPlayback* pb = Layer(layer);
    if (!pb || pb->stateIndex < 0) return 0.0f;
    float d = pb->state.clip.Duration();
    return d > 0.0f ? pb->time / d : 0.0f;
}

int Animator::StatesEntered(int layer) const {
    const LayerPlayback* pb = Layer(layer);
    return pb ? pb->entered : 0;
}

bool Animator::IsInTransition(int layer) const {
    const LayerPlayback* pb = Layer(layer);
    return pb && pb->fadeDuration > 0.0f;
}

// A mismatched type is reported but the value is still returned. Reading a trigger as a bool is
// accepted because IsTriggerSet goes through GetBool. A name without a value reads as 0.
float Animator::Parameter(std::string_view name, AnimatorParameterType expected) const {
    const AnimatorParameter* p = _controller.FindParameter(name);
    if (p && p->type != expected &&
        !(expected == AnimatorParameterType::Bool && p->type == AnimatorParameterType::Trigger))
        Log::Warning("animator: parameter '", name, "' read as the wrong type");
    auto it = _parameters.find(name);
    return it == _parameters.end() ? 0.0f : it->second;
}

// The type must match exactly, so SetBool on a trigger is refused and the old value stays.
// Transitions see a new value when Advance next checks them.
void Animator::SetParameter(const std::string& name, AnimatorParameterType type, float value) {
    const AnimatorParameter* p = _controller.FindParameter(name);
    if (!p) {
        // Unknown names are kept anyway: code may set a parameter before the controller that
        // uses it is authored. One warning per name names the gap without flooding the log.
        if (_warnedParameters.insert(name).second)
            Log::Warning("animator on ", gameObject().Path(), ": no parameter '", name, "'");
    } else if (p->type != type) {
        Log::Warning("animator on ", gameObject().Path(), ": parameter '", name,
                     "' set as the wrong type");
        return;
    }
    _parameters[name] = value;
}

void Animator::SetBool(const std::string& name, bool value) {
    SetParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return Parameter(name, AnimatorParameterType::Bool) != 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    SetParameter(name, AnimatorParameterType::Trigger, 1.0f);
}
void Animator::ResetTrigger(const std::string& name) {
    SetParameter(name, AnimatorParameterType::Trigger, 0.0f);
}
void Animator::SetFloat(const std::string& name, float value) {
    SetParameter(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Parameter(name, AnimatorParameterType::Float);
}
void Animator::SetInteger(const std::string& name, int value) {
    // A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
    SetParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    // Rounds to the nearest whole number, as Holds does for ints: a default of 2.6 reads as 3.
    return static_cast<int>(std::lround(Parameter(name, AnimatorParameterType::Int)));
}

}  // namespace tether
