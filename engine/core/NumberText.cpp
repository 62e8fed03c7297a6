// Number text through the standard library's floating-point charconv.
#include "engine/core/NumberText.h"

namespace tether {

std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
    // On failure `value` keeps what it held, so check `ec` before using it.
    return std::from_chars(first, last, value);
}

std::string ShortestText(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string FixedText(float value, int decimals) {
    // The largest float has 39 digits before the point; with sign and point, 64 chars leave 23 for
    // decimals. Text that does not fit comes back empty.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                   decimals);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace tether
