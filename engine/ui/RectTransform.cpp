// Rectangle layout: sizes from the parent's rectangle, anchors, offsets and pivots.
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRaycast.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tether {

TETHER_COMPONENT(RectTransform, Component) {
    TETHER_FIELD(_anchorMin);
    TETHER_FIELD(_anchorMax);
    TETHER_FIELD(_pivot);
    TETHER_FIELD(_anchoredPosition);
    TETHER_FIELD(_sizeDelta);
}

std::uint64_t RectTransform::s_epoch = 1;

RectTransform::RectTransform() {
    // A rectangle that comes or goes changes its children's parent rectangle and the
    // order things are drawn in.
    InvalidateAllLayouts();
    MarkDrawOrderChanged();
}

RectTransform::~RectTransform() {
    InvalidateAllLayouts();
    MarkDrawOrderChanged();
    // The transform is the object's first component and goes last, so it is still here.
    Unwatch();
}

void RectTransform::OnDestroy() {
    Unwatch();
    InvalidateAllLayouts();
    MarkDrawOrderChanged();
}

void RectTransform::Unwatch() {
    if (_watching && transform().watcher() == this) transform().SetWatcher(nullptr);
    _watching = false;
}

void RectTransform::InvalidateAllLayouts() {
    ++s_epoch;
}

void RectTransform::OnTransformChanged(bool hierarchy) {
    if (!hierarchy && _isCanvasRoot && !_dirty && _epoch == s_epoch) {
        // A canvas root's pose places the whole panel in the world (a health bar following
        // its owner), not the layout inside it.
        _localPosition.z = transform().localPosition().z;
        return;
    }
    MarkDirty();
    if (hierarchy) {
        // A new parent may bring another canvas, and moves what is drawn over what.
        InvalidateAllLayouts();
        MarkDrawOrderChanged();
    }
}

void RectTransform::MarkDirty() const {
    if (_dirty) return;  // everything below is stale already
    _dirty = true;
    MarkBelow(transform());
}

void RectTransform::MarkBelow(const Transform& t) {
    for (const Transform* child : t.children()) {
        if (auto* rt = child->gameObject().GetComponent<RectTransform>())
            rt->MarkDirty();
        else
            MarkBelow(*child);  // an object without a rectangle between two that have one
    }
}

void RectTransform::Compute() const {
    Transform& t = transform();
    if (t.watcher() != this) t.SetWatcher(const_cast<RectTransform*>(this));
    _watching = true;
    // The nearest rectangle above is laid out first: this one reads its results, and a
    // rectangle is never up to date below a stale one.
    const Transform* parent = t.parent();
    const RectTransform* above = nullptr;
    for (const Transform* p = parent; p && !above; p = p->parent())
        above = p->gameObject().GetComponent<RectTransform>();
    if (above) above->Ensure();

    // The outermost canvas: the one above the nearest rectangle, else one on the objects in
    // between (the highest wins), else this object's own.
    Canvas* outer = above ? above->_canvas : nullptr;
    if (!outer)
        for (const Transform* p = parent; p && (!above || p != &above->transform());
             p = p->parent())
            if (auto* c = p->gameObject().GetComponent<Canvas>()) outer = c;
    Canvas* own = GetComponent<Canvas>();
    _canvas = outer ? outer : own;
    _isCanvasRoot = own && _canvas == own;
    _parentRect = nullptr;
    if (!_isCanvasRoot && parent) _parentRect = parent->gameObject().GetComponent<RectTransform>();
    _root = _isCanvasRoot ? this : above ? above->_root : nullptr;

    Vec2 size = _isCanvasRoot ? own->RootSize()
                              : (_parentRect ? _parentRect->_rect.size : Vec2(0.0f)) *
                                        (_anchorMax - _anchorMin) +
                                    _sizeDelta;
    _rect = {-size * _pivot, size};
    if (_isCanvasRoot) _screenSeen = Renderer::ScreenChanges();

    float z = t.localPosition().z;
    if (_parentRect) {
        Vec2 parentSize = _parentRect->_rect.size;
        Vec2 anchorRef = parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
        Vec2 local = anchorRef + _anchoredPosition - parentSize * _parentRect->_pivot;
        _localPosition = {local.x, local.y, z};
    } else {
        _localPosition = {0.0f, 0.0f, z};
    }

    if (_isCanvasRoot) {
        _toCanvas = Mat4(1.0f);
    } else {
        Mat4 up = _parentRect ? _parentRect->_toCanvas : Mat4(1.0f);
        _toCanvas = up *
                    glm::translate(Mat4(1.0f), Vec3(_localPosition.x, _localPosition.y, 0.0f)) *
                    glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
    }
    _dirty = false;
    _epoch = s_epoch;
}

void RectTransform::Refresh() const {
    Ensure();
    // The screen's size reaches the layout through the root's size: after a screen changed
    // size, a root whose size follows lays its whole canvas out again.
    const RectTransform* root = _root;
    if (!root || !root->_canvas || root->_screenSeen == Renderer::ScreenChanges()) return;
    Vec2 size = root->_canvas->RootSize();
    root->_screenSeen = Renderer::ScreenChanges();
    if (size != root->_rect.size) {
        root->MarkDirty();
        Ensure();
    }
}

Vec2 RectTransform::offsetMin() const {
    return _anchoredPosition - _sizeDelta * _pivot;
}
Vec2 RectTransform::offsetMax() const {
    return _anchoredPosition + _sizeDelta * (Vec2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMin(const Vec2& o) {
    Vec2 delta = o - offsetMin();
    _sizeDelta -= delta;
    _anchoredPosition += delta * (Vec2(1.0f) - _pivot);
    MarkDirty();
}

void RectTransform::SetOffsetMax(const Vec2& o) {
    Vec2 delta = o - offsetMax();
    _sizeDelta += delta;
    _anchoredPosition += delta * _pivot;
    MarkDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Vec2 parent = ParentSize();
    _sizeDelta[axis] = size - parent[axis] * (_anchorMax[axis] - _anchorMin[axis]);
    MarkDirty();
}

RectTransform* RectTransform::parentRect() const {
    Refresh();
    return _parentRect;
}

Canvas* RectTransform::canvas() const {
    Refresh();
    return _canvas;
}

Vec2 RectTransform::ParentSize() const {
    Refresh();
    return _parentRect ? _parentRect->_rect.size : Vec2(0.0f);
}

UIRect RectTransform::rect() const {
    Refresh();
    return _rect;
}

Vec3 RectTransform::localPosition() const {
    Refresh();
    return _localPosition;
}

void RectTransform::SetLocalPosition(const Vec3& pos) {
    Vec3 t = transform().localPosition();
    transform().SetLocalPosition({t.x, t.y, pos.z});
    RectTransform* p = parentRect();
    if (!p) return;
    Vec2 parentSize = p->rect().size;
    Vec2 anchorRef = parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    _anchoredPosition = Vec2(pos) + parentSize * p->pivot() - anchorRef;
    MarkDirty();
}

Mat4 RectTransform::ToCanvasMatrix() const {
    Refresh();
    return _toCanvas;
}

bool RectTransform::GetScreenCorners(Vec2 corners[4]) const {
    Refresh();
    Canvas* c = _canvas;
    if (!c) return false;
    const UIRect& r = _rect;
    const Mat4& m = _toCanvas;
    const Vec2 local[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
    for (int i = 0; i < 4; ++i)
        if (!c->ToScreen(Vec3(m * Vec4(local[i], 0.0f, 1.0f)), corners[i])) return false;
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vec2& p) const {
    Vec2 c[4];
    if (!GetScreenCorners(c)) return false;
    // Inside a convex quad when the point is on the same side of all four edges.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 e = c[(i + 1) % 4] - c[i], q = p - c[i];
        float cross = e.x * q.y - e.y * q.x;
        if (cross == 0.0f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

}  // namespace tether
