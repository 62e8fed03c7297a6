// "Did you mean ...": the known name closest to a misspelt one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tether::data {

/// The candidate nearest to `name` by edit distance, if it is close enough to be a typo.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates);
/// " (did you mean \"X\"?)" or "".
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace tether::data
