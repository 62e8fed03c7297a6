// A list of 2D quads in screen pixels drawn over the scene (the screen layer, health bars).
// Each quad can be a rounded rectangle, a textured image or glyph coverage.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

#include <memory>
#include <vector>

namespace tether {

class Texture;

struct OverlayVertex {
    Vec2 position;  // pixels, y up from the bottom-left
    Vec2 uv;        // texture coordinates (images and glyphs)
    Vec2 local;     // position inside the quad's rectangle, in pixels from its centre
    Vec2 halfSize;  // half the rectangle's size (pixels), for rounded corners
    Color color;
    float radius;  // corner radius (pixels); 0 for square corners
    float mode;    // 0 solid, 1 RGBA texture, 2 coverage texture
};

class Overlay2D {
public:
    struct Batch {
        std::shared_ptr<Texture> texture;  // null for solid quads
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;
    };

    /// An axis-aligned or transformed quad: corners in pixels, counter-clockwise from the
    /// bottom-left; `size` is the rectangle's own size in pixels.
    void AddQuad(const Vec2 corners[4], const Vec2& size, const Color& color, float radius = 0.0f);
    /// A textured quad; uv0 is the bottom-left texture coordinate and uv1 the top-right.
    void AddImage(const Vec2 corners[4], const Vec2& size, const std::shared_ptr<Texture>& texture,
                  const Vec2& uv0, const Vec2& uv1, const Color& tint, bool coverage);

    /// Appends every quad of another overlay after this one's, in its order.
    void Append(const Overlay2D& other);

    const std::vector<OverlayVertex>& vertices() const { return _vertices; }
    const std::vector<Batch>& batches() const { return _batches; }
    void Clear();

private:
    void Push(const Vec2 corners[4], const Vec2& size, const Vec2& uv0, const Vec2& uv1,
              const Color& color, float radius, float mode, const std::shared_ptr<Texture>& tex);

    std::vector<OverlayVertex> _vertices;  // six per quad (two triangles)
    std::vector<Batch> _batches;
};

/// Something that adds to the overlay every frame (the screen layer).
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    /// Appends this frame's quads for a screen of `screenSize` pixels.
    virtual void BuildOverlay(Overlay2D& out, const Vec2& screenSize) = 0;
};

}  // namespace tether
