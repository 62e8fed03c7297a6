// Font loading, packing and glyph drawing with stb_truetype.
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/TrueTypeCheck.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <map>

namespace tether {
namespace {
// Glyphs are rasterised once at this pixel height and scaled for other text sizes: text of size 32
// uses a scale of 32 / 64 = 0.5.
constexpr float kBakeSize = 64.0f;
constexpr int kAtlasSize = 1024;
}  // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the number of bytes that follow: 0xC3 >> 5 is 6, so one more. A
        // stray continuation byte such as 0xA9 matches no pattern and yields -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text fails here, which keeps s[i + k] below in
        // range.
        bool ok = extra >= 0 && i + extra < n;
        // The mask strips the length bits from the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and the
        // loop then makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = ok ? (extra == 0 ? c : c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the bad byte is skipped, so what follows it is still decoded: C3 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The font file, kept for drawing glyphs later, and the pack context whose rectangles hold
// every glyph's place (as one batch bake of the whole range would place them).
struct Font::Atlas {
    // info points into these bytes, so they must stay unchanged for as long as glyphs can be
    // drawn.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    stbtt_pack_context pc{};
    bool packing = false;
    std::vector<stbrp_rect> rects;  // one per glyph, in _glyphs order
    std::vector<bool> drawn;
    int drawnCount = 0;
    ~Atlas() {
        // Only a context that stbtt_PackBegin set up may be ended; Bake can fail before that
        // point.
        if (packing) stbtt_PackEnd(&pc);
    }
};

namespace {
constexpr int kFirstAscii = 32, kAsciiCount = 95;   // 32..126
constexpr int kFirstLatin = 160, kLatinCount = 96;  // 160..255

// Inverse of IndexOf: index 94 is 126, and index 95 jumps to 160.
std::uint32_t CodepointAt(int index) {
    return index < kAsciiCount ? kFirstAscii + index : kFirstLatin + (index - kAsciiCount);
}
}  // namespace

Font::Font() = default;
Font::~Font() = default;

// Fonts are shared by path. `shipped` only picks the message for an unreadable file, so it has no
// effect once the path is cached.
std::shared_ptr<Font> Font::Load(const std::string& path, bool shipped) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    // One read of the whole file (a font is most of a megabyte).
    std::vector<unsigned char> data;
    // Opening at the end makes tellg return the file's size.
    if (std::ifstream in(path, std::ios::binary | std::ios::ate); in) {
        const std::streamoff size = in.tellg();
        if (size > 0) {
            data.resize(static_cast<std::size_t>(size));
            in.seekg(0);
            // A short read counts as no file at all, so a partial font is never parsed.
            if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
        }
    }
    if (data.empty()) {
        if (shipped)
            Log::Error("font '", path, "' is missing: the game ships DejaVu Sans in content/",
                       "fonts/ (DejaVuSans.ttf and DejaVuSans-Bold.ttf); text will not be drawn");
        else
            Log::Warning("font '", path, "' could not be read; text will not be drawn");
    } else {
        std::string problem;
        font = FromBytes(std::move(data), problem);
        if (!font) Log::Warning("font '", path, "' ", problem, "; text will not be drawn");
    }
    // A null result is cached as well, so a failing path is logged once and not tried again.
    cache[path] = font;
    return font;
}

// On failure `problem` holds a phrase that continues "font 'path' ..." in Load's warning; on
// success it is empty.
std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> ttf, std::string& problem) {
    problem = Problem(ttf);
    if (!problem.empty()) return nullptr;
    auto font = std::make_shared<Font>();
    if (font->Bake(std::move(ttf))) return font;
    problem = "is not a usable TrueType font";
    return nullptr;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
    return Load(path, false);
}

std::shared_ptr<Font> Font::Default(bool bold) {
    std::string root = Texture::ContentRoot().empty() ? "content" : Texture::ContentRoot();
    return Load(root + "/" + (bold ? kDefaultBold : kDefaultRegular), true);
}

std::string Font::Problem(const std::vector<unsigned char>& ttf) {
    // This check comes first because stbtt_InitFont is given no buffer length.
    if (std::string problem = TrueTypeProblem(ttf.data(), ttf.size()); !problem.empty())
        return problem;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), 0)) return "lacks the tables of a TrueType font";
    // The reader trusts the character map to name glyphs the font holds.
    for (int i = 0; i < kAsciiCount + kLatinCount; ++i)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(CodepointAt(i))) >= info.numGlyphs)
            return "maps a letter to a glyph it does not hold";
    return {};
}

