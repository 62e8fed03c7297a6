/*
 * Checks the text of a content path without touching the disk, then rebuilds it segment by
 * segment; the first rule broken gives the error.
 */
#include "engine/data/ContentPath.h"

namespace tether::data {

ContentPathCheck CheckContentPath(std::string_view text) {
    if (text.empty()) return {std::nullopt, "empty path"};
    if (text.size() > 1024) return {std::nullopt, "path too long"};
    if (text.front() == '/' || text.front() == '\\' || text.find(':') != std::string_view::npos)
        return {std::nullopt,
                "path \"" + std::string(text) + "\" is absolute: write it relative to content/"};
    // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and be taken for
    // control characters.
    for (char c : text)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return {std::nullopt,
                    "path \"" + std::string(text) + "\" holds a backslash or control character"};
    std::string out;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "a/" comes back with start 2,
    // yields an empty segment and is refused.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view seg = text.substr(start, end - start);
        if (seg == "..")
            return {std::nullopt, "path \"" + std::string(text) + "\" leaves content/"};
        if (seg.empty() || seg == ".")
            return {std::nullopt, "path \"" + std::string(text) + "\" has an empty or '.' segment"};
        if (!out.empty()) out += '/';
        out += seg;
        start = end + 1;
    }
    return {out, {}};
}

}  // namespace tether::data
