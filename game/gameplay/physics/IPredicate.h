// A side-effect-free condition on the game's state, asked at the moment of a contact.
#pragma once

namespace tether::game {

class IPredicate {
public:
    virtual ~IPredicate() = default;
    /// True when the condition holds now; never changes anything.
    virtual bool Test() const = 0;
};

}  // namespace tether::game
