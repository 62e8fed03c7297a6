// Font loading and baking with stb_truetype.
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

namespace tether {
namespace {
constexpr float kBakeSize = 64.0f;
constexpr int kAtlasSize = 1024;
}  // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0 && i + extra < n;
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
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (data.empty()) {
        Log::Warning("font '", path, "' could not be read; text will not be drawn");
    } else {
        font = std::make_shared<Font>();
        if (!font->Bake(data)) {
            Log::Warning("font '", path, "' is not a usable TrueType font");
            font.reset();
        }
    }
    cache[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default(bool bold) {
    return FromFile(bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                         : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

bool Font::Bake(const std::vector<unsigned char>& ttf) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float span = static_cast<float>(ascent - descent);
    if (span <= 0.0f) return false;
    _ascentScale = ascent / span;
    _lineGapScale = (span + gap) / span;

    _atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, 1);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, _atlas->pixels().data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
        return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    std::vector<stbtt_packedchar> ascii(95), latin(96);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = kBakeSize;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = kBakeSize;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin.data();
    bool ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 2) != 0;
    stbtt_PackEnd(&pc);
    if (!ok) return false;
    auto convert = [](const std::vector<stbtt_packedchar>& in, std::vector<Packed>& out) {
        for (const auto& p : in)
            out.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / float(kAtlasSize),
                           p.y0 / float(kAtlasSize), p.x1 / float(kAtlasSize),
                           p.y1 / float(kAtlasSize), p.xadvance});
    };
    convert(ascii, _ascii);
    convert(latin, _latin);
    return true;
}

const Font::Packed* Font::Find(std::uint32_t cp) const {
    if (cp >= 32 && cp < 127) return &_ascii[cp - 32];
    if (cp >= 160 && cp < 256) return &_latin[cp - 160];
    return &_ascii['?' - 32];
}

float Font::Measure(std::string_view line, float size) const {
    float scale = size / kBakeSize, w = 0.0f;
    for (std::uint32_t cp : DecodeUtf8(line)) w += Find(cp)->advance * scale;
    return w;
}

void Font::Layout(std::string_view line, float size, std::vector<Glyph>& out) const {
    float scale = size / kBakeSize, pen = 0.0f;
    for (std::uint32_t cp : DecodeUtf8(line)) {
        const Packed* p = Find(cp);
        if (p->x1 > p->x0 && p->y1 > p->y0)
            out.push_back({{pen + p->x0 * scale, -p->y1 * scale},
                           {pen + p->x1 * scale, -p->y0 * scale},
                           {p->s0, p->t1},
                           {p->s1, p->t0}});
        pen += p->advance * scale;
    }
}

}  // namespace tether
