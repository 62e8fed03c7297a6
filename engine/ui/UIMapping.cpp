/*
 * Builds the transform from a rectangle's own units to screen pixels. A screen canvas needs a
 * single matrix; a world canvas goes to world space first and is then projected through the main
 * camera. The canvas's mapping is built first, and each rectangle's is derived from it by one more
 * multiplication. Both constructors end in Finish, which needs the matrices in place to settle
 * visibility and pixel density.
 */
#include "engine/ui/UIMapping.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tether {

UIMapping::UIMapping(const Mat4& toCanvas, const Canvas& canvas, const Vec2& screenSize)
    : _screenSize(screenSize) {
    if (canvas.mode() == CanvasMode::ScreenSpace) {
        auto* rt = canvas.GetComponent<RectTransform>();
        Vec2 pivot = rt ? rt->pivot() : Vec2(0.5f);
        float scale = canvas.ScaleFactor(screenSize);
        // Moves the origin from the pivot to the canvas's lower-left corner before scaling: a 1920
        // by 1080 root with a centred pivot shifts by (960, 540).
        Vec2 corner = canvas.RootSize() * pivot;
        _toPixelsOrWorld = glm::scale(Mat4(1.0f), Vec3(scale, scale, 1.0f)) *
                           glm::translate(Mat4(1.0f), Vec3(corner, 0.0f)) * toCanvas;
    } else {
        _world = true;
        Camera* cam = Camera::Main(canvas.scene());
        _toPixelsOrWorld = canvas.transform().localToWorldMatrix() * toCanvas;
        if (!cam) {
            _hasCamera = _visible = false;
            return;
        }
        _view = cam->ViewMatrix();
        _projection = cam->ProjectionMatrix(screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f);
        _nearClip = cam->nearClipPlane();
    }
    Finish();
}

// Visibility restarts from the camera check, not from the canvas's own result, since a rectangle
// can be in front of the camera while its canvas's pivot is behind it.
UIMapping::UIMapping(const UIMapping& canvasMapping, const Mat4& toCanvas)
    : _world(canvasMapping._world),
      _toPixelsOrWorld(canvasMapping._toPixelsOrWorld * toCanvas),
      _view(canvasMapping._view),
      _projection(canvasMapping._projection),
      _screenSize(canvasMapping._screenSize),
      _nearClip(canvasMapping._nearClip),
      _hasCamera(canvasMapping._hasCamera),
      _visible(canvasMapping._hasCamera) {
    Finish();
}

void UIMapping::Finish() {
    if (_world && _visible) {
        // Only the rectangle's pivot is tested against the near plane, not its corners.
        Vec4 centre = _view * (_toPixelsOrWorld * Vec4(0, 0, 0, 1));
        _visible = centre.z > _nearClip;
    }
    if (_visible) _pixelsPerUnit = glm::length(Map({100, 0}) - Map({0, 0})) / 100.0f;
}

bool UIMapping::operator==(const UIMapping& o) const {
    if (_world != o._world || _visible != o._visible || _toPixelsOrWorld != o._toPixelsOrWorld)
        return false;
    // Screen mappings never use the camera fields in Map, so those are not compared.
    return !_world ||
           (_view == o._view && _projection == o._projection && _screenSize == o._screenSize);
}

Vec2 UIMapping::Map(const Vec2& local) const {
    Vec4 p = _toPixelsOrWorld * Vec4(local, 0.0f, 1.0f);
    if (!_world) return {p.x, p.y};
    Vec3 s = ProjectToScreen(_view, _projection, _screenSize, Vec3(p));
    return {s.x, s.y};
}

void UIMapping::Corners(const Vec2& min, const Vec2& max, Vec2 out[4]) const {
    out[0] = Map(min);
    out[1] = Map({min.x, max.y});
    out[2] = Map(max);
    out[3] = Map({max.x, min.y});
}

}  // namespace tether