// Reserves an atlas place for every glyph and stores its advance, but rasterises nothing; Drawn
// does that on first use. After a false return the font is half built, and FromBytes drops it.
bool Font::Bake(std::vector<unsigned char> ttf) {
    _pack = std::make_unique<Atlas>();
    Atlas& a = *_pack;
    a.ttf = std::move(ttf);
    const unsigned char* data = a.ttf.data();
    if (!stbtt_InitFont(&a.info, data, stbtt_GetFontOffsetForIndex(data, 0))) return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&a.info, &ascent, &descent, &gap);
    // Descent is negative below the baseline. With ascent 1500, descent -500 and gap 200, the span
    // is 2000, the ascent scale 0.75 and the line scale 1.1.
    float span = static_cast<float>(ascent - descent);
    if (span <= 0.0f) return false;
    _ascentScale = ascent / span;
    _lineGapScale = (span + gap) / span;

    _atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, 1);
    // The context keeps this pixel pointer for later drawing, so the texture's pixel vector must
    // not be resized. Stride 0 means tightly packed rows; 2 is the padding in texels between
    // glyphs.
    if (!stbtt_PackBegin(&a.pc, _atlas->pixels().data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
        return false;
    a.packing = true;
    // Drawn must use the same oversampling, since the rectangles are sized for it here.
    stbtt_PackSetOversampling(&a.pc, 1, 1);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakeSize;
    ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
    ranges[0].num_chars = kAsciiCount;
    ranges[1].font_size = kBakeSize;
    ranges[1].first_unicode_codepoint_in_range = kFirstLatin;
    ranges[1].num_chars = kLatinCount;
    a.rects.resize(kAsciiCount + kLatinCount);
    int n = stbtt_PackFontRangesGatherRects(&a.pc, &a.info, ranges, 2, a.rects.data());
    if (n != static_cast<int>(a.rects.size())) return false;
    // A glyph box the packer cannot place (turned inside out, or wider than the atlas) is
    // refused here: the packer itself would walk off its list.
    for (const stbrp_rect& r : a.rects)
        if (r.w < 0 || r.h < 0 || r.w > kAtlasSize || r.h > kAtlasSize) return false;
    stbtt_PackFontRangesPackRects(&a.pc, a.rects.data(), n);
    for (const stbrp_rect& r : a.rects)
        if (!r.was_packed) return false;
    a.drawn.assign(a.rects.size(), false);
    // Advances are what measuring needs; boxes and atlas places come when a glyph is drawn.
    const float scale = stbtt_ScaleForPixelHeight(&a.info, kBakeSize);
    _glyphs.assign(a.rects.size(), Packed{});
    for (std::size_t i = 0; i < _glyphs.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&a.info, stbtt_FindGlyphIndex(&a.info, CodepointAt(int(i))),
                               &advance, &lsb);
        _glyphs[i].advance = scale * advance;
    }
    return true;
}

int Font::IndexOf(std::uint32_t cp) const {
    if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return int(cp - kFirstAscii);
    if (cp >= kFirstLatin && cp < kFirstLatin + kLatinCount)
        return kAsciiCount + int(cp - kFirstLatin);
    // Characters outside both ranges, U+FFFD included, show as '?'.
    return '?' - kFirstAscii;
}

// Rasterises a glyph into its reserved place the first time it is asked for, then serves it from
// _glyphs. Needs a font that Bake completed.
const Font::Packed& Font::Drawn(int index) const {
    Atlas& a = *_pack;
    if (!a.drawn[index]) {
        stbtt_packedchar pc{};
        stbtt_pack_range range{};
        range.font_size = kBakeSize;
        range.first_unicode_codepoint_in_range = static_cast<int>(CodepointAt(index));
        range.num_chars = 1;
        range.chardata_for_range = &pc;
        range.h_oversample = range.v_oversample = 1;
        // stb adjusts the rectangle it is given for the padding, so it works on a copy.
        stbrp_rect rect = a.rects[index];
        stbtt_PackFontRangesRenderIntoRects(&a.pc, &a.info, &range, 1, &rect);
        _glyphs[index] = {pc.xoff, pc.yoff, pc.xoff2, pc.yoff2, pc.x0 / float(kAtlasSize),
                          pc.y0 / float(kAtlasSize), pc.x1 / float(kAtlasSize),
                          pc.y1 / float(kAtlasSize), pc.xadvance};
        a.drawn[index] = true;
        ++a.drawnCount;
        // The new version number tells a renderer to upload the atlas again.
        _atlas->MarkChanged();
    }
    return _glyphs[index];
}

int Font::GlyphsDrawn() const {
    return _pack ? _pack->drawnCount : 0;
}

// Uses advances alone, so measuring text draws no glyphs.
float Font::Measure(std::string_view line, float size) const {
    float scale = size / kBakeSize, w = 0.0f;
    for (std::uint32_t cp : DecodeUtf8(line)) w += _glyphs[IndexOf(cp)].advance * scale;
    return w;
}

// Places glyphs from a pen at x = 0 on the baseline, with y up. stb's offsets run downwards, so y
// is negated and top and bottom swap: y0 = -40 and y1 = 8 at scale 0.5 span -4 to 20. The t
// coordinates swap to match.
void Font::Layout(std::string_view line, float size, std::vector<Glyph>& out) const {
    float scale = size / kBakeSize, pen = 0.0f;
    for (std::uint32_t cp : DecodeUtf8(line)) {
        const Packed& p = Drawn(IndexOf(cp));
        // A glyph with an empty box, such as a space, adds no quad but still moves the pen.
        if (p.x1 > p.x0 && p.y1 > p.y0)
            out.push_back({{pen + p.x0 * scale, -p.y1 * scale},
                           {pen + p.x1 * scale, -p.y0 * scale},
                           {p.s0, p.t1},
                           {p.s1, p.t0}});
        pen += p.advance * scale;
    }
}

}  // namespace tether
