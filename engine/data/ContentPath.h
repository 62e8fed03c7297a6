// Paths of templates and assets, always relative to content/: a path that is absolute or
// climbs out of the folder is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tether::data {

/// The normalised path ("templates/gate.yaml"), or the reason it is refused.
struct ContentPathCheck {
    std::optional<std::string> path;
    std::string error;
};
ContentPathCheck CheckContentPath(std::string_view text);

}  // namespace tether::data
