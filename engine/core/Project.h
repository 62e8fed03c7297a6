// Project-wide settings read at start: layer names, tags, the layer collision matrix,
// physics defaults and the screen's reference size.
#pragma once

#include "engine/math/MathUtil.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

/// A set of layers, one bit per layer number.
struct LayerMask {
    std::int32_t value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1); }
    static LayerMask Everything() { return {-1}; }
    static LayerMask Of(int layer) { return {static_cast<std::int32_t>(1u << layer)}; }
    bool operator==(const LayerMask&) const = default;
};

/// How the navigation mesh is built: which layers' static colliders it reads, the size of the
/// walker it is made for, and the grid it is built on.
struct NavigationSettings {
    /// Static colliders whose flat tops agents walk on.
    LayerMask walkableLayers = LayerMask::Everything();
    /// Static colliders that only block the way.
    LayerMask obstacleLayers{};
    /// The walker the mesh is made for: radius (m) kept clear of walls, height (m) of free
    /// space it needs, the step (m) it climbs and the steepest slope (degrees) it walks.
    float agentRadius = 0.35f;
    float agentHeight = 1.1f;
    float agentClimb = 0.3f;
    float agentSlope = 45.0f;
    /// The grid: cell width and height (m) and cells along a tile's side. Cells as wide as
    /// the walker's radius keep a main level's build within a few milliseconds.
    float cellSize = 0.35f;
    float cellHeight = 0.1f;
    int tileSize = 24;
};

struct ProjectSettings {
    std::array<std::string, 32> layerNames{};
    std::vector<std::string> tags{"Untagged", "MainCamera", "Player", "Enemy"};
    /// Bit j of collisionMatrix[i] set when layers i and j collide.
    std::array<std::uint32_t, 32> collisionMatrix{};
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    /// How far ahead the simulation widens a moving object's bounds when they are refreshed,
    /// as a share of its half size, on each axis in the direction it moves. Bounds that reach
    /// ahead are refreshed less often and a crowd forms and drops fewer pairs as it walks, at
    /// the cost of a few more pairs tested; 0 refreshes them at every small move.
    /// Read at every physics step.
    float boundsPrediction = 0.4f;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    NavigationSettings navigation;

    ProjectSettings();
    /// Layer number of a name, or -1.
    int NameToLayer(std::string_view name) const;
    std::string_view LayerToName(int layer) const;
    bool HasTag(std::string_view tag) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
};

}  // namespace tether
