// The layout rectangle of a screen-layer object: anchors in its parent's rectangle, offsets
// from them and a pivot. Sizes and positions are canvas units. The object's Transform adds
// its rotation and scale (a press pulse scales a button) on top of the placement given here.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

#include <cstdint>

namespace tether {

class Canvas;

/// A rectangle: lower-left corner and size.
struct UIRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

/// Layout results are kept until something they depend on changes: a setter here, the
/// object's Transform (pose, parent, sibling order), a rectangle above, the canvas or the
/// screen size. A change marks the rectangles below it stale; each is laid out again the
/// next time it is asked.
class RectTransform : public Component, private TransformWatcher {
public:
    RectTransform();
    ~RectTransform() override;

    /// Anchors: fractions of the parent's rectangle (0,0 lower-left, 1,1 upper-right).
    const Vec2& anchorMin() const { return _anchorMin; }
    const Vec2& anchorMax() const { return _anchorMax; }
    void SetAnchorMin(const Vec2& a) { _anchorMin = a, MarkDirty(); }
    void SetAnchorMax(const Vec2& a) { _anchorMax = a, MarkDirty(); }
    void SetAnchors(const Vec2& min, const Vec2& max) {
        _anchorMin = min, _anchorMax = max, MarkDirty();
    }
    /// Pivot: the point of this rectangle (in fractions of its size) that it is placed by.
    const Vec2& pivot() const { return _pivot; }
    void SetPivot(const Vec2& p) { _pivot = p, MarkDirty(); }
    /// Position of the pivot relative to the anchors' reference point (canvas units).
    const Vec2& anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vec2& p) { _anchoredPosition = p, MarkDirty(); }
    /// Size beyond the distance between the anchors (the size itself when they coincide).
    const Vec2& sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vec2& s) { _sizeDelta = s, MarkDirty(); }
    /// Lower-left corner relative to the lower-left anchor, upper-right relative to upper-right.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(const Vec2& o);
    void SetOffsetMax(const Vec2& o);
    /// Sets the size along one axis (0 = x, 1 = y) keeping the anchors and pivot.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in its own space, relative to the pivot (canvas units).
    UIRect rect() const;
    float width() const { return rect().size.x; }
    float height() const { return rect().size.y; }
    /// The pivot's position relative to the parent's pivot (canvas units); z is the Transform's.
    Vec3 localPosition() const;
    /// Moves the rectangle so its pivot lands at `p` relative to the parent's pivot.
    void SetLocalPosition(const Vec3& p);

    /// The rectangle of the parent (or of the canvas root), null at the root.
    RectTransform* parentRect() const;
    /// The outermost canvas on this object or above it.
    Canvas* canvas() const;
    /// Matrix from this rectangle's pivot space to the canvas root's pivot space, including
    /// the Transforms' rotations and scales below the root.
    Mat4 ToCanvasMatrix() const;
    /// The four corners on screen in pixels (lower-left, upper-left, upper-right, lower-right);
    /// false when there is no canvas or the corners cannot be seen.
    bool GetScreenCorners(Vec2 corners[4]) const;
    /// True when a screen point (pixels) lies inside the rectangle as drawn.
    bool ContainsScreenPoint(const Vec2& screen) const;

    /// Every kept layout is stale (a canvas came, went or changed how it sizes its root).
    static void InvalidateAllLayouts();

    void OnDestroy() override;
    void OnFieldsChanged() override { MarkDirty(); }

    TETHER_BINDING(RectTransform);

private:
    void OnTransformChanged(bool hierarchy) override;
    /// Marks this rectangle and every rectangle below it stale.
    void MarkDirty() const;
    static void MarkBelow(const Transform& t);
    /// Lays out again when stale, parents first; then checks the root's size against the screen.
    void Refresh() const;
    void Ensure() const {
        if (_dirty || _epoch != s_epoch) Compute();
    }
    void Compute() const;
    Vec2 ParentSize() const;
    void Unwatch();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.0f, 0.0f};
    Vec2 _sizeDelta{100.0f, 100.0f};

    // The kept layout. A stale rectangle has every rectangle below it stale too.
    static std::uint64_t s_epoch;
    mutable bool _dirty = true;
    mutable bool _watching = false;
    mutable std::uint64_t _screenSeen = 0;  // the screen changes a root's size was checked at
    mutable std::uint64_t _epoch = 0;
    mutable bool _isCanvasRoot = false;
    mutable Canvas* _canvas = nullptr;
    mutable RectTransform* _parentRect = nullptr;
    mutable const RectTransform* _root = nullptr;  // the canvas root's rectangle
    mutable UIRect _rect;
    mutable Vec3 _localPosition{0.0f};
    mutable Mat4 _toCanvas{1.0f};
};

}  // namespace tether
