// A level is won by a listener calling its Level's FinishLevel(true). The listener belongs to
// an event of some component; that component raises it only while it is enabled on an active
// object. Components that start switched off count once a listener that can itself run
// switches them on (SetEnabled(true) on the component, SetActive(true) on the object or an
// inactive parent), so a chain such as "the last enemy down enables a timer, the timer wins"
// passes, and the same chain with its first link removed does not.
#include "app/LevelWinCheck.h"

#include "engine/data/ContentValidator.h"
#include "engine/data/RefResolver.h"
#include "engine/data/TreeReader.h"
#include "game/core/Level.h"

#include <any>
#include <set>
#include <utility>
#include <vector>

namespace tether::app {
namespace {

struct Wire {
    const data::ObjectDesc* holder;
    int component;  // index in the holder's components
    const data::ListenerDesc* listener;
};

void CollectValue(const data::ObjectDesc& o, int c, const data::LevelValue& v,
                  std::vector<Wire>& out) {
    for (const data::ListenerDesc& l : v.listeners) out.push_back({&o, c, &l});
    for (const data::LevelValue& item : v.items) CollectValue(o, c, item, out);
    for (const data::FieldValue& f : v.fields) CollectValue(o, c, f.value, out);
}

void Collect(const data::ObjectDesc& o, std::vector<Wire>& out) {
    for (int c = 0; c < static_cast<int>(o.components.size()); ++c)
        for (const data::FieldValue& f : o.components[c].fields) CollectValue(o, c, f.value, out);
    for (const data::ObjectDesc& child : o.children) Collect(child, out);
}

/// The listener's fixed first argument, when it is the boolean `value`.
bool FirstArgIs(const data::ListenerDesc& l, bool value) {
    if (l.passEventArgs || l.args.empty()) return false;
    const bool* b = std::any_cast<bool>(&l.args.front().plain);
    return b && *b == value;
}

class Reach {
public:
    bool ObjectLive(const data::ObjectDesc* o) const {
        for (; o; o = o->parent)
            if (!o->active && !_activated.count(o)) return false;
        return true;
    }
    bool ComponentLive(const data::ObjectDesc* o, int c) const {
        return ObjectLive(o) && (o->components[c].enabled || _enabled.count({o, c}));
    }
    /// Follows every switch-on that a live listener makes until nothing more changes.
    void Spread(const std::vector<Wire>& wires, const data::RefResolver& refs) {
        for (bool changed = true; changed;) {
            changed = false;
            for (const Wire& w : wires) {
                if (!w.listener->call || !ComponentLive(w.holder, w.component)) continue;
                const data::Target* t = refs.Find(w.listener->target);
                if (!t || !t->desc || !FirstArgIs(*w.listener, true)) continue;
                const std::string& call = w.listener->call->name;
                if (call == "SetActive" && t->component == data::Target::kObject)
                    changed |= _activated.insert(t->desc).second;
                else if (call == "SetEnabled" && t->component >= 0)
                    changed |= _enabled.insert({t->desc, t->component}).second;
            }
        }
    }

private:
    std::set<const data::ObjectDesc*> _activated;
    std::set<std::pair<const data::ObjectDesc*, int>> _enabled;
};

void CheckLevel(const std::string& path, const std::vector<data::ObjectDesc>& roots,
                data::DataErrors& errors) {
    const data::ObjectDesc& root = roots.front();
    const data::ComponentDesc* level = nullptr;
    for (const data::ComponentDesc& c : root.components)
        if (c.type && c.type->type == typeid(game::Level)) level = &c;
    if (!level) {
        errors.push_back(data::ErrorAt(root.where, path,
                                       "this level can never be won: its root object needs a Level "
                                       "component, which ends the level"));
        return;
    }

    data::DataErrors ignored;  // the file's own check reports what does not resolve
    data::Diagnostics diag(ignored);
    data::RefResolver refs(roots, data::Placement{nullptr, nullptr, true, {}}, diag);
    refs.ResolveAll();
    std::vector<Wire> wires;
    Collect(root, wires);
    Reach reach;
    reach.Spread(wires, refs);

    const Wire* firstWin = nullptr;
    for (const Wire& w : wires) {
        if (!w.listener->call || w.listener->call->name != "FinishLevel" ||
            !FirstArgIs(*w.listener, true))
            continue;
        const data::Target* t = refs.Find(w.listener->target);
        if (!t || !t->desc || t->component < 0 ||
            t->desc->components[t->component].type != level->type)
            continue;
        if (reach.ComponentLive(w.holder, w.component)) return;
        if (!firstWin) firstWin = &w;
    }
    if (!firstWin)
        errors.push_back(data::ErrorAt(level->where, path,
                                       "this level can never be won: no listener in it calls its "
                                       "Level's FinishLevel with true"));
    else
        errors.push_back(data::ErrorAt(
            firstWin->listener->where, path,
            "this level can never be won: its FinishLevel(true) is on a component that is "
            "switched off or on an inactive object, and nothing the level wires switches "
            "it on (SetEnabled or SetActive with true)"));
}

}  // namespace

void CheckLevelsCanBeWon(const data::ContentSource& content, const ProjectSettings& project,
                         const std::string&, data::DataErrors& errors) {
    data::TemplateCache cache;  // the levels share their templates
    for (const std::string& path : content.List()) {
        if (!path.starts_with("levels/") || !path.ends_with(".yaml")) continue;
        auto text = content.Read(path);
        if (!text) continue;  // reported by the file's own check
        data::DataErrors ignored;
        data::Diagnostics diag(ignored);
        data::TreeReader reader(project, content, diag, cache);
        auto root = reader.ReadTemplateText(*text, path);
        if (!root) continue;
        std::vector<data::ObjectDesc> roots{std::move(*root)};
        data::LinkParents(roots);
        CheckLevel(path, roots, errors);
    }
}

}  // namespace tether::app
