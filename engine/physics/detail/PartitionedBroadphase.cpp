/*
 * Finds pairs of objects whose bounds meet, for the Bullet simulation, using bounding-volume trees
 * split by layer and by passive or active kind, each with a moving and a resting set. A new or
 * moved proxy goes into a moving set and searches the trees its layer meets, filling the shared
 * pair cache. Small moves stay inside a padded leaf and cost no search. Once per step, after the
 * bounds updates, calculateOverlappingPairs rebalances the trees, puts idle proxies to rest and
 * drops part of the pairs that no longer meet. Stage lists record when each proxy last moved.
 */
#include "engine/physics/detail/PartitionedBroadphase.h"

#include <algorithm>
#include <bit>

namespace tether::physics_detail {

namespace {
// Bounds of a moving proxy are padded this much (m) beyond its own, so that a small move
// stays inside them and searches nothing.
constexpr btScalar kMargin = 0.05f;
// Each step checks at least this share (%) of the pairs for bounds that no longer meet.
constexpr int kCleanupPercent = 10;
// A resting tree that gained proxies is passed over this share (%) of its leaves a step.
constexpr int kRestingPassPercent = 1;

// The kind is the low bit of a tree's index, and the order matters: ForEachTree counts up from a
// given kind, so starting at kPassive visits both and starting at kActive visits active trees
// only.
constexpr int kPassive = 0, kActive = 1;

/// Hands each proxy a tree query meets to the caller's callback.
struct PassOn : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    explicit PassOn(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    btBroadphaseAabbCallback& callback;
};
}  // namespace

struct PartitionedBroadphase::Proxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    // Remembered rather than asked for again, because the proxy must be taken out of the tree it
    // was put in even after its place has changed.
    int tree = 0;
};

/// Offers every proxy whose bounds meet a searching proxy's to the pair cache, which filters.
struct PartitionedBroadphase::PairFinder : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    explicit PairFinder(PartitionedBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        // The searching leaf is already in its tree, so a search of its own layer can meet itself.
        if (a == b) return;
        broadphase._pairs.addOverlappingPair(static_cast<Proxy*>(a->data),
                                             static_cast<Proxy*>(b->data));
        // Counts pairs offered, including ones the cache already holds or filters out;
        // DropStalePairs sizes its work by it.
        ++broadphase._newPairs;
    }
    PartitionedBroadphase& broadphase;
};

PartitionedBroadphase::PartitionedBroadphase(const ProxyPlaces& places) : _places(places) {
    // Until a matrix is set, every layer meets every other.
    _meets.fill(~0u);
}

PartitionedBroadphase::~PartitionedBroadphase() {
    // The world takes its objects out before it goes; anything left is freed here.
    for (Proxy*& list : _stages)
        while (Proxy* p = list) {
            list = static_cast<Proxy*>(p->links[1]);
            delete p;
        }
}

// Makes the matrix symmetric: if only row 5 has bit 3, row 3 gains bit 5. Only the proxy that
// moved searches, so a one-sided entry would make a pair depend on which of the two moved. Pairs
// already in the cache are not revisited.
void PartitionedBroadphase::SetLayerMatrix(const std::array<std::uint32_t, kLayers>& matrix) {
    for (int i = 0; i < kLayers; ++i) {
        std::uint32_t row = matrix[i];
        for (int j = 0; j < kLayers; ++j)
            if ((matrix[j] >> i) & 1u) row |= 1u << j;
        _meets[i] = row;
    }
}

// Layer 3 gives tree 6 when passive and 7 when active. The mask keeps the index in range and
// relies on kLayers being a power of two.
int PartitionedBroadphase::TreeIndex(const ProxyPlace& place) {
    // A layer out of range pairs with nothing, so any tree will do for it.
    return (place.layer & (kLayers - 1)) * 2 + (place.passive ? kPassive : kActive);
}

inline PartitionedBroadphase::Tree& PartitionedBroadphase::TreeOf(const Proxy& p) {
    return _trees[p.tree];
}

// Depends on the proxy's current tree and stage, so a leaf must be removed before either is
// changed.
inline btDbvt& PartitionedBroadphase::SetOf(Proxy& p) {
    Tree& t = TreeOf(p);
    return p.stage == kResting ? t.resting : t.moving;
}

// Must follow any change to a tree's total number of leaves, or ForEachTree would pass over a
// filled tree. Moving a leaf between the two sets of one tree leaves the total alone and needs no
// call.
void PartitionedBroadphase::Occupancy(int tree) {
    const Tree& t = _trees[tree];
    const std::uint32_t bit = 1u << (tree / 2);
    std::uint32_t& kind = _occupied[tree % 2];
    if (t.moving.m_leaves + t.resting.m_leaves > 0)
        kind |= bit;
    else
        kind &= ~bit;
}

