/*
 * Lists the fields and operations of the test components under the names that level text uses, and
 * defines the operations of Target. A field or operation left out of these lists is unknown to the
 * loader even though the class has it. Each operation appends a line to one shared list, so a test
 * can read back which calls arrived, in what order and with what arguments.
 */
#include "tests/engine/data/TestComponents.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether::datatest {

TETHER_REGISTER_COMPONENT(Probe, Component)
std::vector<std::string>& Calls() {
    // Created on first use and shared by the whole process, so entries stay until a caller clears
    // them.
    static std::vector<std::string> calls;
    return calls;
}

TETHER_BIND(Range) {
    TETHER_FIELD(_min);
    TETHER_FIELD(_max);
}

TETHER_COMPONENT(Target, Component) {
    TETHER_FIELD(_speed);
    TETHER_FIELD(_count);
    TETHER_FIELD(_flag);
    TETHER_FIELD(_label);
    TETHER_FIELD(_offset);
    TETHER_FIELD(_turn);
    TETHER_FIELD(_tint);
    TETHER_FIELD(_mask);
    TETHER_FIELD(_curve);
    TETHER_FIELD(_spawn);
    TETHER_FIELD(_picture);
    TETHER_FIELD(_mode);
    TETHER_FIELD(_other);
    TETHER_FIELD(_peer);
    TETHER_FIELD(_probeRef);
    TETHER_FIELD(_anchor);
    TETHER_FIELD(_probe);
    TETHER_FIELD(_weights);
    TETHER_FIELD(_peers);
    TETHER_FIELD(_range);
    TETHER_FIELD(_onPing);
    TETHER_FIELD(_onValue);
    TETHER_FIELD(_onGo);
    TETHER_OP(Ping);
    TETHER_OP(SetValue);
    TETHER_OP(Hit);
    TETHER_OP(SetMode);
    TETHER_OP(Pair);
}

TETHER_BIND(Probe) {
    TETHER_FIELD(_value);
}

TETHER_COMPONENT(LoudTarget, Target) {
    TETHER_OP(Shout);
}

void Target::Ping() {
    Calls().push_back(gameObject().name() + ".Ping()");
}
void Target::SetValue(float v) {
    _speed = v;
    // std::to_string writes six decimals, so 2 is recorded as "2.000000".
    Calls().push_back(gameObject().name() + ".SetValue(" + std::to_string(v) + ")");
}
void Target::Hit(GameObject* other) {
    Calls().push_back(gameObject().name() + ".Hit(" + (other ? other->name() : "null") + ")");
}
void Target::SetMode(Mode m) {
    _mode = m;
    // The mode is recorded by number: Chase gives "1".
    Calls().push_back(gameObject().name() + ".SetMode(" + std::to_string(static_cast<int>(m)) +
                      ")");
}
void Target::Pair(int a, const std::string& b) {
    Calls().push_back(gameObject().name() + ".Pair(" + std::to_string(a) + "," + b + ")");
}

}  // namespace tether::datatest
