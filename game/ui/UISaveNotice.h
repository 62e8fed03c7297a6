// A short notice over every screen when progress cannot be saved ("Progress can't be saved:
// No space left on device"). It shows once per game session, for a few seconds; the game
// plays on with its progress in memory and tries the save again at every change.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace tether::game {

class UISaveNotice : public Component {
public:
    /// The notice as shown, or empty before any save failed.
    const std::string& notice() const { return _notice; }
    /// The notice is on screen now.
    bool Showing() const;

    TETHER_BINDING(UISaveNotice);

    /// The panel shown and hidden (a child, so this component keeps running while it hides).
    Ref<GameObject> _panel;
    Ref<Text> _messageText;
    /// Seconds the notice stays up.
    float _showFor = 5.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _notice;
    float _left = 0.0f;
};

}  // namespace tether::game
