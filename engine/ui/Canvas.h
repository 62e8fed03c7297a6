// The root of a screen layer. A screen-space canvas covers the screen and scales its
// reference resolution to fit it; a world-space canvas is a panel placed in the 3D scene
// (health bars), sized by its own rectangle and mapped through its object's transform.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether {

enum class CanvasMode { ScreenSpace = 0, WorldSpace = 1 };
TETHER_ENUM(CanvasMode, {"ScreenSpace", 0}, {"WorldSpace", 1})

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    CanvasMode mode() const { return _mode; }
    void SetMode(CanvasMode mode);
    /// Canvases are drawn (and hit) in this order; higher is on top.
    int sortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);
    /// Size the layout is designed for (canvas units); zero takes the project's.
    Vec2 referenceResolution() const;
    void SetReferenceResolution(const Vec2& r);
    /// 0 fits the width, 1 the height, between blends the two (log scale).
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m);

    /// Screen pixels per canvas unit for a screen of `screen` pixels (screen space only).
    float ScaleFactor(const Vec2& screen) const;
    /// Size of the root rectangle in canvas units (screen space: the screen divided by the scale).
    Vec2 RootSize() const;
    /// Maps a point of the root rectangle (canvas units, relative to the root's pivot) to
    /// screen pixels; false when it cannot be seen (a world panel behind the camera).
    bool ToScreen(const Vec3& canvasPoint, Vec2& screen) const;
    /// The nearest canvas on the object or its ancestors.
    static Canvas* Of(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFieldsChanged() override;

    TETHER_BINDING(Canvas);

private:
    /// Layouts below every canvas are stale, and so is the order things are drawn in.
    static void Changed();

    CanvasMode _mode = CanvasMode::ScreenSpace;
    int _sortOrder = 0;
    Vec2 _referenceResolution{0.0f, 0.0f};
    float _matchWidthOrHeight = 0.5f;
    // The root size of the last screen asked about (the scale takes two logarithms).
    mutable Vec2 _sizedScreen{-1.0f}, _sizedReference{0.0f}, _sizedRoot{0.0f};
};

}  // namespace tether
