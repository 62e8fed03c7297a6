/*
 * Holds a list of entries and, on a pointer down, up or click, invokes in list order the callbacks
 * whose kind matches.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/core/Reflect.h"

namespace tether {

TETHER_BIND(PointerEntry) {
    TETHER_FIELD(kind);
    TETHER_FIELD(callback);
}

TETHER_COMPONENT(PointerEvents, Component) {
    TETHER_FIELD(_entries);
}

// The reference points into the vector, so it holds only until entries are next added or cleared.
WiredEvent<>& PointerEvents::AddEntry(PointerEventKind kind) {
    _entries.push_back({kind, {}});
    return _entries.back().callback;
}

void PointerEvents::AddEntry(PointerEventKind kind, std::function<void()> callback) {
    AddEntry(kind).AddListener(this, std::move(callback));
}

void PointerEvents::Raise(PointerEventKind kind) {
    // A listener may add entries or replace this component; run on a copy.
    auto entries = _entries;
    // Only locals are read from here on, and an entry added by a callback first runs at the next
    // event.
    for (const auto& e : entries)
        if (e.kind == kind) e.callback.Invoke();
}

void PointerEvents::OnPointerDown(const PointerEventData&) {
    Raise(PointerEventKind::PointerDown);
}
void PointerEvents::OnPointerUp(const PointerEventData&) {
    Raise(PointerEventKind::PointerUp);
}
void PointerEvents::OnPointerClick(const PointerEventData&) {
    Raise(PointerEventKind::PointerClick);
}

}  // namespace tether
