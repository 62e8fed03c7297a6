#include "tests/engine/data/TestComponents.h"

#include "engine/core/GameObject.h"

namespace tether::datatest {

TETHER_REGISTER_COMPONENT(Target, Component)
TETHER_REGISTER_COMPONENT(Probe, Component)
TETHER_REGISTER_COMPONENT(LoudTarget, Target)

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Range::Reflect(TypeBuilder<Range>& t) {
    t.Field("_min", &Range::_min).Field("_max", &Range::_max);
}

void Target::Reflect(TypeBuilder<Target>& t) {
    t.Field("_speed", &Target::_speed)
        .Field("_count", &Target::_count)
        .Field("_flag", &Target::_flag)
        .Field("_label", &Target::_label)
        .Field("_offset", &Target::_offset)
        .Field("_turn", &Target::_turn)
        .Field("_tint", &Target::_tint)
        .Field("_mask", &Target::_mask)
        .Field("_curve", &Target::_curve)
        .Field("_spawn", &Target::_spawn)
        .Field("_picture", &Target::_picture)
        .Field("_mode", &Target::_mode)
        .Field("_other", &Target::_other)
        .Field("_peer", &Target::_peer)
        .Field("_probeRef", &Target::_probeRef)
        .Field("_anchor", &Target::_anchor)
        .Field("_probe", &Target::_probe)
        .Field("_weights", &Target::_weights)
        .Field("_peers", &Target::_peers)
        .Field("_range", &Target::_range)
        .Field("_onPing", &Target::_onPing)
        .Field("_onValue", &Target::_onValue)
        .Field("_onGo", &Target::_onGo)
        .Op("Ping", &Target::Ping)
        .Op("SetValue", &Target::SetValue)
        .Op("Hit", &Target::Hit)
        .Op("SetMode", &Target::SetMode)
        .Op("Pair", &Target::Pair);
}

void Probe::Reflect(TypeBuilder<tether::datatest::Probe>& t) {
    t.Field("_value", &Probe::_value);
}

void LoudTarget::Reflect(TypeBuilder<LoudTarget>& t) {
    t.Op("Shout", &LoudTarget::Shout);
}

void Target::Ping() {
    Calls().push_back(gameObject().name() + ".Ping()");
}
void Target::SetValue(float v) {
    _speed = v;
    Calls().push_back(gameObject().name() + ".SetValue(" + std::to_string(v) + ")");
}
void Target::Hit(GameObject* other) {
    Calls().push_back(gameObject().name() + ".Hit(" + (other ? other->name() : "null") + ")");
}
void Target::SetMode(Mode m) {
    _mode = m;
    Calls().push_back(gameObject().name() + ".SetMode(" + std::to_string(static_cast<int>(m)) +
                      ")");
}
void Target::Pair(int a, const std::string& b) {
    Calls().push_back(gameObject().name() + ".Pair(" + std::to_string(a) + "," + b + ")");
}

}  // namespace tether::datatest
