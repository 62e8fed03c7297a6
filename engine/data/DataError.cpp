/*
 * Formats located errors and keeps file names at stable addresses for marks to share.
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
    // A set never moves its elements, so earlier pointers survive later inserts, and a repeated
    // name returns the same pointer.
    return &*names.insert(name).first;
}

DataError ErrorAt(const Where& where, const std::string& file, std::string message) {
    return {where.file ? *where.file : file, where.line > 0 ? where.line : 1,
            where.column > 0 ? where.column : 1, std::move(message)};
}

}  // namespace tether::data
