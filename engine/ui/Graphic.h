// Base of what the screen layer draws (images, text): a colour, whether pointers hit it,
// and the quads it adds to the overlay. Drawn in hierarchy order, so later ones are on top.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Overlay2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMapping.h"

namespace tether {

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    /// Pointers that land on this graphic go to it (and its handlers); others pass through.
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// A multiplier the owning control applies (press feedback); not level data.
    const Color& tint() const { return _tint; }
    void SetTint(const Color& t) { _tint = t; }
    Color DrawColor() const;

    RectTransform* rectTransform() const;
    /// Adds this graphic's quads; `toScreen` maps rectangle-local points (canvas units from
    /// the pivot) to screen pixels.
    virtual void Populate(Overlay2D& out, const UIMapping& toScreen) const = 0;
    /// This graphic's quads for a mapping: those of the last call while nothing they are made
    /// of changed (the mapping, the rectangle, the colour, or what the graphic itself draws).
    const Overlay2D& Quads(const UIMapping& toScreen);

    void OnEnable() override;
    void OnDisable() override;

    TETHER_BINDING(Graphic);

protected:
    /// True when what this graphic draws changed since the last call (text, font, sprite,
    /// corner radius...); each type compares its own fields and keeps them for the next call.
    virtual bool ContentChanged() { return false; }

    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
    Color _tint{1, 1, 1, 1};

private:
    // The quads of the last Quads() call and what they were made from.
    Overlay2D _quads;
    bool _quadsKept = false;
    UIMapping _quadsMapping;
    UIRect _quadsRect;
    Color _quadsColor;
};

}  // namespace tether
