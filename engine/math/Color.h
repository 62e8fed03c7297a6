// An RGBA colour with components in [0, 1].
#pragma once

#include <cstdint>
#include <string_view>
#include <optional>

namespace tether {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// "#RRGGBB" or "#RRGGBBAA"; nothing when the text is not a colour.
    static std::optional<Color> FromHex(std::string_view hex);
    static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace tether
