// The scene's one directional light (the sun) and its ambient light. Light travels along the
// object's forward axis. Without a light the renderer uses a soft default from above.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

namespace tether {

class Light : public Component {
public:
    /// The first active, enabled light of the scene, or null.
    static Light* Main(const Scene& scene);

    const Color& color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    /// Light that reaches every surface, shadowed or not.
    const Color& ambient() const { return _ambient; }
    void SetAmbient(const Color& c) { _ambient = c; }
    /// 0 = no shadows, 1 = black shadows.
    float shadowStrength() const { return _shadowStrength; }
    bool shadows() const { return _shadows; }
    void SetShadows(bool on) { _shadows = on; }
    /// Direction the light travels (world, normalised).
    Vec3 direction() const;

    TETHER_BINDING(Light);

private:
    Color _color{1.0f, 0.98f, 0.94f, 1.0f};
    float _intensity = 1.0f;
    Color _ambient{0.58f, 0.58f, 0.60f, 1.0f};
    float _shadowStrength = 0.5f;
    bool _shadows = true;
};

}  // namespace tether
