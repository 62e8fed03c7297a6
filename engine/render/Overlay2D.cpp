/*
 * Turns quads into one flat vertex list plus batches, each a range of vertices that share a
 * texture. Solid and textured quads both pass through Push, which drops fully transparent ones and
 * opens a new batch when the texture changes. Batches are not reordered, so quads keep the order
 * they were added in. The two vectors must change together, because a batch refers to vertices by
 * index.
 */
#include "engine/render/Overlay2D.h"

#include "engine/render/Texture.h"

namespace tether {

void Overlay2D::AddQuad(const Vec2 corners[4], const Vec2& size, const Color& color, float radius) {
    Push(corners, size, {0, 0}, {1, 1}, color, radius, 0.0f, nullptr);
}

void Overlay2D::AddImage(const Vec2 corners[4], const Vec2& size,
                         const std::shared_ptr<Texture>& texture, const Vec2& uv0, const Vec2& uv1,
                         const Color& tint, bool coverage) {
    if (!texture) return;
    Push(corners, size, uv0, uv1, tint, 0.0f, coverage ? 2.0f : 1.0f, texture);
}

void Overlay2D::Push(const Vec2 corners[4], const Vec2& size, const Vec2& uv0, const Vec2& uv1,
                     const Color& color, float radius, float mode,
                     const std::shared_ptr<Texture>& tex) {
    if (color.a <= 0.0f) return;
    // Consecutive quads on the same texture share a batch.
    if (_batches.empty() || _batches.back().texture != tex)
        _batches.push_back({tex, _vertices.size(), 0});
    Vec2 half = size * 0.5f;
    // For y up, the order is bottom-left, top-left, top-right, bottom-right; corners, uvs and
    // locals must agree index by index.
    const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    const Vec2 locals[4] = {
        {-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        _vertices.push_back({corners[i], uvs[i], locals[i], half, color, radius, mode});
    _batches.back().vertexCount += 6;
}

void Overlay2D::Append(const Overlay2D& other) {
    for (const Batch& b : other._batches) {
        if (b.vertexCount == 0) continue;
        // A batch start in the other overlay is rebased: its vertex 0 becomes 12 after two quads
        // here.
        if (_batches.empty() || _batches.back().texture != b.texture)
            _batches.push_back({b.texture, _vertices.size(), 0});
        auto first = other._vertices.begin() + static_cast<std::ptrdiff_t>(b.firstVertex);
        _vertices.insert(_vertices.end(), first,
                         first + static_cast<std::ptrdiff_t>(b.vertexCount));
        _batches.back().vertexCount += b.vertexCount;
    }
}

void Overlay2D::Clear() {
    _vertices.clear();
    _batches.clear();
}

}  // namespace tether
