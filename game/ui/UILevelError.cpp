// The refused-level screen's show.
#include "game/ui/UILevelError.h"

#include "engine/core/Reflect.h"

namespace tether::game {
namespace {
// Labels do not wrap by themselves: break long lines at spaces (or anywhere, for long paths).
std::string Wrap(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            out += c;
            column = 0;
            continue;
        }
        if (column >= width) {
            // At width 5, "ab cdef" reaches "ab cd" before the 'e'; the space becomes the break
            // and column restarts at 2, the length of "cd" already carried down.
            std::size_t space = out.rfind(' ');
            std::size_t lineStart = out.rfind('\n');
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            // A space from an earlier line, or one opening this line, does not count: breaking
            // there would not shorten the line usefully.
            if (space != std::string::npos && space >= lineStart && space > lineStart) {
                out[space] = '\n';
                column = out.size() - space - 1;
            } else {
                out += '\n';
                column = 0;
            }
        }
        out += c;
        ++column;
    }
    return out;
}
}  // namespace

TETHER_COMPONENT(UILevelError, UIElement) {
    TETHER_FIELD(_messageText);
}

void UILevelError::ShowError(const std::string& message) {
    _message = message;
    // The message is kept unwrapped in _message; only the label gets the added breaks.
    if (Text* text = _messageText.Get()) text->SetText(Wrap(message, 46));
    UIElement::Show();
}

}  // namespace tether::game
