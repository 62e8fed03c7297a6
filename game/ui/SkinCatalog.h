// The character skins on offer and which one is worn. The choice is kept in the "Skin"
// preference (an index into the list); a missing, out-of-range or still locked index wears
// the first skin. Skins unlock as the coin total grows; coins are never spent on them.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "game/ui/SkinInfo.h"

#include <vector>

namespace tether::game {

class SkinCatalog : public Component, public SingleInstance<SkinCatalog> {
public:
    static constexpr const char* SkinKey = "Skin";

    /// The skin worn: the stored index when it names an unlocked skin, otherwise 0.
    int SelectedIndex() const;
    const SkinInfo* SelectedSkin() const;
    /// Stores `index` when it names an unlocked skin and tells the wearers; false otherwise.
    bool Select(int index);
    /// The coin total has reached the skin's price.
    bool IsUnlocked(int index) const;
    int Count() const { return static_cast<int>(_skins.size()); }
    const SkinInfo* Skin(int index) const;
    /// The coin total the unlocks are measured against.
    int Coins() const;

    /// Raised after a new skin is chosen.
    Event<> OnSkinChanged;

    TETHER_BINDING(SkinCatalog);

    std::vector<SkinInfo> _skins;

protected:
    void Awake() override { SetInstance(); }
};

}  // namespace tether::game
