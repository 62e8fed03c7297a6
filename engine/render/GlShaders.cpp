/*
 * Holds shader bodies as vertex and fragment pairs joined by matching out and in names, so a
 * varying must be renamed in both. The shadow pair lays down depth as seen from the light, which
 * the mesh fragment stage then compares against to darken surfaces. Attribute locations are fixed
 * here, so vertex buffers must match them.
 */
#include "engine/render/GlShaders.h"

namespace tether::gl {

// With scale (2, 1, 1), the normal (1, 1, 0) is divided to (0.25, 1, 0) and comes out as (0.5, 1,
// 0), leaving the fragment stage to restore unit length. The 1e-12 floor avoids dividing by zero
// on an axis scaled to nothing.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;  // x emission, y receives shadows
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vParams;
out vec4 vLightPos;
out vec3 vWorld;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For a rotation times a scale, the inverse transpose is the matrix with each axis
    // divided by its squared length: stretched shapes shade right without an inverse.
    mat3 m = mat3(model);
    vec3 axisLengthSq = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(axisLengthSq, vec3(1e-12)));
    vColor = aColor;
    vParams = aParams;
    vLightPos = uLightViewProj * world;
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Shadow averages nine depth comparisons, so 3 lit samples give 0.33, and points outside the
// light's map count as lit. The bias grows from 0.0012 face-on to 0.0042 edge-on to keep surfaces
// from shadowing themselves. Surfaces turned from the light get shadow 0 even with shadows off. At
// strength 0.5, full shadow halves the sun term and then scales all light by 0.85.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vParams;
in vec4 vLightPos;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
out vec4 fragColor;
float Shadow(vec3 n) {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, -uLightDir));
    float bias = 0.0012 + 0.003 * slope;
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    return lit / 9.0;
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDir);
    // Wrapped diffuse keeps the sides readable: soft, not black.
    float diffuse = clamp(facing * 0.6 + 0.4, 0.0, 1.0);
    float shadow = 1.0;
    if (uShadowsOn > 0.5 && vParams.y > 0.5) shadow = Shadow(n);
    if (facing <= 0.0) shadow = min(shadow, 0.0);
    // A little sky light from above lifts top faces over side faces.
    float sky = 0.06 * clamp(n.y, 0.0, 1.0);
    // Shadows darken everything a little and take away most of the sun.
    float lit = mix(1.0 - uShadowStrength, 1.0, shadow);
    float shade = mix(1.0 - 0.3 * uShadowStrength, 1.0, shadow);
    vec3 light = (uAmbient + uLightColor * diffuse * 0.42 * lit + vec3(sky)) * shade;
    vec3 rgb = mix(vColor.rgb * light, vColor.rgb, clamp(vParams.x, 0.0, 1.0));
    fragColor = vec4(min(rgb, vec3(1.0)), vColor.a);
}
)";

// Instance matrices use the same locations as in the mesh shader. Both passes need the same
// uLightViewProj, or shadows land in the wrong place.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// Depth comes from gl_Position. Alpha never reaches this stage, so a see-through instance drawn
// here leaves a full shadow.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The corner range maps to 0..1 in vUv, so the quad's size comes from uModel alone.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;  // -0.5..0.5
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec2 vUv;
void main() {
    vUv = aCorner + 0.5;
    gl_Position = uViewProj * uModel * vec4(aCorner, 0.0, 1.0);
}
)";

// Shape distances are negative inside; dividing by fwidth turns them into pixels, giving 0.5 on
// the edge and 1 half a pixel inside. The ring spans radius 0.35 to 0.49, just within the quad.
// The arrow's shaft ends at y 0.12 and its head starts at 0.05, so they overlap without a gap.
const char* const kSpriteFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform int uShape;  // 0 rectangle, 1 circle, 2 arrow, 3 ring, 4 image
uniform sampler2D uImage;
out vec4 fragColor;
float Coverage(float d) { return clamp(0.5 - d / fwidth(d), 0.0, 1.0); }
void main() {
    vec2 p = vUv - 0.5;
    float a = 1.0;
    if (uShape == 1) {
        a = Coverage(length(p) - 0.5);
    } else if (uShape == 2) {
        // An arrow pointing along +y: a shaft and a head.
        float shaft = max(abs(p.x) - 0.09, max(p.y - 0.12, -0.5 - p.y));
        float head = max(p.y - 0.5, max(abs(p.x) * 1.25 + p.y - 0.5, 0.05 - p.y));
        a = Coverage(min(shaft, head));
    } else if (uShape == 3) {
        a = Coverage(abs(length(p) - 0.42) - 0.07);
    }
    vec4 c = uColor;
    if (uShape == 4) c *= texture(uImage, vUv);
    if (c.a * a <= 0.003) discard;
    fragColor = vec4(c.rgb, c.a * a);
}
)";

// Positions are already in world space, so no model matrix is applied.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Pixel (0, 0) lands in the bottom left corner with y growing upwards: on an 800 x 600 screen,
// (400, 150) becomes (0, -0.5).
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalfSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec2 aRadiusMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vColor;
out vec2 vRadiusMode;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vColor = aColor;
    vRadiusMode = aRadiusMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 2 uses the texture's red channel as opacity, mode 1 multiplies by the whole texel, and only
// mode 0 rounds corners. The radius is capped at the smaller half size: 16 on a 20 x 10 half size
// becomes 10, which leaves semicircular ends.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec2 vRadiusMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    float mode = vRadiusMode.y;
    if (mode > 1.5) {
        c.a *= texture(uTexture, vUv).r;
    } else if (mode > 0.5) {
        c *= texture(uTexture, vUv);
    } else if (vRadiusMode.x > 0.0) {
        // Rounded rectangle: signed distance to the corner arcs, one pixel of smoothing.
        float r = min(vRadiusMode.x, min(vHalfSize.x, vHalfSize.y));
        vec2 q = abs(vLocal) - vHalfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace tether::gl
