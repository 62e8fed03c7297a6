// State playback per layer, clip events and parameters.
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace tether {

TETHER_REGISTER_COMPONENT(Animator, Component)

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("_controller", &Animator::_controller)
        .Field("_unscaledTime", &Animator::_unscaledTime)
        .Op("Play", &Animator::PlayState)
        .Op("SetBool", &Animator::SetBool)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("SetFloat", &Animator::SetFloat)
        .Op("SetInteger", &Animator::SetInteger);
}

void Animator::Awake() {
    for (const AnimatorParameter& p : _controller.parameters) _parameters[p.name] = p.defaultValue;
    _layers.resize(_controller.layers.size());
    for (std::size_t i = 0; i < _controller.layers.size(); ++i) {
        const AnimatorLayer& layer = _controller.layers[i];
        if (layer.defaultState.empty()) continue;
        if (const AnimatorState* s = layer.FindState(layer.defaultState))
            Enter(static_cast<int>(i), static_cast<int>(s - layer.states.data()), 0.0f);
        else
            Log::Warning("animator on ", gameObject().Path(), ": no default state '",
                         layer.defaultState, "'");
    }
}

void Animator::Update() {
    Advance(_unscaledTime ? time().unscaledDeltaTime : time().deltaTime);
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const AnimatorState* state = nullptr;
    if (layer >= 0 && layer < static_cast<int>(_controller.layers.size()))
        state = _controller.layers[layer].FindState(stateName);
    if (!state) {
        Log::Warning("animator on ", gameObject().Path(), ": no state '", stateName, "' on layer ",
                     layer);
        return false;
    }
    if (_layers.size() < _controller.layers.size()) _layers.resize(_controller.layers.size());
    const auto& states = _controller.layers[layer].states;
    Enter(layer, static_cast<int>(state - states.data()), normalizedTime * state->clip.Duration());
    return true;
}

void Animator::Enter(int layer, int stateIndex, float t) {
    LayerPlayback& pb = _layers[layer];
    // Targets are resolved again on every entry: the hierarchy may have changed since.
    pb.stateIndex = stateIndex;
    pb.state = _controller.layers[layer].states[stateIndex];
    pb.binding = ClipBinding(pb.state.clip, gameObject());
    pb.time = t;
    pb.firstStep = true;
    ++pb.entered;
    // The pose is applied at once so the frame that starts a state never shows the old one.
    pb.binding.Sample(t);
}

void Animator::Advance(float dt) {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].stateIndex < 0) continue;
        const int layer = static_cast<int>(i);
        const int entered = _layers[i].entered;
        const float duration = _layers[i].state.clip.Duration();
        const bool loop = _layers[i].state.clip.loop;
        const float from = _layers[i].time;
        float to = from + dt * _layers[i].state.speed;
        const bool first = _layers[i].firstStep;
        _layers[i].firstStep = false;
        // An event may start another state; the new state then owns the layer from its start.
        bool same = true;
        if (loop && duration > 0.0f) {
            // Events of every lap crossed this frame fire, in order.
            same = FireEvents(layer, entered, from, std::min(to, duration), first);
            while (same && to >= duration) {
                to -= duration;
                same = FireEvents(layer, entered, 0.0f, std::min(to, duration), true);
            }
        } else {
            to = std::min(to, duration);
            if (to > from || first) same = FireEvents(layer, entered, from, to, first);
        }
        if (!same) continue;
        _layers[i].time = to;
        _layers[i].binding.Sample(to);
    }
}

bool Animator::FireEvents(int layer, int entered, float from, float to, bool inclusiveStart) {
    // Copies: the operations called may play a state or add components.
    const std::vector<ClipEvent> events = _layers[layer].state.clip.events;
    for (const ClipEvent& e : events) {
        bool inside = (inclusiveStart ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        std::vector<Ref<Component>> targets;
        for (auto& c : gameObject().components()) targets.emplace_back(c.get());
        bool called = false;
        for (const Ref<Component>& ref : targets) {
            Component* c = ref.Get();
            if (!c) continue;
            const ComponentType* type = TypeRegistry::Instance().Find(typeid(*c));
            const OpInfo* op = type ? type->FindOp(e.function) : nullptr;
            if (op && op->params.empty()) {
                op->invoke(*c, nullptr);
                called = true;
            }
        }
        if (!called)
            Log::Warning("animator on ", gameObject().Path(), ": no operation '", e.function,
                         "' for the clip event");
        if (_layers[layer].entered != entered) return false;
    }
    return true;
}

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

float Animator::Parameter(std::string_view name, AnimatorParameterType expected) const {
    const AnimatorParameter* p = _controller.FindParameter(name);
    if (p && p->type != expected &&
        !(expected == AnimatorParameterType::Bool && p->type == AnimatorParameterType::Trigger))
        Log::Warning("animator: parameter '", name, "' read as the wrong type");
    auto it = _parameters.find(name);
    return it == _parameters.end() ? 0.0f : it->second;
}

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
    SetParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(std::lround(Parameter(name, AnimatorParameterType::Int)));
}

}  // namespace tether
