// Rectangle layout: sizes from the parent's rectangle, anchors, offsets and pivots.
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tether {

TETHER_COMPONENT(RectTransform, Component) {
    TETHER_FIELD(_anchorMin);
    TETHER_FIELD(_anchorMax);
    TETHER_FIELD(_pivot);
    TETHER_FIELD(_anchoredPosition);
    TETHER_FIELD(_sizeDelta);
}

namespace {
// The root of a screen layer: a canvas with no canvas above it.
bool IsCanvasRoot(const RectTransform& rt) {
    auto* c = rt.GetComponent<Canvas>();
    return c && Canvas::Of(rt.gameObject()) == c;
}
}  // namespace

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
}

void RectTransform::SetOffsetMax(const Vec2& o) {
    Vec2 delta = o - offsetMax();
    _sizeDelta += delta;
    _anchoredPosition += delta * _pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Vec2 parent = ParentSize();
    _sizeDelta[axis] = size - parent[axis] * (_anchorMax[axis] - _anchorMin[axis]);
}

RectTransform* RectTransform::parentRect() const {
    if (IsCanvasRoot(*this)) return nullptr;
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return Canvas::Of(gameObject());
}

Vec2 RectTransform::ParentSize() const {
    if (RectTransform* p = parentRect()) return p->rect().size;
    return Vec2(0.0f);
}

UIRect RectTransform::rect() const {
    Vec2 size;
    auto* own = GetComponent<Canvas>();
    if (own && IsCanvasRoot(*this))
        size = own->RootSize();
    else
        size = ParentSize() * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-size * _pivot, size};
}

Vec3 RectTransform::localPosition() const {
    float z = transform().localPosition().z;
    RectTransform* p = parentRect();
    if (!p) return {0.0f, 0.0f, z};
    Vec2 parentSize = p->rect().size;
    Vec2 anchorRef = parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    Vec2 local = anchorRef + _anchoredPosition - parentSize * p->pivot();
    return {local.x, local.y, z};
}

void RectTransform::SetLocalPosition(const Vec3& pos) {
    Vec3 t = transform().localPosition();
    transform().SetLocalPosition({t.x, t.y, pos.z});
    RectTransform* p = parentRect();
    if (!p) return;
    Vec2 parentSize = p->rect().size;
    Vec2 anchorRef = parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    _anchoredPosition = Vec2(pos) + parentSize * p->pivot() - anchorRef;
}

Mat4 RectTransform::ToCanvasMatrix() const {
    if (IsCanvasRoot(*this)) return Mat4(1.0f);
    Mat4 parent = Mat4(1.0f);
    if (RectTransform* p = parentRect()) parent = p->ToCanvasMatrix();
    Vec3 pos = localPosition();
    const Transform& t = transform();
    return parent * glm::translate(Mat4(1.0f), Vec3(pos.x, pos.y, 0.0f)) *
           glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.0f), t.localScale());
}

bool RectTransform::GetScreenCorners(Vec2 corners[4]) const {
    Canvas* c = canvas();
    if (!c) return false;
    UIRect r = rect();
    Mat4 m = ToCanvasMatrix();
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
