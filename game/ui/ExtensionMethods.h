// Press reactions for any button: a scale pulse, a light haptic and callbacks, attached as
// fresh pointer entries on the button's object (any earlier entries there are replaced).
#pragma once

#include <functional>

namespace tether {
class Button;
class GameObject;
}  // namespace tether

namespace tether::game {

class SelectionButton;

namespace ExtensionMethods {

/// A press pulse: down shrinks the button by `pulseAmplitude` of its scale over half of
/// `pulseDuration` (with a light haptic when asked, then `onPointerDown`), up grows it back.
void ApplyBasicAttributes(Button& button, bool playHaptic, float pulseAmplitude,
                          float pulseDuration, std::function<void()> onPointerDown = {});

/// The same set-up for a selection button: down shrinks it by `pressDownscale`, plays the
/// haptic only while the button is selectable, then calls `push`; up calls `release`.
void ApplySelectionAttributes(SelectionButton& button, std::function<void()> push,
                              std::function<void()> release, bool playHaptic,
                              float pressDownscale, float pulseDuration);

/// Plays a light haptic straight through the haptics service: the game's haptics switch does
/// not silence press feedback.
void PlayLightHaptic(GameObject& from);

}  // namespace ExtensionMethods
}  // namespace tether::game
