/*
 * Turns the path references written in a new object tree into targets, before anything is created.
 * ResolveAll walks the roots depth first; each reference it meets goes through Resolve, which lets
 * FindPlace follow the path segment by segment and PickComponent choose what is meant at the place
 * reached. Results land in _targets, keyed by the address of the PathRef, and Find reads them
 * back. The keys and the desc pointers in the targets point into the caller's roots, so that tree
 * must neither move nor change between resolving and the last Find.
 */
#include "engine/data/RefResolver.h"

#include "engine/core/Transform.h"
#include "engine/data/NearestName.h"
#include "engine/data/ValueReader.h"

#include <map>
#include <memory>

namespace tether::data {

// The instance is made on the first request and kept by the address of its type. A type without a
// create function gets a stored null, so callers must test the result before using it.
const Component* Prototype(const ComponentType& type) {
    // Kept for the program's life: objects must not outlive the handle table at exit.
    static auto& made = *new std::map<const ComponentType*, std::unique_ptr<Component>>;
    auto it = made.find(&type);
    if (it == made.end()) it = made.emplace(&type, type.create ? type.create() : nullptr).first;
    return it->second.get();
}

// One step of a path walk. Root stands for the scene's top level, New for an object of the tree
// (desc is set), Live for an existing one (live is set), and Outside for surroundings that cannot
// be checked here.
struct RefResolver::Place {
    enum Kind { Root, New, Live, Outside } kind = Root;
    const ObjectDesc* desc = nullptr;
    GameObject* live = nullptr;
    std::string path;  // as far as it was followed, for messages
};

namespace {
// Cuts a path at its slashes and drops empty pieces: "/Hall/Door" starts at 1, yields "Hall" (1 to
// 5), then "Door" (6 to 10), and stops at 11. A lone "/" yields nothing, which leaves the walk at
// the root. The path must not be empty, since front() is read first.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
}  // namespace

bool RefResolver::ResolveAll() {
    for (auto& r : _roots) Walk(r);
    return _ok;
}

// Matches by address, so a copy of a PathRef is not found; null also means that resolving it
// failed.
const Target* RefResolver::Find(const PathRef& ref) const {
    auto it = _targets.find(&ref);
    return it == _targets.end() ? nullptr : &it->second;
}

void RefResolver::Walk(const ObjectDesc& o) {
    for (auto& c : o.components)
        for (auto& [field, value] : c.fields) WalkValue(o, value);
    for (auto& child : o.children) Walk(child);
}

void RefResolver::WalkValue(const ObjectDesc& holder, const LevelValue& v) {
    switch (v.kind) {
        case LevelValue::Kind::Plain:
            break;
        case LevelValue::Kind::Ref:
            // Resolve stands left of && so that it runs even after an earlier failure; one pass
            // then reports the unresolved references together.
            _ok = Resolve(holder, v.ref, v.type) && _ok;
            break;
        case LevelValue::Kind::List:
            for (auto& item : v.items) WalkValue(holder, item);
            break;
        case LevelValue::Kind::Struct:
            for (auto& [f, sub] : v.fields) WalkValue(holder, sub);
            break;
        case LevelValue::Kind::Event:
            for (auto& l : v.listeners) {
                _ok = Resolve(holder, l.target, nullptr) && _ok;
                for (auto& a : l.args) WalkValue(holder, a);
            }
            break;
    }
}

// Follows the path from the holder, or from the root when it starts with '/'. True with an Outside
// place means the path left what is known, not that an object was found; false means the error has
// been reported.
bool RefResolver::FindPlace(const ObjectDesc& holder, const PathRef& ref, Place& at) {
    const bool absolute = ref.path.front() == '/';
    if (absolute)
        at = {_placement.surroundingsUnknown ? Place::Outside : Place::Root, nullptr, nullptr, ""};
    else
        at = {Place::New, &holder, nullptr, holder.name};
    auto fail = [&](const std::string& why, const std::vector<std::string>& names,
                    const std::string& seg) {
        _diag.Error(ref.where,
                    "unresolved reference \"" + ref.path + "\": " + why + DidYouMean(seg, names));
        return false;
    };
    for (const std::string& seg : Split(ref.path)) {
        if (at.kind == Place::Outside) return true;
        if (seg == ".") continue;
        if (seg == "..") {
            switch (at.kind) {
                case Place::Root:
                    return fail("it climbs above the scene's root", {}, seg);
                case Place::New:
                    // Climbing out of a root of the new tree depends on where it will be placed:
                    // unknown surroundings end the check, a live parent continues among live
                    // objects, and otherwise the scene's root is reached.
                    if (at.desc->parent)
                        at = {Place::New, at.desc->parent, nullptr, at.path + "/.."};
                    else if (_placement.surroundingsUnknown)
                        at.kind = Place::Outside;
                    else if (_placement.parent)
                        at = {Place::Live, nullptr, _placement.parent, at.path + "/.."};
                    else
                        at = {Place::Root, nullptr, nullptr, "/"};
                    break;
                case Place::Live:
                    if (Transform* p = at.live->transform().parent())
                        at = {Place::Live, nullptr, &p->gameObject(), at.path + "/.."};
                    else
                        at = {Place::Root, nullptr, nullptr, "/"};
                    break;
                case Place::Outside:
                    break;
            }
            continue;
        }
        std::vector<std::string> names;
        Place next;
        bool found = false;
        auto tryLive = [&](const std::vector<Transform*>& kids) {
            for (Transform* t : kids) {
                GameObject& g = t->gameObject();
                if (g.IsDestroying()) continue;
                names.push_back(g.name());
                if (!found && g.name() == seg) {
                    next = {Place::Live, nullptr, &g, at.path + "/" + seg};
                    found = true;
                }
            }
        };
        // Objects written in files must be named apart to be found by path; live ones, made
        // by play, are taken first come.
        int written = 0;
        auto tryNewRoots = [&] {
            for (auto& r : _roots) {
                names.push_back(r.name);
                if (r.name != seg) continue;
                ++written;
                if (!found) {
                    next = {Place::New, &r, nullptr, at.path + "/" + seg};
                    found = true;
                }
            }
        };
        switch (at.kind) {
            case Place::Root:
                // Live roots are tried before the new ones and found keeps the first hit, so a
                // live root wins over a new root of the same name.
                if (_placement.scene)
                    for (GameObject* g : _placement.scene->roots()) {
                        if (g->IsDestroying() ||
                            (_placement.liveRoots && !_placement.liveRoots(*g)))
                            continue;
                        names.push_back(g->name());
                        if (!found && g->name() == seg) {
                            next = {Place::Live, nullptr, g, "/" + seg};
                            found = true;
                        }
                    }
                // With a live parent the new roots are not at the top level; the Live case below
                // looks them up as its children.
                if (!_placement.parent) tryNewRoots();
                break;
            case Place::New:
                for (auto& c : at.desc->children) {
                    names.push_back(c.name);
                    if (c.name != seg) continue;
                    ++written;
                    if (!found) {
                        next = {Place::New, &c, nullptr, at.path + "/" + seg};
                        found = true;
                    }
                }
                break;
            case Place::Live:
                tryLive(at.live->transform().children());
                if (_placement.parent == at.live) tryNewRoots();
                break;
            case Place::Outside:
                break;
        }
        if (written > 1) {
            _diag.Error(ref.where,
                        "ambiguous reference \"" + ref.path + "\": " + std::to_string(written) +
                            " objects are named \"" + seg + "\" under \"" +
                            (at.kind == Place::Root ? "/" : at.path) + "\"; name them apart");
            return false;
        }
        if (!found)
            return fail("no object \"" + seg + "\" under \"" +
                            (at.kind == Place::Root ? "/" : at.path) + "\"",
                        names, seg);
        at = next;
    }
    return true;
}

// Picks the object itself when the field holds objects, or when there is neither a field type nor
// a component name. Otherwise it takes the component numbered ref.index, from 0, among those that
// fit both the named component type and the field.
bool RefResolver::PickComponent(const Place& at, const PathRef& ref, const TypeDesc* fieldType,
                                Target& out) {
    const bool wantsObject = fieldType ? fieldType->refToObject : ref.component == nullptr;
    if (at.kind == Place::New)
        out.desc = at.desc;
    else
        out.live = at.live;
    if (wantsObject) return true;
    auto fits = [&](const Component& c) {
        return (!ref.component || ref.component->isInstance(c)) &&
               (!fieldType || fieldType->accepts(const_cast<Component*>(&c)));
    };
    int seen = 0;
    if (at.kind == Place::New) {
        const ComponentType* transformType = TypeRegistry::Instance().Find(typeid(Transform));
        // The Transform is not listed in desc->components, so it is tried first and counts when it
        // fits. If the reference would accept any component, index 0 is the Transform and index 1
        // is components[0]; seen++ runs only after fits has passed, so others take no number.
        if (const Component* p = transformType ? Prototype(*transformType) : nullptr;
            p && fits(*p) && seen++ == ref.index) {
            out.component = Target::kTransform;
            return true;
        }
        for (std::size_t i = 0; i < at.desc->components.size(); ++i) {
            const Component* p = Prototype(*at.desc->components[i].type);
            if (p && fits(*p) && seen++ == ref.index) {
                out.component = static_cast<int>(i);
                return true;
            }
        }
    } else {
        for (auto& c : at.live->components()) {
            if (c->IsDestroying() || !fits(*c) || seen++ != ref.index) continue;
            out.live = c.get();
            return true;
        }
    }
    std::string wanted = ref.component ? ref.component->name
                         : fieldType   ? TypeLabel(*fieldType)
                                       : "component";
    std::string where = at.kind == Place::New ? at.desc->name : at.live->Path();
    _diag.Error(
        ref.where,
        "unresolved reference \"" + ref.path + "\": \"" + where + "\" has no " + wanted +
            (ref.index ? " number " + std::to_string(ref.index) : std::string()) +
            (ref.component && fieldType ? " that fits a field of type " + TypeLabel(*fieldType)
                                        : ""));
    return false;
}

// Stores a target only on success. An empty path is a valid null reference, and a path that leaves
// the known surroundings is stored as unknown, so neither counts as an error; a path ending at the
// root does, because no object stands there.
bool RefResolver::Resolve(const ObjectDesc& holder, const PathRef& ref, const TypeDesc* fieldType) {
    Target t;
    if (ref.path.empty()) {
        t.null = true;
        _targets[&ref] = t;
        return true;
    }
    Place at;
    if (!FindPlace(holder, ref, at)) return false;
    if (at.kind == Place::Outside) {
        t.unknown = true;
        _targets[&ref] = t;
        return true;
    }
    if (at.kind == Place::Root) {
        _diag.Error(ref.where,
                    "unresolved reference \"" + ref.path + "\": the scene's root is no object");
        return false;
    }
    if (!PickComponent(at, ref, fieldType, t)) return false;
    _targets[&ref] = t;
    return true;
}

}  // namespace tether::data
