// Pointer-down and pointer-up entries on a screen-layer object, each a WiredEvent that level
// data or code fills. Code may remove the component and add a fresh one to replace them.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace tether {

enum class PointerEventKind { PointerDown = 0, PointerUp = 1, PointerClick = 2 };
TETHER_ENUM(PointerEventKind, {"PointerDown", 0}, {"PointerUp", 1}, {"PointerClick", 2})

struct PointerEntry {
    PointerEventKind kind = PointerEventKind::PointerDown;
    WiredEvent<> callback;
    TETHER_BINDING(PointerEntry);
};

class PointerEvents : public Component, public PointerHandler {
public:
    /// Appends an entry of `kind` and returns its event for listeners; entries run in order.
    WiredEvent<>& AddEntry(PointerEventKind kind);
    /// Appends an entry calling `callback` (owned by this component).
    void AddEntry(PointerEventKind kind, std::function<void()> callback);
    const std::vector<PointerEntry>& entries() const { return _entries; }
    void ClearEntries() { _entries.clear(); }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

    TETHER_BINDING(PointerEvents);

private:
    void Raise(PointerEventKind kind);

    std::vector<PointerEntry> _entries;
};

}  // namespace tether
