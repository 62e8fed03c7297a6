/*
 * Wires press reactions onto buttons. Each set-up first swaps the object's pointer entries for an
 * empty set, then adds one entry for pointer up and one for pointer down, so setting up a button
 * twice does not double its reactions. The resting scale is read once at set-up and captured by
 * the entries, which hold weak handles to the button rather than pointers.
 */
#include "game/ui/ExtensionMethods.h"

#include "engine/animation/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "game/core/HapticKind.h"
#include "game/ui/SelectionButton.h"

namespace tether::game::ExtensionMethods {

namespace {
// Removes the object's pointer entries and gives it a fresh, empty set.
PointerEvents& FreshPointerEvents(GameObject& object) {
    // The components are gathered into a list first, so destroying them does not disturb the
    // search.
    std::vector<PointerEvents*> old;
    object.GetComponents(old);
    for (PointerEvents* p : old) {
        p->ClearEntries();  // gone at once, though the component itself goes at the frame's end
        object.scene().Destroy(*p);
    }
    return object.AddComponent<PointerEvents>();
}
}  // namespace

void PlayLightHaptic(GameObject& from) {
    Haptics* haptics = from.scene().engine().GetService<Haptics>();
    auto pattern = ToHapticPattern(HapticKind::LightImpact);
    // Without a haptics service, or without a pattern for this kind, the press is simply silent.
    if (haptics && pattern) haptics->Play(*pattern);
}

void ApplyBasicAttributes(Button& button, bool playHaptic, float pulseAmplitude,
                          float pulseDuration, std::function<void()> onPointerDown) {
    GameObject& object = button.gameObject();
    PointerEvents& events = FreshPointerEvents(object);
    // Read from x alone and taken as the resting size, so call this while the button is at rest: a
    // set-up during a press would make the shrunken size the new base.
    const float baseScale = object.transform().localScale().x;
    Ref<GameObject> target(&object);
    events.AddEntry(PointerEventKind::PointerUp, [target, baseScale, pulseDuration] {
        if (GameObject* o = target.Get()) Tween::ScaleTo(*o, baseScale, pulseDuration * 0.5f);
    });
    events.AddEntry(PointerEventKind::PointerDown,
                    [target, baseScale, playHaptic, pulseAmplitude, pulseDuration,
                     callback = std::move(onPointerDown)] {
                        GameObject* o = target.Get();
                        if (!o) return;
                        // With a base of 1, an amplitude of 0.1 and a duration of 0.2, the button
                        // goes to 0.9 in 0.1 s. The target is computed from the base and not from
                        // the current scale, so quick repeated presses do not shrink it further.
                        Tween::ScaleTo(*o, baseScale * (1.0f - pulseAmplitude), pulseDuration * 0.5f);
                        if (playHaptic) PlayLightHaptic(*o);
                        if (callback) callback();
                    });
}

void ApplySelectionAttributes(SelectionButton& button, std::function<void()> push,
                              std::function<void()> release, bool playHaptic,
                              float pressDownscale, float pulseDuration) {
    GameObject& object = button.gameObject();
    PointerEvents& events = FreshPointerEvents(object);
    const float baseScale = object.transform().localScale().x;
    Ref<SelectionButton> self(&button);
    // Unlike the basic set-up, pointer up does not scale the button back; what happens to its size
    // is left to `release`.
    events.AddEntry(PointerEventKind::PointerUp, [release = std::move(release)] {
        if (release) release();
    });
    events.AddEntry(PointerEventKind::PointerDown,
                    [self, baseScale, playHaptic, pressDownscale, pulseDuration,
                     push = std::move(push)] {
                        SelectionButton* b = self.Get();
                        if (!b) return;
                        Tween::ScaleTo(b->gameObject(), baseScale * (1.0f - pressDownscale),
                                       pulseDuration * 0.5f);
                        // Selectability is read at the moment of the press and gates the haptic
                        // alone; the shrink and `push` happen either way.
                        if (playHaptic && b->isSelectable) PlayLightHaptic(b->gameObject());
                        if (push) push();
                    });
}

}  // namespace tether::game::ExtensionMethods
