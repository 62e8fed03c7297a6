/*
 * Turns YAML nodes into typed values, led by the registered description of the type each field
 * expects. Read is the entry point: it picks a branch by kind, and lists and structs come back to
 * it for their parts one level deeper, structs by way of ReadFields, which also applies InRange.
 * References and listener targets are checked for shape and kept as path text; no object is looked
 * up here. A refused value comes back as nullopt (or null) while the reason goes to the shared
 * Diagnostics, so callers pass the failure up without reporting it again. That same Diagnostics
 * counts values, which bounds the work one load can cause.
 */
#include "engine/data/ValueReader.h"

#include "engine/core/Transform.h"
#include "engine/data/Callables.h"
#include "engine/data/ContentPath.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <climits>
#include <cmath>

namespace tether::data {

// Recurses through list elements, so a list of lists of float reads "List<List<float>>". A
// reference is labelled by the type it points to, not by its own registered name.
std::string TypeLabel(const TypeDesc& type) {
    switch (type.kind) {
        case ValueKind::Ref:
            return detail::PlainName(type.refTarget);
        case ValueKind::List:
            return "List<" + TypeLabel(*type.element) + ">";
        default:
            return type.name;
    }
}

void ValueReader::Expected(const Where& where, const std::string& what, const YAML::Node& found) {
    _diag.Error(where, "expected " + what + ", found " + KindName(found));
}

// Flattens the number or vector into axes and tests them one by one against inclusive bounds. The
// caller must have checked that field.range is set, as ReadFields does. The casts match exact C++
// types, so they depend on ReadPlain storing a float for a float field and an int for an int
// field.
bool ValueReader::InRange(const FieldInfo& field, const LevelValue& value) {
    std::vector<double> axes;
    const std::any& v = value.plain;
    if (auto* f = std::any_cast<float>(&v))
        axes = {*f};
    else if (auto* d = std::any_cast<double>(&v))
        axes = {*d};
    else if (auto* i = std::any_cast<int>(&v))
        axes = {double(*i)};
    else if (auto* v2 = std::any_cast<Vec2>(&v))
        axes = {(*v2)[0], (*v2)[1]};
    else if (auto* v3 = std::any_cast<Vec3>(&v))
        axes = {(*v3)[0], (*v3)[1], (*v3)[2]};
    const NumberRange& r = *field.range;
    // Stops at the first axis out of range, so a value gives at most one range error. With a range
    // of 0 to 3, the vector [1, 5, 9] reports element [1] as 5 and does not mention 9.
    for (std::size_t a = 0; a < axes.size(); ++a) {
        if (axes[a] >= r.min && axes[a] <= r.max) continue;
        const std::string name =
            axes.size() > 1 ? field.name + "[" + std::to_string(a) + "]" : field.name;
        // Whole numbers as written; FormatNumber would round a large one.
        const auto text = [](double n) {
            // 1234567 prints in full here, where FormatNumber would give 1.23457e+06. The 1e15
            // bound also keeps the cast to long long within range.
            return n == std::floor(n) && std::abs(n) < 1e15
                       ? std::to_string(static_cast<long long>(n))
                       : FormatNumber(n);
        };
        _diag.Error(value.where, name + " is " + text(axes[a]) + "; it must be from " +
                                     text(r.min) + " to " + text(r.max));
        return false;
    }
    return true;
}

// Reads one value of any kind. The result keeps the address of `type`, so the type description
// must outlive the value. A null node is accepted for lists, structs, events and references and
// means an empty one.
std::optional<LevelValue> ValueReader::Read(const TypeDesc& type, const YAML::Node& node,
                                            const Where& where, int depth) {
    // Counted before anything else, so refused values use up the budget too.
    if (!_diag.CountNode(where)) return std::nullopt;
    // Checked before any branch can recurse, which bounds the call stack however the types refer
    // to one another.
    if (depth > kMaxNesting) {
        _diag.Error(where, "values nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return std::nullopt;
    }
    LevelValue v;
    v.type = &type;
    v.where = where;
    switch (type.kind) {
        case ValueKind::Plain:
        case ValueKind::Enum: {
            auto plain = ReadPlain(type, node, where);
            if (!plain) return std::nullopt;
            v.kind = LevelValue::Kind::Plain;
            v.plain = std::move(*plain);
            return v;
        }
        case ValueKind::Ref:
            return ReadRef(type, node, where);
        case ValueKind::List: {
            v.kind = LevelValue::Kind::List;
            if (node.IsNull()) return v;
            if (!node.IsSequence()) {
                Expected(where, "a list of " + TypeLabel(*type.element), node);
                return std::nullopt;
            }
            // Tested before the loop, so an oversized list is refused without reading a single
            // item.
            if (node.size() > kMaxListItems) {
                _diag.Error(where,
                            "a list of more than " + std::to_string(kMaxListItems) + " items");
                return std::nullopt;
            }
            // A bad item does not end the loop: later items are still read so that one load
            // reports several mistakes. The list as a whole is then refused, because dropping the
            // bad items would shift the positions of the rest.
            bool ok = true;
            for (const auto& item : node) {
                auto element = Read(*type.element, item, At(item, where.file, where), depth + 1);
                if (element)
                    v.items.push_back(std::move(*element));
                else
                    ok = false;
                // Past this limit Diagnostics::Error drops messages, so reading on would tell the
                // user nothing more.
                if (_diag.count() >= kMaxErrors) return std::nullopt;
            }
            if (!ok) return std::nullopt;
            return v;
        }
        case ValueKind::Struct: {
            v.kind = LevelValue::Kind::Struct;
            // Null gives a struct with no fields listed, which is different from a refusal.
            if (node.IsNull()) return v;
            auto entries = ReadMap(node, where.file, where, _diag, TypeLabel(type));
            if (!entries) return std::nullopt;
            // ReadFields takes a null result from this lookup to mean an unknown key.
            auto find = [&type](const std::string& n) { return type.FindField(n); };
            // Passed as a function so that the list of names is built only when a key is unknown
            // and a suggestion is needed.
            auto names = [&type] {
                std::vector<std::string> out;
                for (auto& f : type.fields) out.push_back(f.name);
                return out;
            };
            // The depth goes in unchanged because ReadFields adds the one level itself; the list
            // branch above adds its own.
            if (!ReadFields(*entries, find, names, TypeLabel(type), v.fields, depth))
                return std::nullopt;
            return v;
        }
        case ValueKind::Event: {
            v.kind = LevelValue::Kind::Event;
            // ReadListeners adds one level for a listener and ReadListener one more for its
            // arguments: with an event at depth 3, listeners are at 4 and their fixed arguments at
            // 5.
            auto listeners = ReadListeners(type, node, where, depth);
            if (!listeners) return std::nullopt;
            v.listeners = std::move(*listeners);
            return v;
        }
    }
    return std::nullopt;
}

// Chooses the parser by the field's C++ type and returns an any holding that type, or what
// enumToAny makes for an enum. Types with no branch here fall through to the error at the end.
std::optional<std::any> ValueReader::ReadPlain(const TypeDesc& type, const YAML::Node& node,
                                               const Where& where) {
    const std::type_index t = type.type;
    if (type.kind == ValueKind::Enum) {
        // Names must match exactly, including case. A number is not taken as an enum's underlying
        // value; it is compared as text like any other scalar.
        if (node.IsScalar())
            for (auto& [name, value] : type.enumValues)
                if (name == node.Scalar()) return type.enumToAny(value);
        std::vector<std::string> names;
        for (auto& [name, value] : type.enumValues) names.push_back(name);
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        _diag.Error(where, "expected a " + type.name + " (" + list + "), found " + KindName(node) +
                               (node.IsScalar() ? DidYouMean(node.Scalar(), names) : ""));
        return std::nullopt;
    }
    if (t == typeid(float) || t == typeid(double)) {
        auto n = ParseNumber(node);
        // The largest float is about 3.4e38, so the 3.0e38 limit keeps the narrowing cast below
        // finite. A double field takes larger numbers: 1e100 fits there but is refused for a
        // float.
        if (!n || (t == typeid(float) && std::abs(*n) > 3.0e38)) {
            Expected(where, "a number", node);
            return std::nullopt;
        }
        if (t == typeid(float)) return std::any(static_cast<float>(*n));
        return std::any(*n);
    }
    if (t == typeid(int)) {
        auto n = ParseNumber(node);
        // A number without a fraction is accepted however it is written, so 3.0 gives 3 while 2.5
        // is refused. The bounds must be tested before the cast, since converting an out-of-range
        // double to int is undefined.
        if (!n || *n != std::floor(*n) || *n < INT_MIN || *n > INT_MAX) {
            Expected(where, "a whole number", node);
            return std::nullopt;
        }
        return std::any(static_cast<int>(*n));
    }
    if (t == typeid(bool)) {
        auto b = ParseBool(node);
        if (!b) {
            Expected(where, "true or false", node);
            return std::nullopt;
        }
        return std::any(*b);
    }
    if (t == typeid(std::string)) {
        // Null becomes empty text. Any scalar is taken as its written characters, so an unquoted 5
        // in a text field gives "5".
        if (node.IsNull()) return std::any(std::string());
        if (!node.IsScalar()) {
            Expected(where, "text", node);
            return std::nullopt;
        }
        return std::any(node.Scalar());
    }
    if (t == typeid(Vec2) || t == typeid(Vec3) || t == typeid(Vec4)) {
        std::size_t n = t == typeid(Vec2) ? 2 : t == typeid(Vec3) ? 3 : 4;
        auto f = ParseFloats(node, n, n);
        // ParseFloats says only that the list did not fit; FloatsProblem then walks the node
        // again, with the same bounds, to find out why.
        if (!f) {
            _diag.Error(where, "expected a list of " + std::to_string(n) +
                                   " numbers: " + FloatsProblem(node, n, n, ""));
            return std::nullopt;
        }
        if (n == 2) return std::any(Vec2((*f)[0], (*f)[1]));
        if (n == 3) return std::any(Vec3((*f)[0], (*f)[1], (*f)[2]));
        return std::any(Vec4((*f)[0], (*f)[1], (*f)[2], (*f)[3]));
    }
    if (t == typeid(Quat)) {
        // The length decides the meaning: three numbers are Euler angles in degrees, four are a
        // quaternion.
        auto f = ParseFloats(node, 3, 4);
        if (!f) {
            Expected(where, "Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w]", node);
            return std::nullopt;
        }
        if (f->size() == 3)
            return std::any(math::FromEulerDegrees(Vec3((*f)[0], (*f)[1], (*f)[2])));
        // The file's order is x, y, z, w but the constructor takes w first, hence index 3 in
        // front. [0, 0, 0, 1] is the identity rotation.
        Quat q((*f)[3], (*f)[0], (*f)[1], (*f)[2]);
        // The input need not have unit length, since it is normalized below: [0, 0, 0, 2] becomes
        // [0, 0, 0, 1]. One with almost no length has no direction to recover, so it is refused.
        if (glm::length(q) < 1e-6f) {
            _diag.Error(where, "a quaternion of length zero is no rotation");
            return std::nullopt;
        }
        return std::any(glm::normalize(q));
    }
    if (t == typeid(Color)) {
        // A hex colour must be quoted in the file: after a space, YAML takes an unquoted # as the
        // start of a comment, and the field would then read as null and be refused below. Text
        // that is not a hex colour also falls through to that error.
        if (node.IsScalar()) {
            if (auto c = Color::FromHex(node.Scalar())) return std::any(*c);
        } else if (auto f = ParseFloats(node, 3, 4)) {
            // Three numbers give an opaque colour: the missing alpha becomes 1.
            return std::any(Color{(*f)[0], (*f)[1], (*f)[2], f->size() == 4 ? (*f)[3] : 1.0f});
        }
        Expected(where, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", node);
        return std::nullopt;
    }
    if (t == typeid(LayerMask)) {
        LayerMask mask;
        if (node.IsNull()) return std::any(mask);
        // These two words are tested before layer names, so as a lone scalar they win over a layer
        // of the same name. Inside a list they get no special treatment and are looked up as
        // layers.
        if (node.IsScalar() && node.Scalar() == "Everything")
            return std::any(LayerMask::Everything());
        if (node.IsScalar() && node.Scalar() == "Nothing") return std::any(mask);
        if (node.IsScalar()) {
            auto layer = ReadLayer(node, where);
            if (!layer) return std::nullopt;
            return std::any(LayerMask::Of(*layer));
        }
        if (!node.IsSequence()) {
            Expected(where, "a list of layer names", node);
            return std::nullopt;
        }
        // An empty list leaves the mask as it was built, the same result as null or "Nothing".
        // Unknown names do not end the loop, so the misspelt ones are reported together.
        bool ok = true;
        for (const auto& item : node) {
            auto layer = ReadLayer(item, At(item, where.file, where));
            if (layer)
                mask.value |= LayerMask::Of(*layer).value;
            else
                ok = false;
        }
        if (!ok) return std::nullopt;
        return std::any(mask);
    }
    if (t == typeid(AnimationCurve)) {
        if (node.IsNull()) return std::any(AnimationCurve());
        if (!node.IsSequence() || node.size() > kMaxListItems) {
            Expected(where, "a list of keys [time, value] or [time, value, inTangent, outTangent]",
                     node);
            return std::nullopt;
        }
        // Keys may mix the list and map forms within one curve.
        std::vector<CurveKey> keys;
        for (const auto& item : node) {
            Where kw = At(item, where.file, where);
            // Curve keys do not pass through Read, so they are charged to the value budget here.
            if (!_diag.CountNode(kw)) return std::nullopt;
            CurveKey key;
            if (item.IsMap()) {
                auto entries = ReadMap(item, where.file, kw, _diag, "a curve key");
                if (!entries) return std::nullopt;
                for (auto& e : *entries) {
                    // Points at the member the key names, so one piece of code parses and stores
                    // all four. Members left out of the map keep the value CurveKey starts with.
                    float* slot = e.key == "time"         ? &key.time
                                  : e.key == "value"      ? &key.value
                                  : e.key == "inTangent"  ? &key.inTangent
                                  : e.key == "outTangent" ? &key.outTangent
                                                          : nullptr;
                    if (!slot) {
                        _diag.Error(e.keyWhere, "unknown key \"" + e.key + "\" of a curve key" +
                                                    DidYouMean(e.key, {"time", "value", "inTangent",
                                                                       "outTangent"}));
                        return std::nullopt;
                    }
                    auto n = ParseNumber(e.value);
                    if (!n || std::abs(*n) > 3.0e38) {
                        Expected(e.valueWhere, "a number", e.value);
                        return std::nullopt;
                    }
                    *slot = static_cast<float>(*n);
                }
            } else if (auto f = ParseFloats(item, 2, 4); f && f->size() != 3) {
                // With two numbers the tangents are 0: [1, 5] gives time 1, value 5 and flat
                // tangents. Three numbers do not get here, because the condition above excludes
                // that size and sends them to the error.
                key = {(*f)[0], (*f)[1], f->size() == 4 ? (*f)[2] : 0.0f,
                       f->size() == 4 ? (*f)[3] : 0.0f};
            } else {
                Expected(kw, "a curve key [time, value] or [time, value, inTangent, outTangent]",
                         item);
                return std::nullopt;
            }
            // Times must strictly increase, so keys at 0, 0.5 and 0.5 are refused at the third.
            // The comparison uses the stored floats, so two times that differ only beyond float
            // precision count as equal.
            if (!keys.empty() && key.time <= keys.back().time) {
                _diag.Error(kw, "curve keys must go forward in time");
                return std::nullopt;
            }
            keys.push_back(key);
        }
        return std::any(AnimationCurve(std::move(keys)));
    }
    // Both kinds hold a content path and differ here only in the result type and in the .yaml rule
    // of ReadContentPath. Null gives a reference with no path set and skips the checks.
    if (t == typeid(TemplateRef) || t == typeid(AssetRef)) {
        bool isTemplate = t == typeid(TemplateRef);
        if (node.IsNull()) return isTemplate ? std::any(TemplateRef{}) : std::any(AssetRef{});
        auto path = ReadContentPath(node, where, isTemplate);
        if (!path) return std::nullopt;
        return isTemplate ? std::any(TemplateRef{*path}) : std::any(AssetRef{*path});
    }
    // Reached by a registered plain type that has no parser above; supporting a new type means
    // adding a branch before this line.
    _diag.Error(where, "fields of type " + type.name + " cannot be set from level data");
    return std::nullopt;
}

// Checks run from form to existence: the content source is asked only about paths that
// CheckContentPath accepted. The result is the path that check returned, which callers must use
// instead of the text in the file.
std::optional<std::string> ValueReader::ReadContentPath(const YAML::Node& node, const Where& where,
                                                        bool isTemplate) {
    if (!node.IsScalar()) {
        Expected(where, "a path under content/", node);
        return std::nullopt;
    }
    auto check = CheckContentPath(node.Scalar());
    if (!check.path) {
        _diag.Error(where, check.error);
        return std::nullopt;
    }
    // The comparison is case-sensitive, so "door.YAML" is refused as a template.
    if (isTemplate && !check.path->ends_with(".yaml")) {
        _diag.Error(where, "a template is a .yaml file: \"" + *check.path + "\"");
        return std::nullopt;
    }
    // Tests existence alone; the file is not opened or parsed at this point.
    if (!_content.Exists(*check.path)) {
        _diag.Error(where, std::string(isTemplate ? "no template file" : "no asset file") + " \"" +
                               *check.path + "\" under content/");
        return std::nullopt;
    }
    return check.path;
}

// A negative number from NameToLayer means the name is unknown. Layers go by name only: a number
// in the file is looked up as if it were a name.
std::optional<int> ValueReader::ReadLayer(const YAML::Node& node, const Where& where) {
    if (node.IsScalar()) {
        int layer = _project.NameToLayer(node.Scalar());
        if (layer >= 0) return layer;
    }
    std::vector<std::string> names;
    // Layer slots without a name are left out, so an empty text cannot be suggested.
    for (auto& n : _project.layerNames)
        if (!n.empty()) names.push_back(n);
    _diag.Error(where, "unknown layer " + KindName(node) +
                           (node.IsScalar() ? DidYouMean(node.Scalar(), names) : ""));
    return std::nullopt;
}

std::optional<std::string> ValueReader::ReadTag(const YAML::Node& node, const Where& where) {
    if (node.IsScalar() && _project.HasTag(node.Scalar())) return node.Scalar();
    _diag.Error(where, "unknown tag " + KindName(node) +
                           (node.IsScalar() ? DidYouMean(node.Scalar(), _project.tags) : ""));
    return std::nullopt;
}

// The pointer comes from the type registry and is not the caller's to delete. Null means that the
// error is already reported.
const ComponentType* ValueReader::ReadComponentType(const YAML::Node& node, const Where& where) {
    if (node.IsScalar())
        if (const ComponentType* t = TypeRegistry::Instance().Find(node.Scalar())) return t;
    _diag.Error(
        where,
        "unknown component type " + KindName(node) +
            (node.IsScalar() ? DidYouMean(node.Scalar(), TypeRegistry::Instance().Names()) : ""));
    return nullptr;
}

// Accepts three forms: null for no reference, a bare path, or a map with "object" and optional
// "component" and "index". The path is stored as written and is not matched against objects here,
// so a well-formed path to a missing object passes.
std::optional<LevelValue> ValueReader::ReadRef(const TypeDesc& type, const YAML::Node& node,
                                               const Where& where) {
    LevelValue v;
    v.kind = LevelValue::Kind::Ref;
    v.type = &type;
    v.where = where;
    v.ref.where = where;
    if (node.IsNull()) return v;
    if (node.IsScalar()) {
        // A quoted empty text is a scalar, not null. It is refused so that it cannot pass for an
        // intended "no reference".
        if (node.Scalar().empty()) {
            _diag.Error(where, "an empty path: write null for no reference");
            return std::nullopt;
        }
        v.ref.path = node.Scalar();
        return v;
    }
    if (!node.IsMap()) {
        Expected(where, "a path (\"/Level/Ball\", \"../Ball\") or {object: path, component: Type}",
                 node);
        return std::nullopt;
    }
    auto entries = ReadMap(node, where.file, where, _diag, "a reference");
    if (!entries) return std::nullopt;
    bool hasObject = false;
    for (auto& e : *entries) {
        if (e.key == "object") {
            if (!e.value.IsScalar() || e.value.Scalar().empty()) {
                Expected(e.valueWhere, "an object path", e.value);
                return std::nullopt;
            }
            v.ref.path = e.value.Scalar();
            hasObject = true;
        } else if (e.key == "component") {
            // A field that holds the object itself has no use for a component, so naming one is an
            // error and is not silently ignored.
            if (type.refToObject) {
                _diag.Error(e.keyWhere, "this field holds a GameObject: name no component");
                return std::nullopt;
            }
            v.ref.component = ReadComponentType(e.value, e.valueWhere);
            if (!v.ref.component) return std::nullopt;
        } else if (e.key == "index") {
            // Accepts whole numbers from 0 to 1000 inclusive; 2.5 and 1001 are both refused. The
            // range test comes before the cast to int.
            auto n = ParseNumber(e.value);
            if (!n || *n < 0 || *n > 1000 || *n != std::floor(*n)) {
                Expected(e.valueWhere, "a whole number from 0", e.value);
                return std::nullopt;
            }
            v.ref.index = static_cast<int>(*n);
        } else {
            _diag.Error(e.keyWhere, "unknown key \"" + e.key + "\" of a reference" +
                                        DidYouMean(e.key, {"object", "component", "index"}));
            return std::nullopt;
        }
    }
    // Checked after the loop because keys may come in any order. A map with just "component" is
    // refused here.
    if (!hasObject) {
        _diag.Error(where, "a reference needs \"object\": the path of the object");
        return std::nullopt;
    }
    return v;
}

// Null means no listeners. The size limit is tested before any listener is read, and a bad
// listener refuses the whole event after the others have been read for their errors.
std::optional<std::vector<ListenerDesc>> ValueReader::ReadListeners(const TypeDesc& type,
                                                                    const YAML::Node& node,
                                                                    const Where& where, int depth) {
    std::vector<ListenerDesc> out;
    if (node.IsNull()) return out;
    if (!node.IsSequence()) {
        Expected(where, "a list of listeners {target, component, call, args}", node);
        return std::nullopt;
    }
    if (node.size() > kMaxListeners) {
        _diag.Error(where, "an event with " + std::to_string(node.size()) +
                               " listeners; one event calls at most " +
                               std::to_string(kMaxListeners));
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& item : node) {
        auto l = ReadListener(type, item, At(item, where.file, where), depth + 1);
        if (l)
            out.push_back(std::move(*l));
        else
            ok = false;
    }
    if (!ok) return std::nullopt;
    return out;
}

// Works in two steps: it collects the keys, then resolves the operation and its arguments. The
// split is needed because "call" may stand before "component" in the file, and the component
// decides where the operation is searched.
std::optional<ListenerDesc> ValueReader::ReadListener(const TypeDesc& event, const YAML::Node& node,
                                                      const Where& where, int depth) {
    if (!_diag.CountNode(where)) return std::nullopt;
    auto entries = ReadMap(node, where.file, where, _diag, "a listener");
    if (!entries) return std::nullopt;
    ListenerDesc l;
    l.where = where;
    l.target.where = where;
    // These point into `entries`, which must stay alive and unchanged until the function returns.
    const MapEntry* call = nullptr;
    const MapEntry* args = nullptr;
    bool hasTarget = false;
    for (auto& e : *entries) {
        if (e.key == "target") {
            if (!e.value.IsScalar() || e.value.Scalar().empty()) {
                Expected(e.valueWhere, "the path of the target object", e.value);
                return std::nullopt;
            }
            l.target.path = e.value.Scalar();
            // Moves the target's position from the start of the listener to the path itself, so
            // later messages can point at the path.
            l.target.where = e.valueWhere;
            hasTarget = true;
        } else if (e.key == "component") {
            l.target.component = ReadComponentType(e.value, e.valueWhere);
            if (!l.target.component) return std::nullopt;
        } else if (e.key == "index") {
            auto n = ParseNumber(e.value);
            if (!n || *n < 0 || *n > 1000 || *n != std::floor(*n)) {
                Expected(e.valueWhere, "a whole number from 0", e.value);
                return std::nullopt;
            }
            l.target.index = static_cast<int>(*n);
        } else if (e.key == "call") {
            call = &e;
        } else if (e.key == "args") {
            args = &e;
        } else {
            _diag.Error(e.keyWhere,
                        "unknown key \"" + e.key + "\" of a listener" +
                            DidYouMean(e.key, {"target", "component", "call", "args", "index"}));
            return std::nullopt;
        }
    }
    if (!hasTarget) {
        _diag.Error(where, "a listener needs \"target\": the path of the object it calls");
        return std::nullopt;
    }
    // A missing call is reported at the listener, one of the wrong shape at its own value.
    if (!call || !call->value.IsScalar()) {
        _diag.Error(call ? call->valueWhere : where,
                    "a listener needs \"call\": the operation to call");
        return std::nullopt;
    }
    const std::string& opName = call->value.Scalar();
    // With a component named, only that component's operations are searched; without one, only
    // those of GameObject. There is no fallback from one to the other.
    if (l.target.component) {
        l.call = FindComponentCallable(*l.target.component, opName);
        if (!l.call) {
            _diag.Error(call->valueWhere,
                        "unknown operation \"" + opName + "\" of " + l.target.component->name +
                            DidYouMean(opName, ComponentCallableNames(*l.target.component)));
            return std::nullopt;
        }
    } else {
        l.call = FindObjectCallable(opName);
        if (!l.call) {
            _diag.Error(call->valueWhere, "unknown operation \"" + opName +
                                              "\" of GameObject (name the component that has it)" +
                                              DidYouMean(opName, ObjectCallableNames()));
            return std::nullopt;
        }
    }
    const auto& params = l.call->params;
    // Writes parameter types as "(float, GameObject)", or "()" when there are none.
    auto signature = [](const std::vector<const TypeDesc*>& types) {
        std::string s = "(";
        for (std::size_t i = 0; i < types.size(); ++i) s += (i ? ", " : "") + TypeLabel(*types[i]);
        return s + ")";
    };
    if (!args) {
        // No fixed arguments: the operation receives the event's own, or nothing at all.
        bool same = params.size() == event.eventArgs.size();
        // Types must be identical, in the same order and number; nothing is converted. For an
        // event that passes (float), an operation taking (float) receives it, one taking () is
        // called with nothing, and one taking (int) is refused.
        for (std::size_t i = 0; same && i < params.size(); ++i)
            same = params[i]->type == event.eventArgs[i]->type;
        if (same && !params.empty())
            l.passEventArgs = true;
        else if (!params.empty()) {
            _diag.Error(call->valueWhere, "operation \"" + opName + "\" takes " +
                                              signature(params) + " but the event passes " +
                                              signature(event.eventArgs) + ": give fixed args");
            return std::nullopt;
        }
        return l;
    }
    // An "args" key left blank is null, not a list, and is refused. An empty list is valid just
    // for an operation without parameters: it does not fall back to the event's own arguments.
    if (!args->value.IsSequence()) {
        Expected(args->valueWhere, "a list of arguments", args->value);
        return std::nullopt;
    }
    if (args->value.size() != params.size()) {
        _diag.Error(args->valueWhere, "operation \"" + opName + "\" takes " + signature(params) +
                                          ", " + std::to_string(params.size()) +
                                          " argument(s), not " +
                                          std::to_string(args->value.size()));
        return std::nullopt;
    }
    std::size_t i = 0;
    for (const auto& a : args->value) {
        const TypeDesc& p = *params[i++];
        Where aw = At(a, where.file, args->valueWhere);
        // Lists, structs and events are turned away before Read, which would otherwise accept
        // them.
        if (p.kind != ValueKind::Plain && p.kind != ValueKind::Enum && p.kind != ValueKind::Ref) {
            _diag.Error(aw, "a " + TypeLabel(p) + " cannot be given as a fixed argument");
            return std::nullopt;
        }
        // Fixed arguments follow the same rules as fields of the same type, except that no field
        // range applies to them.
        auto v = Read(p, a, aw, depth + 1);
        if (!v) return std::nullopt;
        l.args.push_back(std::move(*v));
    }
    return l;
}

}  // namespace tether::data
