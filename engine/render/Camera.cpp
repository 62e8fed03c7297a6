// Projection maths of the camera; shared by the GL and null renderers.
#include "engine/render/Camera.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tether {

// Finds the main camera and converts between world space and screen pixels. WorldToScreenPoint
// goes through the view and projection matrices, kept until the camera or screen changes, and ends
// in ProjectToScreen, which needs no scene. ScreenToWorldPoint goes back without matrices, from
// the field of view and the camera's transform, and ScreenPointToRay builds on it. Both directions
// take the screen size from ScreenSize and measure depth along the camera's forward axis, so a
// point can make the round trip.
TETHER_COMPONENT(Camera, Component) {
    TETHER_FIELD(_fieldOfView);
    TETHER_FIELD(_nearClipPlane);
    TETHER_FIELD(_farClipPlane);
    TETHER_FIELD(_backgroundColor);
}

// The main camera is asked for by the renderer, the screen layer and game code every frame;
// looking among the few live cameras instead of walking the whole scene keeps that cheap in a
// large level.
TETHER_LIVE_LIST(Camera)

Camera* Camera::Main(const Scene& scene) {
    Camera* found = nullptr;
    int candidates = 0;
    for (Camera* cam : scene.LiveComponents<Camera>()) {
        if (cam->gameObject().CompareTag("MainCamera")) {
            found = cam;
            ++candidates;
        }
    }
    // With one candidate or none the answer is already known, and the walk over the whole scene is
    // avoided.
    if (candidates <= 1) return found;
    // Several main cameras: the first in hierarchy order wins.
    for (GameObject* o : scene.AllObjects(false))
        if (o->CompareTag("MainCamera") && !o->IsDestroying())
            if (auto* cam = o->GetComponent<Camera>(); cam && cam->enabled()) return cam;
    return nullptr;
}

Vec2 Camera::ScreenSize(const Engine& engine) {
    // With no renderer installed, the project's reference resolution stands in, so projection
    // still works.
    if (auto* r = engine.GetSystem<Renderer>()) return r->ScreenSize();
    return engine.project().referenceResolution;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is raised first, since far is measured from it: planes of 0.3 and 0.1 end as 0.3 and
    // 0.301. A near of zero or equal planes would make the projection degenerate.
    _nearClipPlane = std::max(1e-4f, nearPlane);
    _farClipPlane = std::max(_nearClipPlane + 1e-3f, farPlane);
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The scale is left out on purpose of the matrix: only position and rotation count, so a
    // scaled parent can't distort the view or its depths.
    Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspectRatio, _nearClipPlane,
                                 _farClipPlane);
}

Vec3 ProjectToScreen(const Mat4& view, const Mat4& projection, const Vec2& screenSize,
                     const Vec3& world) {
    Vec4 v = view * Vec4(world, 1.0f);
    Vec4 clip = projection * v;
    // A point on the camera's plane has no projection; keep it finite and far off-screen.
    float w = clip.w;
    // The sign is kept, so a point just behind the camera stays mirrored like others behind it.
    if (std::abs(w) < 1e-6f) w = w < 0.0f ? -1e-6f : 1e-6f;
    Vec2 ndc = Vec2(clip.x, clip.y) / w;
    // From -1..1 to pixels: on a 540 x 960 screen, (0, 0.5) becomes (270, 720).
    Vec2 px = (ndc * 0.5f + 0.5f) * screenSize;
    return {px.x, px.y, v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec2 size = screenSize();
    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();
    ScreenProjection& p = _screenProjection;
    // The setters needn't invalidate anything, as every input is compared here. A new input to
    // either matrix must join both this test and the copies below, or stale matrices are used.
    if (!p.built || p.position != position || p.rotation != rotation ||
        p.fieldOfView != _fieldOfView || p.nearClip != _nearClipPlane ||
        p.farClip != _farClipPlane || p.size != size) {
        p.position = position;
        p.rotation = rotation;
        p.fieldOfView = _fieldOfView;
        p.nearClip = _nearClipPlane;
        p.farClip = _farClipPlane;
        p.size = size;
        p.view = ViewMatrix();
        p.projection = ProjectionMatrix(size.y > 0 ? size.x / size.y : 1.0f);
        p.built = true;
    }
    return ProjectToScreen(p.view, p.projection, size, world);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec2 size = screenSize();
    float a = size.y > 0 ? size.x / size.y : 1.0f;
    float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    Vec2 ndc{size.x > 0 ? screen.x / size.x * 2.0f - 1.0f : 0.0f,
             size.y > 0 ? screen.y / size.y * 2.0f - 1.0f : 0.0f};
    // Half the visible height at depth z is z * tan(fov / 2). At 50 degrees and depth 10, the top
    // centre of the screen gives (0, 4.66, 10) in camera space.
    Vec3 local{ndc.x * screen.z * tanHalf * a, ndc.y * screen.z * tanHalf, screen.z};
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    Vec3 origin = transform().position();
    // Any positive depth gives the same direction after normalising; 1 is simply handy. The ray
    // starts at the camera itself, not at the near plane.
    Vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, glm::normalize(through - origin)};
}

}  // namespace tether
