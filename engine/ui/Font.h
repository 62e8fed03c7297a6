// TrueType fonts for the screen layer, drawn from a coverage atlas (stb_truetype). Every
// glyph's place in the atlas is fixed when the font loads; a glyph is drawn into its place
// the first time a line lays it out, so a screen pays only for the letters it shows.
// Measuring text needs no GL and draws nothing, so layout works headless.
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

    /// The shipped default fonts, under the content root.
    static constexpr const char* kDefaultRegular = "fonts/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold = "fonts/DejaVuSans-Bold.ttf";

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// A font file by absolute path, loaded once; null (one warning) when it cannot be read.
    static std::shared_ptr<Font> FromFile(const std::string& path);
    /// DejaVu Sans (bold or regular) from content/fonts/ under the content root; null, with
    /// one error naming the missing file, when the content does not carry it.
    static std::shared_ptr<Font> Default(bool bold);
    /// A font from the bytes of a file, not cached; null, with why in `problem`, when they
    /// are no usable TrueType font.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> ttf, std::string& problem);
    /// Why these bytes are no usable TrueType font; empty when they are one.
    static std::string Problem(const std::vector<unsigned char>& ttf);

    /// Distance between baselines for a line of height `size`.
    float LineHeight(float size) const { return size * _lineGapScale; }
    /// Ascent above the baseline for a line of height `size`.
    float Ascent(float size) const { return size * _ascentScale; }
    /// Width of one line of UTF-8 text at `size`.
    float Measure(std::string_view line, float size) const;
    /// Glyph boxes of one line starting at pen x 0, baseline y 0; draws into the atlas the
    /// glyphs it meets for the first time.
    void Layout(std::string_view line, float size, std::vector<Glyph>& out) const;
    const std::shared_ptr<Texture>& atlas() const { return _atlas; }
    /// Glyphs drawn into the atlas so far.
    int GlyphsDrawn() const;

private:
    struct Packed {
        float x0, y0, x1, y1;  // offsets at the baked size, y down
        float s0, t0, s1, t1;
        float advance;
    };
    struct Atlas;  // the font file, its packing and which glyphs are drawn
    static std::shared_ptr<Font> Load(const std::string& path, bool shipped);
    int IndexOf(std::uint32_t codepoint) const;
    const Packed& Drawn(int index) const;
    bool Bake(std::vector<unsigned char> ttf);

    std::shared_ptr<Texture> _atlas;
    std::unique_ptr<Atlas> _pack;
    // 32..126, then 160..255: advances always, boxes and atlas places once drawn.
    mutable std::vector<Packed> _glyphs;
    float _ascentScale = 0.8f;
    float _lineGapScale = 1.2f;
};

/// Splits UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace tether
