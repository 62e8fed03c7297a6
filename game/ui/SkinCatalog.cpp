/*
 * Works out which skin is worn from the stored index and the coin total, checking the unlock on
 * each read. Nothing is cached, so a change in either shows at the next call.
 */
#include "game/ui/SkinCatalog.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "game/core/GameManager.h"

namespace tether::game {

TETHER_BIND(SkinInfo) {
    TETHER_FIELD(_name);
    TETHER_FIELD(_bodyColor);
    TETHER_FIELD(_eyeColor);
    TETHER_FIELD(_hat);
    TETHER_FIELD(_hatColor);
    TETHER_FIELD(_price);
}

TETHER_COMPONENT(SkinCatalog, Component) {
    TETHER_FIELD(_skins);
    TETHER_OP(Select);
}

int SkinCatalog::Coins() const {
    // The running GameManager's total comes first; the stored preference serves when there is no
    // manager.
    if (const GameManager* gm = GameManager::Instance()) return gm->Coins();
    const Prefs* prefs = engine().GetService<Prefs>();
    return prefs ? prefs->GetInt("Coins", 0) : 0;
}

const SkinInfo* SkinCatalog::Skin(int index) const {
    return index >= 0 && index < Count() ? &_skins[static_cast<std::size_t>(index)] : nullptr;
}

bool SkinCatalog::IsUnlocked(int index) const {
    const SkinInfo* skin = Skin(index);
    // The first skin ignores its price, which keeps the fallback in SelectedIndex wearable.
    return skin && (index == 0 || Coins() >= skin->_price);
}

int SkinCatalog::SelectedIndex() const {
    const Prefs* prefs = engine().GetService<Prefs>();
    const int stored = prefs ? prefs->GetInt(SkinKey, 0) : 0;
    // Falling back leaves the stored index untouched.
    return IsUnlocked(stored) ? stored : 0;
}

const SkinInfo* SkinCatalog::SelectedSkin() const { return Skin(SelectedIndex()); }

bool SkinCatalog::Select(int index) {
    if (!IsUnlocked(index)) return false;
    if (Prefs* prefs = engine().GetService<Prefs>()) prefs->SetInt(SkinKey, index);
    // Raised after the store, so a handler calling SelectedIndex reads the new choice.
    OnSkinChanged.Raise();
    return true;
}

}  // namespace tether::game
