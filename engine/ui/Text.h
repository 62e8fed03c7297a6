// A text label of the screen layer, drawn with a TrueType font (DejaVu Sans unless level data
// names a font under content/). Lines break at '\n'; no automatic wrapping.
#pragma once

#include "engine/core/Binding.h"
#include "engine/ui/Graphic.h"

#include "engine/ui/Font.h"

#include <memory>
#include <string>
#include <vector>

namespace tether {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
TETHER_ENUM(TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6},
            {"LowerCenter", 7}, {"LowerRight", 8})

class Text : public Graphic {
public:
    /// Labels let pointers through to the control under them unless level data says otherwise.
    Text() { _raycastTarget = false; }

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Height of a line in canvas units.
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    bool bold() const { return _bold; }
    void SetBold(bool b) { _bold = b; }
    /// A TrueType file under content/; empty uses DejaVu Sans.
    const AssetRef& font() const { return _font; }
    void SetFont(AssetRef font) { _font = std::move(font); }

    /// Width and height the text takes at its font size (canvas units).
    Vec2 PreferredSize() const;

    void Populate(Overlay2D& out, const UIMapping& toScreen) const override;

    TETHER_BINDING(Text);

protected:
    bool ContentChanged() override;

private:
    /// The font for the current font path and weight, looked up again only when they change.
    const std::shared_ptr<Font>& ResolvedFont() const;
    /// Glyph boxes in the rectangle's own space, laid out again only when the text, its
    /// size, alignment, font or rectangle changed.
    const std::vector<Font::Glyph>& LaidOut(const UIRect& r) const;

    std::string _text;
    float _fontSize = 48.0f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _bold = false;
    AssetRef _font;

    mutable std::shared_ptr<Font> _resolved;
    mutable std::string _resolvedPath;
    mutable bool _resolvedBold = false;
    mutable bool _resolvedOnce = false;

    struct Layout {
        std::string text;
        float fontSize = 0.0f;
        TextAlignment alignment = TextAlignment::MiddleCenter;
        const Font* font = nullptr;
        UIRect rect;
        bool valid = false;
        std::vector<Font::Glyph> glyphs;
    };
    mutable Layout _layout;
    // What the kept quads show (ContentChanged compares against it).
    std::string _shownText;
    float _shownSize = 0.0f;
    TextAlignment _shownAlignment = TextAlignment::MiddleCenter;
    const Font* _shownFont = nullptr;
};

}  // namespace tether
