// Playing a script: each entry reaches the input system (or its button) before its frame.
#include "app/InputScript.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Button.h"

namespace tether::app {

// _next marks the first entry not handed over and only moves forward, which works because Parse
// sorted the entries. With frameCount at 119 the coming frame is 120, and all entries for 120 are
// applied in this call; an entry whose frame has already passed is applied too. A failed entry is
// counted and passed over, not tried again.
void InputScript::BeforeFrame(Engine& engine) {
    const int coming = engine.time().frameCount + 1;
    while (_next < _entries.size() && _entries[_next].frame <= coming) {
        if (!Apply(engine, _entries[_next])) ++_failures;
        ++_next;
    }
}

GameObject* InputScript::FindTarget(Engine& engine, const std::string& target, std::string& why) {
    Scene& scene = engine.scene();
    if (!target.empty() && target.front() == '/') {
        GameObject* found = scene.FindByPath(target);
        if (!found) why = "no object at " + target;
        return found;
    }
    GameObject* found = nullptr;
    int count = 0;
    // The search goes on after the first match, so that a name used more than once is refused with
    // its exact count instead of picking one object by chance.
    for (GameObject* o : scene.AllObjects(true))
        if (o->name() == target && ++count == 1) found = o;
    if (count == 1) return found;
    why = count == 0 ? "no object named " + target
                     : std::to_string(count) + " objects are named " + target + "; give its path";
    return nullptr;
}

bool InputScript::Apply(Engine& engine, const InputScriptEntry& entry) {
    InputSystem* input = InputSystem::Of(engine);
    switch (entry.kind) {
        case InputScriptEntry::Kind::Click: {
            std::string why;
            // The object is looked up when its frame comes, not when the script is read, so a
            // click may name something created during the run.
            GameObject* target = FindTarget(engine, entry.target, why);
            if (!target) {
                Log::Error(entry.where, ": click: ", why);
                return false;
            }
            // With an input system its answer decides whether the entry counts as played; the
            // direct press below is not tried as a second chance.
            if (input) return input->InjectClick(*target);
            // Without an input system the button is pressed directly, as a keyboard would.
            if (auto* button = target->GetComponent<Button>();
                button && target->activeInHierarchy()) {
                button->Click();
                return true;
            }
            Log::Error(entry.where, ": click: ", target->Path(), " is not an active button");
            return false;
        }
        // Both kinds need the input system and have no fallback, so without one they fail alike.
        case InputScriptEntry::Kind::Stick:
        case InputScriptEntry::Kind::Release:
            if (!input) {
                Log::Error(entry.where, ": no input system to hold the stick");
                return false;
            }
            if (entry.kind == InputScriptEntry::Kind::Stick)
                input->InjectStick(entry.stick);
            else
                input->InjectStickRelease();
            return true;
    }
    return false;
}

}  // namespace tether::app
