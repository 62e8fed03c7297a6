// TrueType fonts for the screen layer, baked once into a coverage atlas (stb_truetype).
// Measuring and laying out text needs no GL, so layout works headless.
#pragma once

#include "engine/math/MathUtil.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

class Texture;

class Font {
public:
    /// One glyph placed by Layout: its box (units of the requested size, y up from the
    /// baseline of the first line) and its atlas coordinates.
    struct Glyph {
        Vec2 min, max;
        Vec2 uv0, uv1;  // bottom-left and top-right in the atlas
    };

    /// A font file by absolute path, loaded once; null (one warning) when it cannot be read.
    static std::shared_ptr<Font> FromFile(const std::string& path);
    /// DejaVu Sans from the system fonts (bold or regular); null when not installed.
    static std::shared_ptr<Font> Default(bool bold);

    /// Distance between baselines for a line of height `size`.
    float LineHeight(float size) const { return size * _lineGapScale; }
    /// Ascent above the baseline for a line of height `size`.
    float Ascent(float size) const { return size * _ascentScale; }
    /// Width of one line of UTF-8 text at `size`.
    float Measure(std::string_view line, float size) const;
    /// Glyph boxes of one line starting at pen x 0, baseline y 0.
    void Layout(std::string_view line, float size, std::vector<Glyph>& out) const;
    const std::shared_ptr<Texture>& atlas() const { return _atlas; }

private:
    struct Packed {
        float x0, y0, x1, y1;  // offsets at the baked size, y down
        float s0, t0, s1, t1;
        float advance;
    };
    const Packed* Find(std::uint32_t codepoint) const;
    bool Bake(const std::vector<unsigned char>& ttf);

    std::shared_ptr<Texture> _atlas;
    std::vector<Packed> _ascii;  // 32..126
    std::vector<Packed> _latin;  // 160..255
    float _ascentScale = 0.8f;
    float _lineGapScale = 1.2f;
};

/// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace tether