// Visits only occupied trees by taking the lowest set bit and clearing it with m & (m - 1). Layers
// 0b1010 with kind 1 visit trees 3 and 7, if both are occupied.
template <class F>
void PartitionedBroadphase::ForEachTree(int fromKind, std::uint32_t layers, F&& f) {
    for (int kind = fromKind; kind <= kActive; ++kind)
        for (std::uint32_t m = layers & _occupied[kind]; m; m &= m - 1)
            f(_trees[std::countr_zero(m) * 2 + kind]);
}

// The leaf's volume, which may be padded, not the proxy's own bounds. Pairs are found by these
// volumes and must be dropped by them too: a pair dropped by the tighter bounds would not be found
// again while both proxies stay inside their leaves.
const btDbvtVolume& PartitionedBroadphase::HeldBounds(const btBroadphaseProxy& proxy) {
    return static_cast<const Proxy&>(proxy).leaf->volume;
}

inline void PartitionedBroadphase::Link(Proxy& p, int stage) {
    Proxy*& list = _stages[stage];
    p.links[0] = nullptr;
    p.links[1] = list;
    if (list) list->links[0] = &p;
    list = &p;
    p.stage = stage;
}

// Finds the list head through p.stage, so it must run before Link assigns a new stage. The proxy's
// own links stay stale until Link overwrites them.
inline void PartitionedBroadphase::Unlink(Proxy& p) {
    if (p.links[0])
        p.links[0]->links[1] = p.links[1];
    else
        _stages[p.stage] = static_cast<Proxy*>(p.links[1]);
    if (p.links[1]) p.links[1]->links[0] = p.links[0];
}

// Needs the proxy's leaf to be in place already, since that leaf's volume is what is searched
// with. Two passive proxies never form a pair.
void PartitionedBroadphase::FindPairs(Proxy& p) {
    // Passive proxies search only the trees of active ones; active ones search both kinds,
    // and each only on the layers its own meets.
    const bool passive = p.tree % 2 == kPassive;
    const std::uint32_t layers = _meets[p.tree / 2];
    PairFinder finder(*this);
    ForEachTree(passive ? kActive : kPassive, layers, [&](Tree& t) {
        t.resting.collideTTpersistentStack(t.resting.m_root, p.leaf, finder);
        t.moving.collideTTpersistentStack(t.moving.m_root, p.leaf, finder);
    });
}

// Starts in the moving set with unpadded bounds and searches at once, so its pairs exist before
// the next step.
btBroadphaseProxy* PartitionedBroadphase::createProxy(const btVector3& aabbMin,
                                                      const btVector3& aabbMax, int,
                                                      void* userPtr, int collisionFilterGroup,
                                                      int collisionFilterMask, btDispatcher*) {
    auto* p = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    p->m_uniqueId = ++_nextId;
    p->tree = TreeIndex(_places.PlaceOf(*p));
    p->leaf = TreeOf(*p).moving.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    Link(*p, _stage);
    Occupancy(p->tree);
    FindPairs(*p);
    return p;
}

void PartitionedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    SetOf(*p).remove(p->leaf);
    Unlink(*p);
    Occupancy(p->tree);
    // The cache holds pointers to the proxy, so its pairs must go before it is deleted.
    _pairs.removeOverlappingPairsContainingProxy(p, dispatcher);
    delete p;
    _needCleanup = true;
}

// Moves the leaf to another tree when the layer or kind has changed, keeping its held bounds and
// its stage. Pairs already found stay, and no search is made here.
void PartitionedBroadphase::Replace(btBroadphaseProxy* proxy) {
    auto& p = static_cast<Proxy&>(*proxy);
    const int tree = TreeIndex(_places.PlaceOf(p));
    if (tree == p.tree) return;
    const btDbvtVolume held = p.leaf->volume;
    SetOf(p).remove(p.leaf);
    const int old = p.tree;
    p.tree = tree;
    // With p.tree updated, SetOf now names the new tree; a resting proxy stays resting.
    p.leaf = SetOf(p).insert(held, &p);
    Occupancy(old);
    Occupancy(tree);
}

void PartitionedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                    const btVector3& aabbMax, btDispatcher*) {
    auto& p = static_cast<Proxy&>(*proxy);
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    Tree& t = TreeOf(p);
    bool search = true;
    if (p.stage == kResting) {
        // Moving again: back among the moving ones, by its own bounds.
        t.resting.remove(p.leaf);
        p.leaf = t.moving.insert(box, &p);
    } else if (Intersect(p.leaf->volume, box)) {
        // Padded toward where it is going, in proportion to its size.
        const btVector3 delta = aabbMin - p.m_aabbMin;
        // Half the size times _prediction on each axis, with the sign of the movement, so the leaf
        // grows only on the side the proxy is heading for.
        btVector3 ahead = (p.m_aabbMax - p.m_aabbMin) / 2 * _prediction;
        for (int k = 0; k < 3; ++k)
            if (delta[k] < 0) ahead[k] = -ahead[k];
        // Returns false when the new box still fits the held volume; the leaf is then untouched,
        // no new pair can arise and the search is skipped.
        search = t.moving.update(p.leaf, box, ahead, kMargin);
    } else {
        t.moving.update(p.leaf, box);  // it jumped
    }
    // Relinking at the current stage marks the proxy as just moved, even without a search, and so
    // puts off its rest for a full round.
    Unlink(p);
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    Link(p, _stage);
    if (search) {
        _needCleanup = true;
        FindPairs(p);
    }
}

void PartitionedBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                                    btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void PartitionedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                    btBroadphaseRayCallback& rayCallback,
                                    const btVector3& aabbMin, const btVector3& aabbMax) {
    PassOn pass(rayCallback);
    ForEachTree(kPassive, ~0u, [&](Tree& t) {
        // The length limit is read afresh for each set, so a callback that shortens the ray
        // narrows the sets still to come. The shared stack means a ray test must not start another
        // from its callback.
        for (btDbvt* set : {&t.moving, &t.resting})
            set->rayTestInternal(set->m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                 rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax,
                                 _rayStack, pass);
    });
}

// Tests the held volumes, so the callback may also get proxies whose own bounds lie just outside
// the box.
void PartitionedBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                     btBroadphaseAabbCallback& callback) {
    PassOn pass(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    ForEachTree(kPassive, ~0u, [&](Tree& t) {
        t.moving.collideTV(t.moving.m_root, bounds, pass);
        t.resting.collideTV(t.resting.m_root, bounds, pass);
    });
}

// The stage it advances to holds proxies last linked a full round of kStages steps ago. Their own
// bounds lie within the padded ones, so shrinking the leaf can end pairs but not create any, and
// no search is needed.
void PartitionedBroadphase::RestIdleProxies() {
    // Proxies not updated for a whole round of stages come to rest, by their own bounds.
    _stage = (_stage + 1) % kStages;
    Proxy* p = _stages[_stage];
    if (!p) return;
    while (p) {
        // Read first, because Link overwrites it when the proxy joins the resting list.
        Proxy* next = static_cast<Proxy*>(p->links[1]);
        Tree& t = TreeOf(*p);
        t.moving.remove(p->leaf);
        Unlink(*p);
        Link(*p, kResting);
        p->leaf = t.resting.insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
        t.restingToOptimise = t.resting.m_leaves;
        p = next;
    }
    _needCleanup = true;
}

void PartitionedBroadphase::DropStalePairs(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
    if (pairs.size() == 0) return;
    // Checks as many pairs as were newly offered, or 10% if that is more, up to all of them: of
    // 500 pairs, 80 new ones mean 80 checks and 10 new ones mean 50.
    int n = std::min(pairs.size(), std::max(_newPairs, pairs.size() * kCleanupPercent / 100));
    for (int i = 0; i < n; ++i) {
        btBroadphasePair& pair = pairs[(_cleanupCursor + i) % pairs.size()];
        btBroadphaseProxy* a = pair.m_pProxy0;
        btBroadphaseProxy* b = pair.m_pProxy1;
        if (!Intersect(HeldBounds(*a), HeldBounds(*b))) {
            // The last pair takes its place, so the same index is looked at again.
            _pairs.removeOverlappingPair(a, b, dispatcher);
            --n;
            --i;
        }
    }
    // Only kept pairs are still counted in n, so the next call resumes after the last one checked.
    // The size is tested again because every pair may have been dropped.
    _cleanupCursor = pairs.size() > 0 ? (_cleanupCursor + n) % pairs.size() : 0;
}

void PartitionedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    ForEachTree(kPassive, ~0u, [](Tree& t) {
        t.moving.optimizeIncremental(1);
        if (t.restingToOptimise > 0) {
            // For 250 leaves this is 1 + 2 = 3 passes a step, spreading the work over many steps;
            // the 1 keeps small trees progressing.
            const int passes = 1 + t.resting.m_leaves * kRestingPassPercent / 100;
            t.resting.optimizeIncremental(passes);
            t.restingToOptimise = std::max(0, t.restingToOptimise - passes);
        }
    });
    // Comes before the cleanup because it shrinks bounds and may itself request one.
    RestIdleProxies();
    if (_needCleanup) DropStalePairs(dispatcher);
    // Starts at 1 so that a cleanup checks at least one pair even when 10% rounds down to none.
    _newPairs = 1;
    _needCleanup = false;
}

void PartitionedBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    // Keeps the empty starting box at the origin out of the union; it is returned only when there
    // are no proxies.
    bool any = false;
    for (const Tree& t : _trees)
        for (const btDbvt* set : {&t.moving, &t.resting}) {
            if (!set->m_root) continue;
            if (any) {
                const btDbvtVolume sofar = bounds;
                Merge(sofar, set->m_root->volume, bounds);
            } else {
                bounds = set->m_root->volume;
                any = true;
            }
        }
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace tether::physics_detail
