/*
 * Parses the YAML of scenes and templates into ObjectDesc trees and checks them on the way; no
 * live object is touched. ReadObject is the centre: it expands a template, applies overrides, then
 * reads the object's own keys, and recurses through ReadChildren and, for nested templates,
 * through ReadTemplate. Problems go to _diag, and reading mostly carries on so that one load
 * reports many of them, but a tree with an error is not returned. _stack holds the templates being
 * read, _cache those that passed and _refused those that failed.
 */
#include "engine/data/TreeReader.h"

#include "engine/data/ContentPath.h"
#include "engine/data/NearestName.h"

#include <algorithm>
#include <cmath>

namespace tether::data {
namespace {
// Lists the keys an object may have, for recognising them and for suggesting a near name.
// ReadObjectKey handles only the plain ones; the last four need their own code.
const std::vector<std::string> kObjectKeys{"name",       "tag",      "layer",    "active",
                                           "persistent", "position", "rotation", "scale",
                                           "components", "children", "template", "overrides"};

// Cuts folder and extension: in "props/Door.yaml" the last slash is at 5, leaving "Door.yaml", and
// the dot at 4 leaves "Door". Without a slash, npos + 1 wraps to 0 and the whole path is used. A
// leading dot is kept, so ".door" stays as it is.
std::string Stem(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}
}  // namespace

// Levels including the object itself: 1 without children, 2 with children that have none.
int TreeHeight(const ObjectDesc& o) {
    int h = 0;
    for (auto& c : o.children) h = std::max(h, TreeHeight(c));
    return h + 1;
}

std::optional<std::vector<ObjectDesc>> TreeReader::ReadScene(std::string_view text,
                                                             const std::string& file) {
    // yaml-cpp reports misuse by exceptions; none may escape a load as a crash.
    try {
        return ReadSceneUnguarded(text, file);
    } catch (const std::exception& e) {
        _diag.Error({InternFileName(file), 1, 1}, std::string("cannot read the file: ") + e.what());
        return std::nullopt;
    }
}

std::optional<ObjectDesc> TreeReader::ReadTemplateText(std::string_view text,
                                                       const std::string& file) {
    try {
        return ReadTemplateUnguarded(text, file);
    } catch (const std::exception& e) {
        _diag.Error({InternFileName(file), 1, 1}, std::string("cannot read the file: ") + e.what());
        return std::nullopt;
    }
}

// An empty optional means refused, while an empty document or an empty "objects:" gives a scene of
// no objects.
std::optional<std::vector<ObjectDesc>> TreeReader::ReadSceneUnguarded(std::string_view text,
                                                                      const std::string& file) {
    const std::string* f = InternFileName(file);
    auto doc = ParseYaml(text, f, _diag);
    if (!doc) return std::nullopt;
    Where top{f, 1, 1};
    if (doc->IsNull()) return std::vector<ObjectDesc>{};
    auto entries = ReadMap(*doc, f, At(*doc, f, top), _diag, "a scene");
    if (!entries) return std::nullopt;
    std::vector<ObjectDesc> roots;
    bool ok = true;
    for (auto& e : *entries) {
        if (e.key == "kind") {
            if (!e.value.IsScalar() || e.value.Scalar() != "scene") {
                _diag.Error(e.valueWhere, "this file is read as a scene: kind must be \"scene\"");
                ok = false;
            }
        } else if (e.key == "objects") {
            if (e.value.IsNull()) continue;
            if (!e.value.IsSequence()) {
                _diag.Error(e.valueWhere, "expected a list of objects, found " + KindName(e.value));
                ok = false;
                continue;
            }
            for (const auto& item : e.value) {
                auto o = ReadObject(item, At(item, f, e.valueWhere), 1, "GameObject");
                if (o)
                    roots.push_back(std::move(*o));
                else
                    ok = false;
                if (_diag.count() >= kMaxErrors) return std::nullopt;
            }
        } else {
            _diag.Error(e.keyWhere, "unknown key \"" + e.key + "\" of a scene" +
                                        DidYouMean(e.key, {"objects", "kind"}));
            ok = false;
        }
    }
    // _diag is asked as well, so a failure it recorded refuses the scene even if ok stayed true.
    if (!ok || _diag.failed()) return std::nullopt;
    return roots;
}

// An empty document is refused here, unlike in a scene, since a template must be one object.
std::optional<ObjectDesc> TreeReader::ReadTemplateUnguarded(std::string_view text,
                                                            const std::string& file) {
    const std::string* f = InternFileName(file);
    auto doc = ParseYaml(text, f, _diag);
    if (!doc) return std::nullopt;
    Where top = At(*doc, f, {f, 1, 1});
    if (doc->IsMap()) {
        std::size_t before = _diag.count();
        // The file is on _stack while its object is read, so that a template naming it again,
        // directly or through others, is recognised as a cycle. The comparison is by path text, so
        // file must be spelt as references spell it.
        _stack.push_back(file);
        // Depth starts at 1 again because a template is measured by itself; ReadObject checks its
        // height against the place of use. The file's stem is the name until a "name" key replaces
        // it.
        auto o = ReadObject(*doc, top, 1, Stem(file), true);
        _stack.pop_back();
        // An error added while reading refuses the template even when an object came back.
        if (!o || _diag.count() != before) return std::nullopt;
        return o;
    }
    _diag.Error(top, "expected a template: one object as a map of keys, found " + KindName(*doc));
    return std::nullopt;
}

// Returns the shared, read-only description of a template, reading its file on first use. The
// order of the checks matters: a template still being read is not in the cache yet, so a cycle
// gets past the first test and is caught by the second, before the file is opened again.
std::shared_ptr<const ObjectDesc> TreeReader::ReadTemplate(const std::string& path,
                                                           const Where& where) {
    if (auto it = _cache.templates.find(path); it != _cache.templates.end()) return it->second;
    if (std::find(_stack.begin(), _stack.end(), path) != _stack.end()) {
        std::string chain;
        // With _stack holding x, a, b and path a, the chain starts at a and the message shows "a
        // -> b -> a".
        auto from = std::find(_stack.begin(), _stack.end(), path);
        for (auto it = from; it != _stack.end(); ++it) chain += *it + " -> ";
        _diag.Error(where, "template \"" + path + "\" includes itself (" + chain + path + ")");
        return nullptr;
    }
    // The template's own errors were reported on the first read; later uses add one line each
    // instead of repeating them.
    if (_refused.count(path)) {
        _diag.Error(where, "template \"" + path + "\" is refused (see its errors)");
        return nullptr;
    }
    if (static_cast<int>(_stack.size()) >= kMaxTemplateDepth) {
        _diag.Error(
            where, "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " levels");
        return nullptr;
    }
    // A file that cannot be read is not entered in _refused, so each use tries again and reports
    // at its own place.
    auto text = _content.Read(path);
    if (!text) {
        if (!_content.Exists(path))
            _diag.Error(where, "no template file \"" + path + "\" under content/");
        else
            _diag.Error(where, "template file \"" + path + "\" cannot be read: " +
                                   _content.WhyUnreadable(path));
        return nullptr;
    }
    std::size_t before = _diag.count();
    auto desc = ReadTemplateText(*text, path);
    if (!desc || _diag.count() != before) {
        _refused[path] = true;
        _diag.Error(where, "template \"" + path + "\" is refused (see its errors)");
        return nullptr;
    }
    auto shared = std::make_shared<const ObjectDesc>(std::move(*desc));
    // Only a template that read without errors is cached; instances copy it, so overrides do not
    // reach the shared one.
    _cache.templates[path] = shared;
    return shared;
}

// These names would break paths: '/' separates segments, and "." and ".." mean staying and
// climbing.
bool TreeReader::CheckName(const std::string& name, const Where& where) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        _diag.Error(where,
                    "an object name must be non-empty, hold no '/' and not be \".\" or \"..\"");
        return false;
    }
    return true;
}

