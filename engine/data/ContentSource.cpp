/*
 * Serves content files from a folder or from a map in memory. The folder version sends each path
 * through Inside, which resolves links before comparing with the root, and only then looks at the
 * file; failures come back as empty results, with WhyUnreadable repeating the tests to word the
 * reason.
 */
#include "engine/data/ContentSource.h"

#include "engine/data/LoadLimits.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tether::data {

DirectoryContent::DirectoryContent(std::string root) : _root(std::move(root)) {}

std::optional<std::string> DirectoryContent::Inside(const std::string& path) const {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::path(_root), ec);
    if (ec) return std::nullopt;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file still
    // resolves here and is told apart later.
    fs::path full = fs::weakly_canonical(base / path, ec);
    if (ec) return std::nullopt;
    // A link may point anywhere: only what really lies under the root is content.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // Compared by whole path components: for a root "/data/content", "/data/content2/x" differs at
    // the last root component, though a plain string prefix would match.
    if (b != base.end()) return std::nullopt;
    return full.string();
}

std::optional<std::string> DirectoryContent::Read(const std::string& path) const {
    auto full = Inside(path);
    if (!full) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*full, ec)) return std::nullopt;
    auto size = fs::file_size(*full, ec);
    // Tested before reading, so an oversized file is never loaded; one of exactly kMaxFileBytes is
    // accepted.
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string DirectoryContent::WhyUnreadable(const std::string& path) const {
    auto full = Inside(path);
    if (!full) return "it lies outside the content folder";
    std::error_code ec;
    auto status = fs::status(*full, ec);
    if (ec || !fs::exists(status)) return "there is no such file";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    auto size = fs::file_size(*full, ec);
    if (!ec && size > kMaxFileBytes)
        return "it is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kMaxFileBytes) + " a content file may hold";
    // Reached when the earlier tests find nothing wrong, which leaves opening the file as the step
    // that failed.
    return "it cannot be opened";
}

bool DirectoryContent::Exists(const std::string& path) const {
    auto full = Inside(path);
    std::error_code ec;
    return full && fs::is_regular_file(*full, ec);
}

std::vector<std::string> DirectoryContent::List() const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path base(_root);
    // With the error code overloads a missing folder gives an empty list, and an error while
    // advancing ends the walk with what was found so far.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        out.push_back(fs::relative(it->path(), base, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> MemoryContent::Read(const std::string& path) const {
    auto it = _files.find(path);
    if (it == _files.end()) return std::nullopt;
    return it->second;
}

// The map iterates in key order, so the list is already sorted.
std::vector<std::string> MemoryContent::List() const {
    std::vector<std::string> out;
    for (auto& [path, text] : _files) out.push_back(path);
    return out;
}

}  // namespace tether::data
