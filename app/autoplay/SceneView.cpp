// Reading the level: tags and the shapes of things, as the screen shows them.
#include "app/autoplay/SceneView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/creatures/Projectile.h"
#include "game/gameplay/mechanisms/LeverComponent.h"
#include "game/gameplay/player/LaunchReadiness.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/player/ToEnemiesDirectionAdjuster.h"

#include <algorithm>
#include <cmath>

namespace tether::app::autoplay {

namespace {
// The ball rolls with its centre this high above the ground.
constexpr float kBallHeight = 0.5f;
// How far either side of its middle line the rolling ball reaches, a little inside its radius so
// a wall it rolls along is not taken for one it meets (m).
constexpr float kBallSide = 0.4f;

// Takes the narrower horizontal extent of each solid collider and keeps the largest of these:
// boxes with extents 2 by 0.5 and 0.8 by 0.8 count as 0.5 and 0.8, so the result is 0.8. Triggers
// do not count, and an object with no solid collider gets 0.5 so that its radius is never zero.
float Footprint(const GameObject& o) {
    float r = 0.0f;
    for (Collider* c : o.GetComponentsInChildren<Collider>())
        if (!c->isTrigger()) {
            Vec3 e = c->bounds().extents;
            r = std::max(r, std::min(e.x, e.z));
        }
    return r > 0.0f ? r : 0.5f;
}

// Climbs from the part itself, so an object counts as part of itself; a null part belongs to
// nothing.
bool IsPartOf(const GameObject* part, const GameObject* whole) {
    for (const Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == whole) return true;
    return false;
}
}  // namespace

Sight SceneView::Look() const {
    Sight s;
    Scene& scene = _engine.scene();
    if (game::Player* player = game::Player::Instance(); player && player->gameObject().activeInHierarchy()) {
        if (GameObject* ball = scene.FindWithTag("Ball"); ball && ball->activeInHierarchy()) {
            s.hasPlayer = true;
            s.player = player->transform().position();
            s.ball = ball->transform().position();
            if (const auto* assist = ball->GetComponent<game::ToEnemiesDirectionAdjuster>();
                assist && assist->isActiveAndEnabled()) {
                s.assistAlignment = assist->_threshold;
                s.assistRange = assist->_maxDistance;
            }
        }
    }
    if (const game::LaunchReadiness* arrow = game::LaunchReadiness::Instance())
        s.launchReady = arrow->IsReady();
    for (GameObject* o : scene.FindGameObjectsWithTag("Enemy")) {
        // One enemy per tagged body: parts of a tagged enemy are not counted again.
        const Transform* parent = o->transform().parent();
        bool partOfAnother = false;
        for (const Transform* t = parent; t; t = t->parent())
            if (t->gameObject().CompareTag("Enemy")) partOfAnother = true;
        if (partOfAnother) continue;
        // A health bar at zero is an enemy on its way out.
        auto* health = o->GetComponentInChildren<game::HealthComponent>();
        for (const Transform* t = parent; !health && t; t = t->parent())
            health = t->gameObject().GetComponent<game::HealthComponent>();
        if (health && health->CurrentHealth() <= 0) continue;
        s.enemies.push_back({o->name(), o->transform().position(), o, Footprint(*o),
                             health && health->Invincible().IsLocked()});
    }
    for (GameObject* o : scene.FindGameObjectsWithTag("Finish"))
        s.finishes.push_back({o->name(), o->transform().position(), o, 1.2f});
    // In the order of the scene's hierarchy, whatever order they were switched on in.
    const auto byHierarchy = [&scene](const Component* a, const Component* b) {
        return scene.ComesBefore(a->gameObject(), b->gameObject());
    };
    auto shots = scene.LiveComponents<game::Projectile>();
    std::sort(shots.begin(), shots.end(), byHierarchy);
    for (const game::Projectile* shot : shots) {
        const Vec3 d = shot->Direction();
        s.shots.push_back({shot->transform().position(), Vec3(d.x, 0.0f, d.z) * shot->_speed});
    }
    auto levers = scene.LiveComponents<game::LeverComponent>();
    std::sort(levers.begin(), levers.end(), byHierarchy);
    for (auto* lever : levers)
        s.levers.push_back({lever->gameObject().name(), lever->transform().position(),
                            &lever->gameObject(), Footprint(lever->gameObject())});
    return s;
}

GameObject* SceneView::VisibleButton(const std::string& path) const {
    GameObject* o = _engine.scene().FindByPath(path);
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* rt = o->GetComponent<RectTransform>();
    Vec2 c[4];
    // The corners themselves are not used; being able to get them is the test that the button is
    // on the screen.
    return rt && rt->GetScreenCorners(c) ? o : nullptr;
}

Roll SceneView::Cast(const Vec3& from, const Vec3& dir, float limit,
                     const GameObject* through) const {
    const int obstacle = _engine.project().NameToLayer("Obstacle");
    // A project without an Obstacle layer has no walls, so the whole limit is free.
    if (obstacle < 0) return {limit};
    // Only x and z of the start are used and the direction is flattened, so the ray runs level at
    // the height of the ball's centre. With a limit of 10, a wall 3 away gives 3 and stopped; no
    // wall gives 10 and not stopped.
    Vec3 origin(from.x, kBallHeight, from.z);
    Vec3 d = math::Normalized(Vec3(dir.x, 0.0f, dir.z));
    RaycastHit hit;
    if (!Physics::Raycast(_engine, origin, d, hit, limit, LayerMask::Of(obstacle),
                          QueryTriggers::Ignore))
        return {limit};
    // Striking the target itself is reaching it.
    if (through && IsPartOf(hit.gameObject(), through)) return {limit};
    Vec3 n = math::Normalized(Vec3(hit.normal.x, 0.0f, hit.normal.z));
    // The flattened normal has length 1, or about 0 when the face has no horizontal part; then the
    // wall is taken to face straight back along the roll.
    if (glm::dot(n, n) < 0.5f) n = -d;
    return {hit.distance, true, n};
}

Roll SceneView::Sweep(const Vec3& from, const Vec3& dir, float limit) const {
    // The ball's middle and its two sides: a corner the middle line just misses still turns it.
    const Vec3 d = math::Normalized(Vec3(dir.x, 0.0f, dir.z));
    const Vec3 side = Vec3(-d.z, 0.0f, d.x) * kBallSide;
    Roll nearest = Cast(from, d, limit);
    for (const Vec3& offset : {side, -side}) {
        const Roll r = Cast(from + offset, d, limit);
        if (r.stopped && r.distance < nearest.distance) nearest = r;
    }
    return nearest;
}

bool SceneView::AssistSees(const Vec3& dir) const {
    GameObject* ball = _engine.scene().FindWithTag("Ball");
    const auto* assist = ball ? ball->GetComponent<game::ToEnemiesDirectionAdjuster>() : nullptr;
    // Asks the aid itself, so the answer follows its own rule; no ball or no aid gives false.
    return assist && assist->CanReachEnemy(math::Normalized(dir));
}

bool SceneView::Clear(const Vec3& at, float radius) const {
    // A line that starts inside a wall meets none of its faces, so each line is also cast back
    // toward the spot from outside: a spot inside a wall or a lever's block is not clear.
    for (int k = 0; k < 8; ++k) {
        const float a = glm::radians(45.0f * k);
        const Vec3 d(std::sin(a), 0.0f, std::cos(a));
        if (Cast(at, d, radius).stopped || Cast(at + d * radius, -d, radius).stopped) return false;
    }
    return true;
}

// Walks the tree with a stack, so a root with children A and B gives root, B, A. The order depends
// only on the hierarchy, which lets two poses of the same object be compared entry by entry.
std::vector<Quat> SceneView::Pose(const GameObject& object) {
    std::vector<Quat> pose;
    std::vector<const Transform*> open{&object.transform()};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        pose.push_back(t->rotation());
        for (const Transform* c : t->children()) open.push_back(c);
    }
    return pose;
}

}  // namespace tether::app::autoplay
