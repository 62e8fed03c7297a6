#include "engine/ui/Text.h"

#include "engine/core/Reflect.h"

#include "engine/core/Log.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <filesystem>

namespace tether {

TETHER_COMPONENT(Text, Graphic) {
    TETHER_FIELD(_text);
    TETHER_FIELD(_fontSize);
    TETHER_FIELD(_alignment);
    TETHER_FIELD(_bold);
    TETHER_FIELD(_font);
    TETHER_OP(SetText);
}

namespace {
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

std::shared_ptr<Font> FontFor(const AssetRef& ref, bool bold) {
    if (ref.empty()) return Font::Default(bold);
    std::filesystem::path rel(ref.path);
    bool inside = !rel.is_absolute();
    for (const auto& part : rel.lexically_normal())
        if (part == "..") inside = false;
    if (!inside) {
        static bool warned = false;
        if (!warned) Log::Warning("font '", ref.path, "' is outside content/; using the default");
        warned = true;
        return Font::Default(bold);
    }
    if (auto f = Font::FromFile((std::filesystem::path(Texture::ContentRoot()) / rel).string()))
        return f;
    return Font::Default(bold);
}
}  // namespace

Vec2 Text::PreferredSize() const {
    auto font = FontFor(_font, _bold);
    auto lines = Lines(_text);
    float w = 0.0f;
    for (auto line : lines) {
        // Without a font, an average glyph is about half as wide as it is tall.
        float lw = font ? font->Measure(line, _fontSize)
                        : static_cast<float>(DecodeUtf8(line).size()) * _fontSize * 0.5f;
        w = std::max(w, lw);
    }
    float lineHeight = font ? font->LineHeight(_fontSize) : _fontSize * 1.2f;
    return {w, lineHeight * static_cast<float>(lines.size())};
}

void Text::Populate(Overlay2D& out, const UIMapping& toScreen) const {
    RectTransform* rt = rectTransform();
    auto font = FontFor(_font, _bold);
    if (!rt || !font || _text.empty()) return;
    UIRect r = rt->rect();
    auto lines = Lines(_text);
    float lineHeight = font->LineHeight(_fontSize);
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    int col = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // Baseline of the first line, from the block's top edge placed by the vertical alignment.
    float top = row == 0   ? r.max().y
                : row == 1 ? r.center().y + blockHeight * 0.5f
                           : r.min.y + blockHeight;
    float baseline = top - (lineHeight - _fontSize) * 0.5f - font->Ascent(_fontSize);
    Color color = DrawColor();
    std::vector<Font::Glyph> glyphs;
    for (auto line : lines) {
        float w = font->Measure(line, _fontSize);
        float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w * 0.5f : r.max().x - w;
        glyphs.clear();
        font->Layout(line, _fontSize, glyphs);
        for (const auto& g : glyphs) {
            Vec2 min{x + g.min.x, baseline + g.min.y}, max{x + g.max.x, baseline + g.max.y};
            Vec2 c[4];
            toScreen.Corners(min, max, c);
            Vec2 px{glm::length(c[3] - c[0]), glm::length(c[1] - c[0])};
            out.AddImage(c, px, font->atlas(), g.uv0, g.uv1, color, true);
        }
        baseline -= lineHeight;
    }
}

}  // namespace tether
