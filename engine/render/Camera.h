// The perspective camera. The main camera is the first active one tagged "MainCamera".
// Screen coordinates are pixels: x right, y up from the bottom-left corner.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace tether {

class Engine;
class Scene;

/// A ray in world space (direction normalised).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    /// The first active, enabled camera on an object tagged "MainCamera"; null when none.
    static Camera* Main(const Scene& scene);
    /// Size of the screen the engine draws to, in pixels (headless: the null renderer's size).
    static Vec2 ScreenSize(const Engine& engine);

    /// Vertical field of view (degrees).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    /// Near and far clip distances (world units).
    float nearClipPlane() const { return _nearClipPlane; }
    float farClipPlane() const { return _farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    /// Colour the screen is cleared to behind the scene.
    const Color& backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }

    /// Screen width / height of the current screen.
    float aspect() const;
    Vec2 screenSize() const { return ScreenSize(engine()); }

    /// World point to screen: (x px, y px from the bottom, z = depth in front of the camera in
    /// world units). A point behind the camera has a negative z (its x, y are mirrored).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// Screen point (x px, y px, z = depth in world units) back to the world.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the camera through a screen point (pixels).
    Ray ScreenPointToRay(const Vec2& screen) const;

    /// World to camera space: x right, y up, z forward (the camera looks along +z).
    Mat4 ViewMatrix() const;
    /// Camera space to clip space for the given aspect (GL clip depth -1..1).
    Mat4 ProjectionMatrix(float aspect) const;

    TETHER_BINDING(Camera);

private:
    float _fieldOfView = 50.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 200.0f;
    Color _backgroundColor{0.96f, 0.93f, 0.88f, 1.0f};

    /// The matrices WorldToScreenPoint last used and what they were built from: asked for
    /// every enemy each frame, they are rebuilt only when the camera or the screen changed.
    struct ScreenProjection {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        float fieldOfView = 0, nearClip = 0, farClip = 0;
        Vec2 size{0.0f};
        Mat4 view{1.0f}, projection{1.0f};
        bool built = false;
    };
    mutable ScreenProjection _screenProjection;
};

/// The pure projection maths, shared by every renderer (and usable without a scene).
Vec3 ProjectToScreen(const Mat4& view, const Mat4& projection, const Vec2& screenSize,
                     const Vec3& world);

}  // namespace tether
