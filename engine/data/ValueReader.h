// Reads one level-data value from YAML against the registered type of its field, checking
// its shape, names (enums, layers, component types, operations) and paths as it goes.
#pragma once

#include "engine/core/Project.h"
#include "engine/data/ContentSource.h"
#include "engine/data/LevelValue.h"
#include "engine/data/NearestName.h"
#include "engine/data/YamlRead.h"

#include <optional>
#include <string>

namespace tether::data {

class ValueReader {
public:
    ValueReader(const ProjectSettings& project, const ContentSource& content, Diagnostics& diag)
        : _project(project), _content(content), _diag(diag) {}

    /// The value of a field of type `type`, or nothing (with errors) when it does not fit.
    std::optional<LevelValue> Read(const TypeDesc& type, const YAML::Node& node, const Where& where,
                                   int depth);
    /// A layer number from its name, or nothing (with an error and a suggestion).
    std::optional<int> ReadLayer(const YAML::Node& node, const Where& where);
    std::optional<std::string> ReadTag(const YAML::Node& node, const Where& where);
    /// A registered component type from its name.
    const ComponentType* ReadComponentType(const YAML::Node& node, const Where& where);
    /// Fields of a struct or component, each checked against `find`.
    template <class Find, class Names>
    bool ReadFields(const std::vector<MapEntry>& entries, Find find, Names names,
                    std::string_view owner, FieldValues& out, int depth);

    Diagnostics& diag() { return _diag; }

private:
    std::optional<std::any> ReadPlain(const TypeDesc& type, const YAML::Node& node,
                                      const Where& where);
    std::optional<LevelValue> ReadRef(const TypeDesc& type, const YAML::Node& node,
                                      const Where& where);
    std::optional<std::vector<ListenerDesc>> ReadListeners(const TypeDesc& type,
                                                           const YAML::Node& node,
                                                           const Where& where, int depth);
    std::optional<ListenerDesc> ReadListener(const TypeDesc& event, const YAML::Node& node,
                                             const Where& where, int depth);
    std::optional<std::string> ReadContentPath(const YAML::Node& node, const Where& where,
                                               bool isTemplate);
    void Expected(const Where& where, const std::string& what, const YAML::Node& found);
    /// Whether a number (or each axis of a vector) lies in the field's range; an error
    /// naming the field and the range when it does not.
    bool InRange(const FieldInfo& field, const LevelValue& value);

    const ProjectSettings& _project;
    const ContentSource& _content;
    Diagnostics& _diag;
};

/// The name of a type as a designer reads it ("float", "GameObject", "List<Rigidbody>").
std::string TypeLabel(const TypeDesc& type);

template <class Find, class Names>
bool ValueReader::ReadFields(const std::vector<MapEntry>& entries, Find find, Names names,
                             std::string_view owner, FieldValues& out, int depth) {
    bool ok = true;
    for (const MapEntry& e : entries) {
        const FieldInfo* field = find(e.key);
        if (!field) {
            _diag.Error(e.keyWhere, "unknown field \"" + e.key + "\" of " + std::string(owner) +
                                        DidYouMean(e.key, names()));
            ok = false;
            continue;
        }
        auto value = Read(*field->type, e.value, e.valueWhere, depth + 1);
        if (!value || (field->range && !InRange(*field, *value))) {
            ok = false;
            continue;
        }
        MergeField(out, field, std::move(*value));
    }
    return ok;
}

}  // namespace tether::data
