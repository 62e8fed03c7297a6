/*
 * Links and counts described object trees, and merges field values so that later ones override
 * earlier ones.
 */
#include "engine/data/ObjectDesc.h"

namespace tether::data {
namespace {
// Stores addresses of vector elements, so changing a children list afterwards can leave them
// dangling.
void Link(ObjectDesc& o, ObjectDesc* parent) {
    o.parent = parent;
    for (auto& c : o.children) Link(c, &o);
}
std::size_t Count(const ObjectDesc& o) {
    std::size_t n = 1;
    for (auto& c : o.children) n += Count(c);
    return n;
}
}  // namespace

void LinkParents(std::vector<ObjectDesc>& roots) {
    for (auto& r : roots) Link(r, nullptr);
}

std::size_t CountObjects(const std::vector<ObjectDesc>& roots) {
    std::size_t n = 0;
    for (auto& r : roots) n += Count(r);
    return n;
}

void MergeField(FieldValues& fields, const FieldInfo* field, LevelValue value) {
    for (auto& [f, v] : fields) {
        if (f != field) continue;
        // Merging {y: 5} into {x: 1, y: 2} gives {x: 1, y: 5}; a list is replaced whole.
        if (v.kind == LevelValue::Kind::Struct && value.kind == LevelValue::Kind::Struct) {
            for (auto& [sf, sv] : value.fields) MergeField(v.fields, sf, std::move(sv));
            v.where = value.where;
        } else {
            v = std::move(value);
        }
        return;
    }
    fields.push_back({field, std::move(value)});
}

}  // namespace tether::data
