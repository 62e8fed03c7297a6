/*
 * Formats located errors as text and keeps one lasting copy of each file name.
 */
#include "engine/data/DataError.h"

#include <set>

namespace tether::data {

std::string DataError::ToString() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

std::string FormatErrors(const DataErrors& errors) {
    std::string out;
    for (auto& e : errors) out += e.ToString() + "\n";
    return out;
}

const std::string* InternFileName(const std::string& name) {
    static std::set<std::string> names;
    // A std::set never moves its elements, so the address outlives later insertions, and equal
    // names share one pointer.
    return &*names.insert(name).first;
}

}  // namespace tether::data
