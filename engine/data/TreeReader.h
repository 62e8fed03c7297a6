// Reads scene and template files into object trees: object keys, components and their
// fields, children, and template instances expanded with their overrides. Templates are
// read once per cache; a template that includes itself, directly or not, is refused.
#pragma once

#include "engine/data/ObjectDesc.h"
#include "engine/data/ValueReader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tether::data {

/// Templates already read and checked, by content path; kept by a loader across loads.
struct TemplateCache {
    std::map<std::string, std::shared_ptr<const ObjectDesc>, std::less<>> templates;
};

class TreeReader {
public:
    TreeReader(const ProjectSettings& project, const ContentSource& content, Diagnostics& diag,
               TemplateCache& cache)
        : _content(content), _diag(diag), _cache(cache), _values(project, content, diag) {}

    /// The root objects of a scene file ("objects: [...]").
    std::optional<std::vector<ObjectDesc>> ReadScene(std::string_view text,
                                                     const std::string& file);
    /// The root object of a template file; `file` is its content path when it has one.
    std::optional<ObjectDesc> ReadTemplateText(std::string_view text, const std::string& file);
    /// A template by content path, read through the cache; null (with errors) when refused.
    std::shared_ptr<const ObjectDesc> ReadTemplate(const std::string& path, const Where& where);

private:
    std::optional<std::vector<ObjectDesc>> ReadSceneUnguarded(std::string_view text,
                                                              const std::string& file);
    std::optional<ObjectDesc> ReadTemplateUnguarded(std::string_view text, const std::string& file);
    std::optional<ObjectDesc> ReadObject(const YAML::Node& node, const Where& where, int depth,
                                         const std::string& defaultName, bool templateRoot = false);
    bool ReadObjectKey(ObjectDesc& o, const MapEntry& e);
    bool ReadComponents(ObjectDesc& o, const MapEntry& e, int depth);
    bool ReadChildren(ObjectDesc& o, const MapEntry& e, int depth);
    bool ApplyOverrides(ObjectDesc& instance, const MapEntry& e, int depth);
    bool CheckName(const std::string& name, const Where& where);

    const ContentSource& _content;
    Diagnostics& _diag;
    TemplateCache& _cache;
    ValueReader _values;
    std::vector<std::string> _stack;       // templates being read, outermost first
    std::map<std::string, bool> _refused;  // templates refused during this reader's life
};

/// Height of an object tree (1 for a lone object).
int TreeHeight(const ObjectDesc& o);

}  // namespace tether::data
