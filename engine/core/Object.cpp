// The handle table behind Ref<T>.
#include "engine/core/Object.h"

#include <vector>

namespace tether {
namespace {
// Maps a slot number and generation to a live object, which is how a weak handle finds its target.
// Construction takes a freed slot or appends one. Destruction clears the pointer, raises the
// generation and frees the slot, so older handles no longer match when the slot is reused.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        _slot = free.back();
        free.pop_back();
    } else {
        _slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[_slot].object = this;
    _generation = slots[_slot].generation;
}

Object::~Object() {
    auto& s = Slots()[_slot];
    s.object = nullptr;
    // Generation 0 marks an unset Ref, so a wrapped counter restarts at 1.
    if (++s.generation == 0) s.generation = 1;
    FreeSlots().push_back(_slot);
}

std::uint64_t detail::NextSubscriptionId() {
    static std::uint64_t next = 0;
    return ++next;
}

Object* detail::ResolveHandle(std::uint32_t slot, std::uint32_t generation) {
    auto& slots = Slots();
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace tether
