// Number text for a standard library without floating-point charconv: fast_float reads
// exactly as from_chars does, {fmt} writes the same shortest round-trip text as to_chars.
#include "engine/core/NumberText.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tether {

std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
    double read = 0;
    auto [end, ec] = fast_float::from_chars(first, last, read);
    if (ec != std::errc()) return {end, ec};
    // fast_float turns a number past a double's range into infinity; from_chars refuses it
    // and leaves the value alone. Infinity written out ("inf") is read as itself by both.
    const bool spelledInfinity =
        std::any_of(first, end, [](char c) { return c == 'i' || c == 'I'; });
    if (std::isinf(read) && !spelledInfinity) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, ec};
}

std::string ShortestText(float value) {
    return fmt::format("{}", value);
}

std::string FixedText(float value, int decimals) {
    return fmt::format("{:.{}f}", value, decimals);
}

}  // namespace tether
