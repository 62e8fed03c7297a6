// Debug drawing: lines and wire spheres in colours, gathered during a frame and drawn over
// the scene by the renderer when the debug layer is shown. Cleared after each render.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

#include <vector>

namespace tether {

class DebugDraw {
public:
    struct Line {
        Vec3 from, to;
        Color color;
    };
    struct Sphere {
        Vec3 centre;
        float radius;
        Color color;
    };

    /// Drawing is gathered only while enabled (the renderer's toggle sets it).
    bool enabled() const { return _enabled; }
    void SetEnabled(bool e) { _enabled = e; }

    void DrawLine(const Vec3& from, const Vec3& to, const Color& color) {
        if (_enabled) _lines.push_back({from, to, color});
    }
    void DrawRay(const Vec3& from, const Vec3& direction, const Color& color) {
        DrawLine(from, from + direction, color);
    }
    void DrawWireSphere(const Vec3& centre, float radius, const Color& color) {
        if (_enabled) _spheres.push_back({centre, radius, color});
    }

    const std::vector<Line>& lines() const { return _lines; }
    const std::vector<Sphere>& spheres() const { return _spheres; }
    void Clear() {
        _lines.clear();
        _spheres.clear();
    }

private:
    bool _enabled = false;
    std::vector<Line> _lines;
    std::vector<Sphere> _spheres;
};

}  // namespace tether
