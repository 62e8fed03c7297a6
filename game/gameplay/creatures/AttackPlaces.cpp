// Waiting places sit on rings one chaser's width apart beyond the striking ring, evenly spaced
// by each ring's capacity; a waiting chaser takes the free place nearest its own bearing on the
// innermost ring with room, so the crowd spreads round the target instead of queuing in a line.
#include "game/gameplay/creatures/AttackPlaces.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tether::game {

TETHER_COMPONENT(AttackPlaces, Component) {
    TETHER_FIELD_RANGE(_targetRadius, 0, 100);  // m
}

AttackPlaces* AttackPlaces::Of(Transform* target) {
    if (!target) return nullptr;
    GameObject& owner = target->gameObject();
    if (AttackPlaces* places = owner.GetComponent<AttackPlaces>()) return places;
    auto& places = owner.AddComponent<AttackPlaces>();
    if (const Collider* c = owner.GetComponent<Collider>()) {
        const Bounds b = c->bounds();
        places._targetRadius = std::min(b.extents.x, b.extents.z);
    }
    return &places;
}

int AttackPlaces::RingCapacity(float ringRadius, float chaserRadius) {
    if (chaserRadius <= 0.0f) return 1 << 20;  // points never overlap
    if (ringRadius <= chaserRadius) return 1;
    // Neighbours touch when their centres are 2 asin(r / R) apart round the ring.
    const double step = 2.0 * std::asin(static_cast<double>(chaserRadius) / ringRadius);
    return std::max(1, static_cast<int>(std::floor(2.0 * std::numbers::pi / step + 1e-6)));
}

void AttackPlaces::Join(Transform& chaser, float radius, float reach) {
    for (Chaser& c : _chasers)
        if (c.transform.Get() == &chaser) {
            c.radius = radius;
            c.reach = reach;
            return;
        }
    _chasers.push_back({Ref<Transform>(chaser), radius, reach, {}});
    _sharedOnFrame = -1;
}

void AttackPlaces::Leave(const Transform& chaser) {
    std::erase_if(_chasers, [&chaser](const Chaser& c) { return c.transform.Get() == &chaser; });
    _sharedOnFrame = -1;
}

float AttackPlaces::ChaserRadius() const {
    float r = 0.0f;
    for (const Chaser& c : _chasers) r = std::max(r, c.radius);
    return r;
}

float AttackPlaces::RingRadius() const {
    float reach = 0.0f;
    for (const Chaser& c : _chasers) reach = std::max(reach, c.reach);
    return _targetRadius + reach;
}

int AttackPlaces::Capacity() const {
    return RingCapacity(RingRadius(), ChaserRadius());
}

std::optional<Vec3> AttackPlaces::WaitingPlace(const Transform& chaser) {
    if (_sharedOnFrame != time().frameCount) ShareOut();
    for (const Chaser& c : _chasers)
        if (c.transform.Get() == &chaser) return c.waitAt;
    return std::nullopt;
}

void AttackPlaces::ShareOut() {
    _sharedOnFrame = time().frameCount;
    // Chasers destroyed or switched off since they joined want nothing any more.
    std::erase_if(_chasers, [](const Chaser& c) {
        const Transform* t = c.transform.Get();
        return !t || t->gameObject().IsDestroying() || !t->gameObject().activeInHierarchy();
    });
    for (Chaser& c : _chasers) c.waitAt.reset();
    const int capacity = Capacity();
    const int n = static_cast<int>(_chasers.size());
    if (n <= capacity) return;

    const Vec3 centre = transform().position();
    std::vector<float> distance(n);
    std::vector<float> bearing(n);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = _chasers[i].transform->position();
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        distance[i] = std::sqrt(dx * dx + dz * dz);
        bearing[i] = std::atan2(dz, dx);
        order[i] = i;
    }
    // Ties go to the earlier joiner, so the outcome never depends on the sort.
    std::stable_sort(order.begin(), order.end(),
                     [&distance](int a, int b) { return distance[a] < distance[b]; });

    const float r = ChaserRadius();
    const float striking = RingRadius();
    const float spacing = std::max(2.0f * r, 0.1f);
    int ring = 0;
    std::vector<bool> taken;
    float radius = striking;
    for (int k = capacity; k < n; ++k) {
        if (std::find(taken.begin(), taken.end(), false) == taken.end()) {
            ++ring;  // the first ring out, or the last one is full
            radius = striking + spacing * static_cast<float>(ring);
            taken.assign(RingCapacity(radius, r), false);
        }
        const int slots = static_cast<int>(taken.size());
        const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(slots);
        const int i = order[k];
        int best = -1;
        float bestGap = 0.0f;
        for (int s = 0; s < slots; ++s) {
            if (taken[s]) continue;
            float gap = std::fabs(std::remainder(step * static_cast<float>(s) - bearing[i],
                                                 2.0f * std::numbers::pi_v<float>));
            if (best < 0 || gap < bestGap) {
                best = s;
                bestGap = gap;
            }
        }
        taken[best] = true;
        const float a = step * static_cast<float>(best);
        _chasers[i].waitAt = Vec3(centre.x + radius * std::cos(a), centre.y,
                                  centre.z + radius * std::sin(a));
    }
}

}  // namespace tether::game
