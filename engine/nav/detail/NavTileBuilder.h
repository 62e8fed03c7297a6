// Builds the compressed layers of one tile of the tile cache: Recast rasterizes the level
// triangles that reach the tile (with a border as wide as the walker), filters what a walker
// cannot stand on, erodes by its radius and splits the floor into layers.
#pragma once

#include "engine/core/Project.h"
#include "engine/nav/detail/NavGeometry.h"

#include <DetourTileCacheBuilder.h>

#include <vector>

namespace tether::nav_detail {

/// Stores layers as they are: levels are small, and copying costs less than compressing.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                      int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                        int maxBufferSize, int* bufferSize) override;
};

/// The grid cells of the settings, in Recast's units.
struct TileGrid {
    float cs, ch;
    int tileSize, border, walkableHeight, walkableClimb, walkableRadius;
    float tileWorld;
    explicit TileGrid(const NavigationSettings& s);
};

/// One compressed layer, allocated with dtAlloc (the tile cache frees it).
struct LayerBlob {
    unsigned char* data = nullptr;
    int size = 0;
};

/// The layers of tile (tx, ty) from the triangles `tris` and footprints `prints` of
/// `geometry`; false on failure.
bool BuildTileLayers(const NavTriangles& geometry, const std::vector<int>& tris,
                     const std::vector<int>& prints, int tx, int ty, const TileGrid& grid,
                     dtTileCacheCompressor& compressor, std::vector<LayerBlob>& out);

}  // namespace tether::nav_detail
