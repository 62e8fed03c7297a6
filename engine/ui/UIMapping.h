// Maps points of one screen-layer rectangle (canvas units from its pivot) to screen pixels.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether {

class Canvas;

class UIMapping {
public:
    UIMapping() = default;
    UIMapping(const Mat4& toCanvas, const Canvas& canvas, const Vec2& screenSize);
    /// One rectangle's mapping from its canvas's (made with the identity): the camera and
    /// the scale are looked up once per canvas, not once per rectangle.
    UIMapping(const UIMapping& canvasMapping, const Mat4& toCanvas);

    /// Screen pixels of a rectangle-local point.
    Vec2 Map(const Vec2& local) const;
    /// The rectangle's corners on screen (lower-left, upper-left, upper-right, lower-right).
    void Corners(const Vec2& min, const Vec2& max, Vec2 out[4]) const;
    /// About how many pixels one canvas unit covers here (sizes fonts and corner radii).
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// False when the rectangle cannot be seen (a world panel behind the camera).
    bool visible() const { return _visible; }
    /// True when both map every point to the same pixel.
    bool operator==(const UIMapping& other) const;

private:
    void Finish();

    // Screen canvases map straight to pixels; world panels go to the world, then through the
    // camera (looked up once here, not for every glyph).
    bool _world = false;
    Mat4 _toPixelsOrWorld{1.0f};
    Mat4 _view{1.0f}, _projection{1.0f};
    Vec2 _screenSize{0.0f};
    float _nearClip = 0.0f;
    float _pixelsPerUnit = 1.0f;
    bool _hasCamera = true;
    bool _visible = true;
};

}  // namespace tether
