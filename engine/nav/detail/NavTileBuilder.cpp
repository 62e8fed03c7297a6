// One tile through Recast: heightfield, filters, compact field, erosion, layers.
#include "engine/nav/detail/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace tether::nav_detail {

// A buffer that is too small fails before anything is written. Space sized with maxCompressedSize,
// which returns the input size, is enough.
dtStatus PlainCompressor::compress(const unsigned char* buffer, int bufferSize,
                                   unsigned char* compressed, int maxCompressedSize,
                                   int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

// The mirror of compress: the stored bytes are the layer itself, so the size comes back unchanged.
dtStatus PlainCompressor::decompress(const unsigned char* compressed, int compressedSize,
                                     unsigned char* buffer, int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

TileGrid::TileGrid(const NavigationSettings& s)
    : cs(s.cellSize),
      ch(s.cellHeight),
      tileSize(s.tileSize),
      border(static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3),
      walkableHeight(static_cast<int>(std::ceil(s.agentHeight / s.cellHeight))),
      walkableClimb(static_cast<int>(std::floor(s.agentClimb / s.cellHeight))),
      walkableRadius(static_cast<int>(std::ceil(s.agentRadius / s.cellSize))),
      tileWorld(s.tileSize * s.cellSize) {
    // Recast expects at least three cells of headroom.
    if (walkableHeight < 3) walkableHeight = 3;
}

namespace {
// One overload per Recast type, so a single deleter frees whichever of the three an Owned pointer
// holds.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using Owned = std::unique_ptr<T, HeightfieldDeleter>;
}  // namespace

// Runs the stages in a fixed order, each working on the result of the one before. On false, out
// may already hold finished layers, which the caller must free; the Recast objects free
// themselves.
bool BuildTileLayers(const NavTriangles& geometry, const std::vector<int>& tris,
                     const std::vector<int>& prints, int tx, int ty, const TileGrid& grid,
                     dtTileCacheCompressor& compressor, std::vector<LayerBlob>& out) {
    rcContext ctx(false);
    // The border lies on both sides: 48 cells with a border of 6 give a field of 60.
    const int size = grid.tileSize + 2 * grid.border;
    // The box is the tile widened by the border in x and z, and must match size cells. With 48
    // cells of 0.2 and a border of 6, tile 1 spans 9.6 to 19.2 and its field 8.4 to 20.4, which is
    // 60 cells.
    float bmin[3] = {tx * grid.tileWorld - grid.border * grid.cs, geometry.min.y,
                     ty * grid.tileWorld - grid.border * grid.cs};
    float bmax[3] = {(tx + 1) * grid.tileWorld + grid.border * grid.cs, geometry.max.y + 1.0f,
                     (ty + 1) * grid.tileWorld + grid.border * grid.cs};

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, grid.cs, grid.ch))
        return false;
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    indices.reserve(tris.size() * 3);
    areas.reserve(tris.size());
    for (int t : tris) {
        // Index triples are copied as they are and still point into the whole vertex array, which
        // is why nv below counts all vertices of the geometry.
        indices.insert(indices.end(), geometry.indices.begin() + 3 * t,
                       geometry.indices.begin() + 3 * t + 3);
        areas.push_back(geometry.areas[static_cast<std::size_t>(t)]);
    }
    const int nv = static_cast<int>(geometry.vertices.size() / 3);
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), nv, indices.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, grid.walkableClimb))
        return false;
    // This filter makes spans walkable again, such as a low kerb beside a floor, so it runs first;
    // the two after it take away ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, grid.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, grid.walkableHeight, grid.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, grid.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, grid.walkableHeight, grid.walkableClimb, *solid, *chf))
        return false;
    // The compact field replaces it; freeing it here lowers the peak memory of the stages that
    // follow.
    solid.reset();
    // Footprints are marked before the erosion, so the floor shrinks away from obstacles by the
    // walker's radius just as it does from walls.
    for (int i : prints) {
        const Footprint& f = geometry.footprints[static_cast<std::size_t>(i)];
        rcMarkConvexPolyArea(&ctx, f.vertices.data(), static_cast<int>(f.vertices.size() / 3),
                             f.floorMin, f.floorMax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, grid.walkableRadius, *chf)) return false;

    Owned<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    // Passing the border cuts it off again: the layers cover the tile's own cells, while the
    // erosion could still see the walls next door.
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *chf, grid.border, grid.walkableHeight, *layers))
        return false;

    // One blob per layer. A tile without any floor left has no layers and still succeeds, with
    // nothing added to out.
    for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        // RebuildGeometry uses this number, with tx and ty, to find the navigation mesh tile that
        // belongs to the layer.
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header keeps cell counts in single bytes, so a tile may be at most 255 cells wide.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerBlob blob;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &blob.data, &blob.size)))
            return false;
        // The raw pointer passes to the caller with the blob; LayerBlob has no destructor that
        // would free it.
        out.push_back(blob);
    }
    return true;
}

}  // namespace tether::nav_detail
