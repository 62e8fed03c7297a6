// A broad phase that keeps its proxies in bounds trees by layer and by whether they can pair
// with their own kind, so that a proxy leaving its padded bounds searches only the trees that
// hold something it may pair with. A crowd of walkers that never pair with each other, or
// zones that meet one layer, then cost no searches through one another.
//
// Within a tree it works as the simulation's own dynamic-tree broad phase does: bounds padded
// by a margin and by the last move times the velocity prediction, proxies that stopped being
// updated moved to a resting tree with their own bounds, a few tree passes each step, and a
// share of the pairs checked each step for bounds that no longer meet.
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

namespace tether::physics_detail {

/// Where a proxy belongs: its layer (0-31) and whether it is passive, never pairing with
/// another passive proxy.
struct ProxyPlace {
    int layer = 0;
    bool passive = false;
};

/// Tells the broad phase where each proxy belongs. It must agree with the pair filter: two
/// passive proxies never pair, nor two proxies whose layers do not meet in the layer matrix.
struct ProxyPlaces {
    virtual ~ProxyPlaces() = default;
    virtual ProxyPlace PlaceOf(const btBroadphaseProxy& proxy) const = 0;
};

class PartitionedBroadphase final : public btBroadphaseInterface {
public:
    static constexpr int kLayers = 32;

    explicit PartitionedBroadphase(const ProxyPlaces& places);
    ~PartitionedBroadphase() override;
    PartitionedBroadphase(const PartitionedBroadphase&) = delete;
    PartitionedBroadphase& operator=(const PartitionedBroadphase&) = delete;

    /// Which layers meet: bit j of row i set when layers i and j may pair (either way round
    /// is enough). Pairs already held are not looked at again.
    void SetLayerMatrix(const std::array<std::uint32_t, kLayers>& matrix);
    /// How far ahead of a move a moving proxy's bounds reach, as a share of its size.
    void SetVelocityPrediction(btScalar prediction) { _prediction = prediction; }
    /// Moves a proxy whose place (layer, or passive or not) changed into the tree of its new
    /// place. Its pairs stay as they are: what it may newly pair with is for the caller to add.
    void Replace(btBroadphaseProxy* proxy);
    /// The bounds a proxy is held by: its own, padded as it moved. Pairs form and are dropped
    /// by these.
    static const btDbvtVolume& HeldBounds(const btBroadphaseProxy& proxy);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher*) override {}
    void printStats() override {}

private:
    struct Proxy;
    struct PairFinder;
    /// The proxies of one place: those updated lately, and those at rest.
    struct Tree {
        btDbvt moving, resting;
        int restingToOptimise = 0;  // leaves of the resting tree still to be passed over
    };
    enum Stage : int { kStages = 2, kResting = kStages };

    static int TreeIndex(const ProxyPlace& place);
    Tree& TreeOf(const Proxy& p);
    btDbvt& SetOf(Proxy& p);
    void Occupancy(int tree);
    /// Calls `f` on every tree holding proxies, of the kinds from `fromKind` (passive, then
    /// active) and the layers set in `layers`.
    template <class F>
    void ForEachTree(int fromKind, std::uint32_t layers, F&& f);
    void FindPairs(Proxy& p);
    void Link(Proxy& p, int stage);
    void Unlink(Proxy& p);
    void RestIdleProxies();
    void DropStalePairs(btDispatcher* dispatcher);

    const ProxyPlaces& _places;
    btHashedOverlappingPairCache _pairs;
    std::array<Tree, kLayers * 2> _trees;  // passive ones at even indices
    /// By kind (passive, active): bit l set when that layer's tree holds any proxy.
    std::array<std::uint32_t, 2> _occupied{};
    std::array<std::uint32_t, kLayers> _meets{};
    btScalar _prediction = 0;
    Proxy* _stages[kStages + 1] = {};  // proxies by the stage they were last updated in
    int _stage = 0;
    int _nextId = 0;
    int _newPairs = 1;        // overlaps found since the last step
    int _cleanupCursor = 0;   // where the next check of stale pairs starts
    bool _needCleanup = true;
    btAlignedObjectArray<const btDbvtNode*> _rayStack;
};

}  // namespace tether::physics_detail
