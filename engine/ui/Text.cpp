/*
 * Turns a label's text into one overlay quad per glyph. ResolvedFont finds and keeps the font,
 * LaidOut keeps the glyph boxes built with it, and Populate maps those boxes to screen corners.
 * The setters only store fields, so each cache detects that it is stale by comparing the current
 * fields with those it was built from. ContentChanged holds its own copy, separate from the
 * layout's.
 */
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
// The views point into the text, which must outlive them. The loop runs one step past the end to
// close the last line, so "a\n" gives "a" and an empty line, and empty text gives one empty line.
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
    // Normalising first lets "a/../b.ttf" through as "b.ttf", while "../b.ttf" keeps its ".." and
    // falls back to the default.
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

const std::shared_ptr<Font>& Text::ResolvedFont() const {
    // The flag forces the first lookup, because an empty path and normal weight already match the
    // initial cached values. A null result is kept too, until the path or weight changes.
    if (!_resolvedOnce || _resolvedBold != _bold || _resolvedPath != _font.path) {
        _resolved = FontFor(_font, _bold);
        _resolvedPath = _font.path;
        _resolvedBold = _bold;
        _resolvedOnce = true;
    }
    return _resolved;
}

// With no font, "ab\nabcd" at size 48 comes to 4 * 24 = 96 wide and 2 * 57.6 = 115.2 high.
Vec2 Text::PreferredSize() const {
    const auto& font = ResolvedFont();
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

const std::vector<Font::Glyph>& Text::LaidOut(const UIRect& r) const {
    const Font* font = ResolvedFont().get();
    Layout& l = _layout;
    if (l.valid && l.font == font && l.fontSize == _fontSize && l.alignment == _alignment &&
        l.rect.min == r.min && l.rect.size == r.size && l.text == _text)
        return l.glyphs;
    l.glyphs.clear();
    l.text = _text;
    l.fontSize = _fontSize;
    l.alignment = _alignment;
    l.font = font;
    l.rect = r;
    // Set before the early return, so an empty result is cached as well.
    l.valid = true;
    if (!font || _text.empty()) return l.glyphs;
    auto lines = Lines(_text);
    float lineHeight = font->LineHeight(_fontSize);
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The enum numbers a 3 by 3 grid row by row: MiddleRight is 5, giving column 2 and row 1.
    int col = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // Baseline of the first line, from the block's top edge placed by the vertical alignment.
    float top = row == 0   ? r.max().y
                : row == 1 ? r.center().y + blockHeight * 0.5f
                           : r.min.y + blockHeight;
    // Half the spacing beyond the font size goes above the line: at size 48 and line height 56,
    // the baseline lies 4 plus the ascent below the top.
    float baseline = top - (lineHeight - _fontSize) * 0.5f - font->Ascent(_fontSize);
    std::vector<Font::Glyph> line;
    for (auto text : lines) {
        float w = font->Measure(text, _fontSize);
        float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w * 0.5f : r.max().x - w;
        line.clear();
        font->Layout(text, _fontSize, line);
        for (const auto& g : line)
            l.glyphs.push_back({{x + g.min.x, baseline + g.min.y},
                                {x + g.max.x, baseline + g.max.y},
                                g.uv0,
                                g.uv1});
        baseline -= lineHeight;
    }
    return l.glyphs;
}

// Returning true also records the new state, so a second call with nothing altered returns false.
bool Text::ContentChanged() {
    const Font* font = ResolvedFont().get();
    if (font == _shownFont && _fontSize == _shownSize && _alignment == _shownAlignment &&
        _text == _shownText)
        return false;
    _shownFont = font;
    _shownSize = _fontSize;
    _shownAlignment = _alignment;
    _shownText = _text;
    return true;
}

void Text::Populate(Overlay2D& out, const UIMapping& toScreen) const {
    RectTransform* rt = rectTransform();
    const auto& font = ResolvedFont();
    if (!rt || !font || _text.empty()) return;
    Color color = DrawColor();
    for (const auto& g : LaidOut(rt->rect())) {
        Vec2 c[4];
        toScreen.Corners(g.min, g.max, c);
        // Lengths of the bottom and left edges, which stay right when the quad is rotated.
        Vec2 px{glm::length(c[3] - c[0]), glm::length(c[1] - c[0])};
        out.AddImage(c, px, font->atlas(), g.uv0, g.uv1, color, true);
    }
}

}  // namespace tether
