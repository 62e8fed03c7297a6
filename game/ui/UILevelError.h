// The screen shown when a level cannot be built from its file: it names the file, line and
// column and offers the way on (try the file again, or go on to the next level).
#pragma once

#include "engine/core/Binding.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElement.h"

#include <string>

namespace tether::game {

class UILevelError : public UIElement {
public:
    /// Sets the message ("file:line:column: what was expected") and activates the screen.
    void ShowError(const std::string& message);
    /// The message last shown.
    const std::string& message() const { return _message; }

    TETHER_BINDING(UILevelError);

    Ref<Text> _messageText;

private:
    std::string _message;
};

}  // namespace tether::game
