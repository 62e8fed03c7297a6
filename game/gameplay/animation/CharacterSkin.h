// Dresses the character in the skin the catalog says is worn: colours its body parts and
// eyes and puts the skin's small hat on its head; it changes clothes when the choice changes.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/SkinCatalog.h"

#include <vector>

namespace tether::game {

class CharacterSkin : public Component {
public:
    /// Puts `skin` on now.
    void Wear(const SkinInfo& skin);

    TETHER_BINDING(CharacterSkin);

    std::vector<Ref<MeshRenderer>> _bodyParts;
    std::vector<Ref<MeshRenderer>> _eyes;
    /// Where the hat sits (the head).
    Ref<Transform> _hatAnchor;

protected:
    void Start() override;

private:
    void WearSelected();

    Ref<SkinCatalog> _catalog;
    Ref<GameObject> _hatObject;
};

}  // namespace tether::game
