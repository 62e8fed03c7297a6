// A filled rectangle of the screen layer: a flat colour with optional rounded corners, or an
// image under content/ tinted by the colour.
#pragma once

#include "engine/core/Binding.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace tether {

class Image : public Graphic {
public:
    /// Corner radius in canvas units; clamped to half the shorter side.
    float cornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float r) { _cornerRadius = r; }
    /// Image path under content/; empty draws the flat colour.
    const AssetRef& sprite() const { return _sprite; }
    void SetSprite(AssetRef sprite) { _sprite = std::move(sprite); }
    /// Draws a circle inscribed in the rectangle instead (stick handles, dots).
    bool circle() const { return _circle; }
    void SetCircle(bool c) { _circle = c; }

    void Populate(Overlay2D& out, const UIMapping& toScreen) const override;

    TETHER_BINDING(Image);

protected:
    bool ContentChanged() override;

private:
    float _cornerRadius = 0.0f;
    AssetRef _sprite;
    bool _circle = false;
    // What the kept quads show.
    float _shownRadius = 0.0f;
    bool _shownCircle = false;
    std::string _shownSprite;
};

}  // namespace tether
