// Component types that exist only for the level-data tests: one field of every kind, a few
// operations that record their calls, an interface and a subclass.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <string>
#include <vector>

namespace tether::datatest {

enum class Mode { Idle = 0, Chase = 1, Flee = 2 };
TETHER_ENUM(Mode, {"Idle", 0}, {"Chase", 1}, {"Flee", 2})

struct Range {
    float _min = 0.0f;
    float _max = 1.0f;
    TETHER_BINDING(Range);
};

class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Read() const = 0;
};

class Probe : public Component, public IProbe {
public:
    int Read() const override { return _value; }
    TETHER_BINDING(Probe);
    int _value = 7;
};

/// Every call of a recording operation, as "Target.Op(args)".
std::vector<std::string>& Calls();

class Target : public Component {
public:
    TETHER_BINDING(Target);
    void Ping();
    void SetValue(float v);
    void Hit(GameObject* other);
    void SetMode(Mode m);
    void Pair(int a, const std::string& b);
    void Awake() override { _peerAtAwake = _peer.Get() != nullptr; }

    bool _peerAtAwake = false;

    float _speed = 1.0f;
    int _count = 0;
    bool _flag = false;
    std::string _label;
    Vec3 _offset{0.0f};
    Quat _turn{1, 0, 0, 0};
    Color _tint;
    LayerMask _mask;
    AnimationCurve _curve;
    TemplateRef _spawn;
    AssetRef _picture;
    Mode _mode = Mode::Idle;
    Ref<GameObject> _other;
    Ref<Component> _peer;
    Ref<Probe> _probeRef;
    Ref<Transform> _anchor;
    IRef<IProbe> _probe;
    std::vector<float> _weights;
    std::vector<Ref<Component>> _peers;
    Range _range;
    WiredEvent<> _onPing;
    WiredEvent<float> _onValue;
    GoEvent _onGo;
};

/// A subclass: inherits Target's fields and operations.
class LoudTarget : public Target {
public:
    TETHER_BINDING(LoudTarget);
    void Shout() { Calls().push_back(gameObject().name() + ".Shout()"); }
};

}  // namespace tether::datatest