// Reads one object with everything below it. depth is 1 for a root and grows by one per level of
// children; templateRoot permits the "kind" key.
std::optional<ObjectDesc> TreeReader::ReadObject(const YAML::Node& node, const Where& where,
                                                 int depth, const std::string& defaultName,
                                                 bool templateRoot) {
    if (!_diag.CountNode(where) || !_diag.CountObjects(where, 1)) return std::nullopt;
    if (depth > kMaxNesting) {
        _diag.Error(where, "objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return std::nullopt;
    }
    auto entries = ReadMap(node, where.file, where, _diag, "an object");
    if (!entries) return std::nullopt;
    ObjectDesc o;
    o.name = defaultName;
    o.where = where;
    const MapEntry* templ = nullptr;
    const MapEntry* overrides = nullptr;
    // Both are picked out first because the template must be in place before any other key,
    // wherever it stands in the map.
    for (auto& e : *entries) {
        if (e.key == "template") templ = &e;
        if (e.key == "overrides") overrides = &e;
    }
    bool ok = true;
    if (templ) {
        if (!templ->value.IsScalar()) {
            _diag.Error(templ->valueWhere,
                        "expected a template path, found " + KindName(templ->value));
            return std::nullopt;
        }
        auto check = CheckContentPath(templ->value.Scalar());
        if (!check.path) {
            _diag.Error(templ->valueWhere, check.error);
            return std::nullopt;
        }
        auto t = ReadTemplate(*check.path, templ->valueWhere);
        if (!t) return std::nullopt;
        // The template's root sits at depth, so its deepest object is at depth - 1 + height: at
        // depth 3 a template of height 4 reaches level 6.
        if (depth - 1 + TreeHeight(*t) > kMaxNesting) {
            _diag.Error(templ->valueWhere,
                        "objects nested deeper than " + std::to_string(kMaxNesting) + " levels");
            return std::nullopt;
        }
        // The objects are charged for each instance, even when the template came from the cache,
        // so small files that nest templates cannot grow into an unlimited tree.
        if (!_diag.CountObjects(templ->valueWhere, CountObjects({*t}))) return std::nullopt;
        // The copy also brings the template's name, which replaces defaultName, and its source
        // position, which is set back to the instance for messages.
        o = *t;
        o.where = where;
        if (overrides && !ApplyOverrides(o, *overrides, depth)) ok = false;
    } else if (overrides) {
        _diag.Error(overrides->keyWhere,
                    "overrides belong to a template instance (add \"template:\")");
        ok = false;
    }
    // The instance's own keys come after the overrides and so win over them; own components and
    // children are appended to those of the template.
    for (auto& e : *entries) {
        if (e.key == "template" || e.key == "overrides") continue;
        if (e.key == "kind" && templateRoot) {
            // "kind: template" may mark a template kept outside the template folders.
            if (!e.value.IsScalar() || e.value.Scalar() != "template") {
                _diag.Error(e.valueWhere,
                            "this file is read as a template: kind must be \"template\"");
                ok = false;
            }
            continue;
        }
        if (e.key == "components")
            ok = ReadComponents(o, e, depth) && ok;
        else if (e.key == "children")
            ok = ReadChildren(o, e, depth) && ok;
        else if (std::find(kObjectKeys.begin(), kObjectKeys.end(), e.key) != kObjectKeys.end())
            ok = ReadObjectKey(o, e) && ok;
        else {
            _diag.Error(e.keyWhere, "unknown key \"" + e.key + "\" of an object" +
                                        DidYouMean(e.key, kObjectKeys));
            ok = false;
        }
        if (_diag.count() >= kMaxErrors) return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return o;
}

// Sets one plain key, and only after its value has passed, so a refused value leaves o as it was.
// A key it does not handle returns true without effect; callers must sort out components,
// children, template and overrides first.
bool TreeReader::ReadObjectKey(ObjectDesc& o, const MapEntry& e) {
    const YAML::Node& v = e.value;
    if (e.key == "name") {
        if (!v.IsScalar()) {
            _diag.Error(e.valueWhere, "expected a name, found " + KindName(v));
            return false;
        }
        if (!CheckName(v.Scalar(), e.valueWhere)) return false;
        o.name = v.Scalar();
    } else if (e.key == "tag") {
        auto tag = _values.ReadTag(v, e.valueWhere);
        if (!tag) return false;
        o.tag = *tag;
    } else if (e.key == "layer") {
        auto layer = _values.ReadLayer(v, e.valueWhere);
        if (!layer) return false;
        o.layer = *layer;
    } else if (e.key == "active" || e.key == "persistent") {
        auto b = ParseBool(v);
        if (!b) {
            _diag.Error(e.valueWhere, "expected true or false, found " + KindName(v));
            return false;
        }
        (e.key == "active" ? o.active : o.persistent) = *b;
    } else if (e.key == "position") {
        auto f = ParseFloats(v, 3, 3);
        if (!f) {
            _diag.Error(e.valueWhere, "expected a position [x, y, z]: " +
                                          FloatsProblem(v, 3, 3, "position"));
            return false;
        }
        for (int i = 0; i < 3; ++i)
            if (std::abs((*f)[i]) > kMaxCoordinate) {
                _diag.Error(e.valueWhere, "position[" + std::to_string(i) + "] is " +
                                              FormatNumber((*f)[i]) + ": a position lies within " +
                                              FormatNumber(kMaxCoordinate) + " of the origin");
                return false;
            }
        o.position = Vec3((*f)[0], (*f)[1], (*f)[2]);
    } else if (e.key == "rotation") {
        auto f = ParseFloats(v, 3, 3);
        if (!f) {
            _diag.Error(e.valueWhere, "expected Euler angles in degrees [x, y, z]: " +
                                          FloatsProblem(v, 3, 3, "rotation"));
            return false;
        }
        // The limit is a million degrees, so angles of several turns, such as 720, pass.
        for (int i = 0; i < 3; ++i)
            if (std::abs((*f)[i]) > 1.0e6f) {
                _diag.Error(e.valueWhere, "rotation[" + std::to_string(i) + "] is " +
                                              FormatNumber((*f)[i]) +
                                              " degrees; write an angle within one turn");
                return false;
            }
        o.rotation = math::FromEulerDegrees(Vec3((*f)[0], (*f)[1], (*f)[2]));
    } else if (e.key == "scale") {
        Vec3 scale;
        // One number scales all axes alike: 2 gives (2, 2, 2). The clamp keeps the conversion from
        // double to float in range.
        if (auto n = ParseNumber(v)) {
            scale = Vec3(static_cast<float>(std::clamp(*n, -3.0e38, 3.0e38)));
        } else if (auto f = ParseFloats(v, 3, 3)) {
            scale = Vec3((*f)[0], (*f)[1], (*f)[2]);
        } else {
            _diag.Error(e.valueWhere,
                        "expected a scale [x, y, z] or one number: " +
                            (v.IsScalar() ? "scale is not a number: " + KindName(v)
                                          : FloatsProblem(v, 3, 3, "scale")));
            return false;
        }
        // Zero or negative scales make bodies that nothing can hit and colliders that fail.
        for (int i = 0; i < 3; ++i)
            if (!(scale[i] >= kMinScale && scale[i] <= kMaxScale)) {
                // The range test is written negated so that NaN, which fails both comparisons, is
                // refused too.
                _diag.Error(e.valueWhere,
                            (v.IsScalar() ? std::string("scale") : "scale[" + std::to_string(i) + "]") +
                                " is " + FormatNumber(scale[i]) + ": a scale is from " +
                                FormatNumber(kMinScale) + " to " + FormatNumber(kMaxScale));
                return false;
            }
        o.scale = scale;
    }
    return true;
}

// Appends to o.components, whose order counts: overrides and references pick by position, and
// SceneBuilder pairs by it. A faulty entry sets ok to false without ending the loop, so the
// remaining ones are still checked.
bool TreeReader::ReadComponents(ObjectDesc& o, const MapEntry& list, int depth) {
    if (list.value.IsNull()) return true;
    if (!list.value.IsSequence()) {
        _diag.Error(list.valueWhere,
                    "expected a list of components, found " + KindName(list.value));
        return false;
    }
    bool ok = true;
    for (const auto& item : list.value) {
        Where w = At(item, list.valueWhere.file, list.valueWhere);
        if (!_diag.CountNode(w)) return false;
        auto entries = ReadMap(item, w.file, w, _diag, "a component");
        if (!entries) {
            ok = false;
            continue;
        }
        // The type is sought before the other keys, because it decides which fields exist.
        auto typeEntry =
            std::find_if(entries->begin(), entries->end(), [](auto& e) { return e.key == "type"; });
        if (typeEntry == entries->end()) {
            _diag.Error(w, "a component needs \"type\": its registered type name");
            ok = false;
            continue;
        }
        ComponentDesc c;
        c.where = w;
        c.type = _values.ReadComponentType(typeEntry->value, typeEntry->valueWhere);
        if (!c.type) {
            ok = false;
            continue;
        }
        if (c.type->type == typeid(Transform)) {
            _diag.Error(
                typeEntry->valueWhere,
                "every object has its Transform: set position, rotation and scale on the object");
            ok = false;
            continue;
        }
        // SceneBuilder calls create without a test, so a type without one must stop here.
        if (!c.type->create) {
            _diag.Error(typeEntry->valueWhere, c.type->name + " is abstract and cannot be placed");
            ok = false;
            continue;
        }
        std::vector<MapEntry> fields;
        for (auto& e : *entries) {
            if (e.key == "type") continue;
            // "enabled" is the component's own switch unless the type has a field of that name;
            // then it is read as that field.
            if (e.key == "enabled" && !c.type->FindField("enabled")) {
                auto b = ParseBool(e.value);
                if (!b) {
                    _diag.Error(e.valueWhere, "expected true or false, found " + KindName(e.value));
                    ok = false;
                }
                c.enabled = b.value_or(true);
                continue;
            }
            fields.push_back(e);
        }
        const ComponentType* type = c.type;
        auto find = [type](const std::string& n) { return type->FindField(n); };
        // Passed as a function, so the list of names is put together only if ReadFields calls it.
        auto names = [type] {
            std::vector<std::string> out;
            for (const FieldInfo* f : type->AllFields()) out.push_back(f->name);
            return out;
        };
        if (!_values.ReadFields(fields, find, names, type->name, c.fields, depth)) {
            ok = false;
            continue;
        }
        o.components.push_back(std::move(c));
    }
    return ok;
}

bool TreeReader::ReadChildren(ObjectDesc& o, const MapEntry& list, int depth) {
    if (list.value.IsNull()) return true;
    if (!list.value.IsSequence()) {
        _diag.Error(list.valueWhere,
                    "expected a list of child objects, found " + KindName(list.value));
        return false;
    }
    bool ok = true;
    for (const auto& item : list.value) {
        // depth + 1 is what lets ReadObject stop at kMaxNesting. A child without a name is called
        // "GameObject", or takes the name of its template.
        auto child = ReadObject(item, At(item, list.valueWhere.file, list.valueWhere), depth + 1,
                                "GameObject");
        if (child)
            o.children.push_back(std::move(*child));
        else
            ok = false;
        if (_diag.count() >= kMaxErrors) return false;
    }
    return ok;
}

// Changes an instance's private copy of the template. It runs before the instance's own components
// and children are read, so paths and indexes see only the template's content and what earlier
// overrides added. Entries apply in order, and a name set by one is the name later paths must use.
bool TreeReader::ApplyOverrides(ObjectDesc& instance, const MapEntry& list, int depth) {
    if (list.value.IsNull()) return true;
    if (!list.value.IsSequence()) {
        _diag.Error(list.valueWhere, "expected a list of overrides, found " + KindName(list.value));
        return false;
    }
    bool ok = true;
    for (const auto& item : list.value) {
        Where w = At(item, list.valueWhere.file, list.valueWhere);
        if (!_diag.CountNode(w)) return false;
        auto entries = ReadMap(item, w.file, w, _diag, "an override");
        if (!entries) {
            ok = false;
            continue;
        }
        // Find the object, by names relative to the instance's root.
        ObjectDesc* target = &instance;
        const ComponentType* type = nullptr;
        int index = 0;
        Where componentWhere = w;
        // Keys are collected first and applied after the loop, so "object" and "component" may
        // stand anywhere in the entry.
        std::vector<MapEntry> rest;
        bool entryOk = true;
        for (auto& e : *entries) {
            if (e.key == "object") {
                if (!e.value.IsScalar()) {
                    _diag.Error(e.valueWhere,
                                "expected a path inside the template, found " + KindName(e.value));
                    entryOk = false;
                    break;
                }
                std::string path = e.value.Scalar();
                std::size_t start = 0;
                // "Frame/Hinge" gives "Frame" (0 to 5), then "Hinge" (6 to 11), each looked up
                // among the children of the object before. An empty path stays at the instance's
                // root. There is no climbing: ".." is looked up like a plain name, which CheckName
                // lets no object take.
                while (entryOk && start < path.size()) {
                    std::size_t end = std::min(path.find('/', start), path.size());
                    std::string seg = path.substr(start, end - start);
                    start = end + 1;
                    if (seg.empty() || seg == ".") continue;
                    auto it = std::find_if(target->children.begin(), target->children.end(),
                                           [&](const ObjectDesc& c) { return c.name == seg; });
                    if (it == target->children.end()) {
                        std::vector<std::string> names;
                        for (auto& c : target->children) names.push_back(c.name);
                        _diag.Error(e.valueWhere, "no object \"" + seg + "\" under \"" +
                                                      target->name + "\" in the template" +
                                                      DidYouMean(seg, names));
                        entryOk = false;
                    } else {
                        target = &*it;
                    }
                }
            } else if (e.key == "component") {
                type = _values.ReadComponentType(e.value, e.valueWhere);
                componentWhere = e.valueWhere;
                if (!type) entryOk = false;
            } else if (e.key == "index") {
                auto n = ParseNumber(e.value);
                // 0 to 1000 without a fraction: 2 passes, 2.5 differs from its floor and is
                // refused.
                if (!n || *n < 0 || *n > 1000 || *n != std::floor(*n)) {
                    _diag.Error(e.valueWhere,
                                "expected a whole number from 0, found " + KindName(e.value));
                    entryOk = false;
                }
                index = static_cast<int>(n.value_or(0));
            } else {
                rest.push_back(e);
            }
        }
        if (!entryOk) {
            ok = false;
            continue;
        }
        if (!type) {
            // Object keys of an object inside the instance.
            for (auto& e : rest) {
                if (e.key == "components") {
                    // Components added to an object inside the instance, after its own.
                    ok = ReadComponents(*target, e, depth) && ok;
                    continue;
                }
                // These would change the shape of the tree or expand another template; components
                // were dealt with above.
                if (e.key == "children" || e.key == "template" ||
                    e.key == "overrides" ||
                    std::find(kObjectKeys.begin(), kObjectKeys.end(), e.key) == kObjectKeys.end()) {
                    _diag.Error(e.keyWhere,
                                "an override sets object keys (name, tag, layer, active, position, "
                                "rotation, scale), adds \"components\" or, with \"component\", "
                                "sets fields; not \"" +
                                    e.key + "\"");
                    ok = false;
                } else {
                    ok = ReadObjectKey(*target, e) && ok;
                }
            }
            continue;
        }
        ComponentDesc* comp = nullptr;
        int seen = 0;
        // The type must match exactly. With components A, B, A and index 1, the first A moves seen
        // to 1, B takes no number, and the second A is chosen. seen equals index only once, so no
        // break is needed.
        for (auto& c : target->components)
            if (c.type == type && seen++ == index) comp = &c;
        if (!comp) {
            _diag.Error(componentWhere,
                        "object \"" + target->name + "\" of the template has no " + type->name +
                            (index ? " number " + std::to_string(index) : std::string()) +
                            " to override");
            ok = false;
            continue;
        }
        std::vector<MapEntry> fields;
        for (auto& e : rest) {
            if (e.key == "enabled" && !type->FindField("enabled")) {
                auto b = ParseBool(e.value);
                if (!b) {
                    _diag.Error(e.valueWhere, "expected true or false, found " + KindName(e.value));
                    ok = false;
                }
                comp->enabled = b.value_or(comp->enabled);
            } else {
                fields.push_back(e);
            }
        }
        auto find = [type](const std::string& n) { return type->FindField(n); };
        auto names = [type] {
            std::vector<std::string> out;
            for (const FieldInfo* f : type->AllFields()) out.push_back(f->name);
            return out;
        };
        // Unlike in ReadComponents, the list passed in already holds the template's values.
        ok = _values.ReadFields(fields, find, names, type->name, comp->fields, depth) && ok;
    }
    return ok;
}

}  // namespace tether::data
