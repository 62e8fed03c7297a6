#include "engine/ui/Canvas.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycast.h"

#include <cmath>

namespace tether {

// The screen is drawn and hit-tested from the live canvases each frame.
TETHER_LIVE_LIST(Canvas)

TETHER_COMPONENT(Canvas, Component) {
    TETHER_FIELD(_mode);
    TETHER_FIELD(_sortOrder);
    TETHER_FIELD(_referenceResolution);
    TETHER_FIELD(_matchWidthOrHeight);
}

// A canvas that comes, goes or changes how it sizes its root changes every layout it holds,
// and which graphics are drawn in what order.
void Canvas::Changed() {
    RectTransform::InvalidateAllLayouts();
    MarkDrawOrderChanged();
}

Canvas::Canvas() {
    Changed();
}
Canvas::~Canvas() {
    Changed();
}
void Canvas::Awake() {
    Changed();
}
void Canvas::OnEnable() {
    Changed();
}
void Canvas::OnDisable() {
    Changed();
}
void Canvas::OnDestroy() {
    Changed();
}
void Canvas::OnFieldsChanged() {
    _sizedScreen = Vec2(-1.0f);
    Changed();
}

void Canvas::SetMode(CanvasMode mode) {
    _mode = mode;
    _sizedScreen = Vec2(-1.0f);
    Changed();
}

void Canvas::SetSortOrder(int order) {
    _sortOrder = order;
    MarkDrawOrderChanged();
}

void Canvas::SetReferenceResolution(const Vec2& r) {
    _referenceResolution = r;
    _sizedScreen = Vec2(-1.0f);
    Changed();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    _matchWidthOrHeight = m;
    _sizedScreen = Vec2(-1.0f);
    Changed();
}

Vec2 Canvas::referenceResolution() const {
    if (_referenceResolution.x > 0.0f && _referenceResolution.y > 0.0f) return _referenceResolution;
    return engine().project().referenceResolution;
}

float Canvas::ScaleFactor(const Vec2& screen) const {
    Vec2 ref = referenceResolution();
    if (ref.x <= 0.0f || ref.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blending in log space keeps the scale symmetric for screens wider or taller than designed.
    float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    return std::exp2(math::Lerp(lw, lh, math::Clamp01(_matchWidthOrHeight)));
}

Vec2 Canvas::RootSize() const {
    if (_mode == CanvasMode::WorldSpace) {
        if (auto* rt = GetComponent<RectTransform>()) return rt->sizeDelta();
        return {100.0f, 100.0f};
    }
    Vec2 screen = Camera::ScreenSize(engine());
    Vec2 reference = referenceResolution();
    if (screen != _sizedScreen || reference != _sizedReference) {
        _sizedScreen = screen;
        _sizedReference = reference;
        _sizedRoot = screen / ScaleFactor(screen);
    }
    return _sizedRoot;
}

bool Canvas::ToScreen(const Vec3& canvasPoint, Vec2& screen) const {
    auto* rt = GetComponent<RectTransform>();
    Vec2 pivot = rt ? rt->pivot() : Vec2(0.5f);
    if (_mode == CanvasMode::ScreenSpace) {
        Vec2 size = Camera::ScreenSize(engine());
        Vec2 fromCorner = Vec2(canvasPoint) + RootSize() * pivot;
        screen = fromCorner * ScaleFactor(size);
        return true;
    }
    Camera* cam = Camera::Main(scene());
    if (!cam) return false;
    Vec3 world = transform().TransformPoint(canvasPoint);
    Vec3 p = cam->WorldToScreenPoint(world);
    screen = {p.x, p.y};
    return p.z > cam->nearClipPlane();
}

Canvas* Canvas::Of(const GameObject& object) {
    // The outermost canvas: nested canvases are laid out and drawn as part of their root.
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace tether
