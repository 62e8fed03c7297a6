#include "engine/ui/PointerEvents.h"

namespace tether {

TETHER_REGISTER_COMPONENT(PointerEvents, Component)

void PointerEntry::Reflect(TypeBuilder<PointerEntry>& t) {
    t.Field("kind", &PointerEntry::kind).Field("callback", &PointerEntry::callback);
}

void PointerEvents::Reflect(TypeBuilder<PointerEvents>& t) {
    t.Field("_entries", &PointerEvents::_entries);
}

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
