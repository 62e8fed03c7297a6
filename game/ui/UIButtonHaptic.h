// The haptics switch: shows its "on" picture while haptics are enabled and buzzes lightly
// whenever it is shown or turned on.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class UIButtonHaptic : public Component {
public:
    /// Flips the stored switch, then refreshes.
    void OnClickBtn();

    TETHER_BINDING(UIButtonHaptic);

    /// The picture shown while haptics are on.
    Ref<GameObject> _hapticOnImage;

protected:
    void Start() override;

private:
    void Refresh();
};

}  // namespace tether::game
