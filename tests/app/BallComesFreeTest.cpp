// No shipped level has a resting place the ball cannot be struck out of: on every level the
// ball is laid against each side of every wall, block and gate, at its middle and as far
// toward each end as it fits (so into every corner a wall makes with another), and the
// player, standing on the open side, launches it straight into what it touches. If that
// does not carry it 2 m, the player throws once more from where it came to rest, standing
// wherever the leash and the walls let them: the best of those second throws counts. Within
// two launches it must have moved 2 m from where it lay.
#include "tests/app/ShippedLevelTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/AbstractBoss.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/LaunchReadiness.h"
#include "game/gameplay/player/MoveComponent.h"
#include "game/gameplay/player/Player.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tether::app {
namespace {

constexpr float kBallRadius = 0.5f;
constexpr float kBodyRadius = 0.4f;

class BallComesFreeTest : public ShippedLevelTest {
protected:
    void SetUp() override {
        StartLevel("comesfree");
        // Nobody to fight: only the ball and the level's geometry count here.
        for (auto* e : Scene().FindObjectsOfType<game::AbstractSimpleEnemy>())
            e->gameObject().SetActive(false);
        for (auto* b : Scene().FindObjectsOfType<game::AbstractBoss>())
            b->gameObject().SetActive(false);
        Frame(90);  // the camera's glide into the action view
        fly = Scene().FindObjectOfType<game::BallFlyManager>();
        ASSERT_TRUE(fly && game::Player::Instance() && game::MoveComponent::Instance());
    }

    LayerMask Obstacles() const {
        const ProjectSettings& project = host.engine->project();
        return {static_cast<std::int32_t>((1u << project.NameToLayer("Obstacle")) |
                                          (1u << project.NameToLayer("Destructible")))};
    }
    bool Clear(const Vec3& at, float radius) {
        std::array<Ref<Collider>, 1> found;
        return Physics::OverlapSphere(*host.engine, at, radius, std::span(found), Obstacles(),
                                      QueryTriggers::Ignore) == 0;
    }
    /// The way into what a ball resting at `at` touches: against its sides' normals.
    Vec3 Into(const Vec3& at) {
        std::array<Ref<Collider>, 8> found;
        const int n = Physics::OverlapSphere(*host.engine, at, kBallRadius + 0.1f, std::span(found),
                                             Obstacles(), QueryTriggers::Ignore);
        Vec3 into(0.0f);
        for (int i = 0; i < n; ++i)
            if (Collider* c = found[static_cast<std::size_t>(i)].Get()) {
                Vec3 d = c->ClosestPoint(at) - at;
                d.y = 0.0f;
                if (glm::length(d) > 1e-4f) into += glm::normalize(d);
            }
        return glm::length(into) > 1e-4f ? glm::normalize(into) : Vec3(0.0f);
    }

    /// Resting places against the sides of every standing box on the obstacle layers.
    std::vector<Vec3> Spots() {
        std::vector<Vec3> spots;
        auto add = [&](const Vec3& p) {
            for (const Vec3& s : spots)
                if (glm::length(s - p) < 0.3f) return;
            spots.push_back(p);
        };
        const int wallLayer = host.engine->project().NameToLayer("Obstacle");
        for (BoxCollider* box : Scene().FindObjectsOfType<BoxCollider>()) {
            // Walls, blocks and gates; what breaks (crates, breakable walls) frees the ball by
            // breaking.
            if (box->isTrigger() || box->gameObject().layer() != wallLayer) continue;
            if (const Rigidbody* rb = box->attachedRigidbody(); rb && !rb->isKinematic()) continue;
            const Transform& t = box->transform();
            const Vec3 half = box->size() * t.lossyScale() * 0.5f;
            const Vec3 centre = t.TransformPoint(box->center());
            if (centre.y + half.y < 0.9f) continue;  // rubble the ball rolls over or pushes
            for (int axis : {0, 2})
                for (float sign : {-1.0f, 1.0f}) {
                    Vec3 n(0.0f), along(0.0f);
                    n[axis] = sign;
                    along[2 - axis] = 1.0f;
                    n = t.TransformDirection(n);
                    along = t.TransformDirection(along);
                    n.y = along.y = 0.0f;
                    n = glm::normalize(n);
                    along = glm::normalize(along);
                    const float out = half[axis] + kBallRadius + 0.02f;
                    const float reach = half[2 - axis];
                    for (float end : {-1.0f, 0.0f, 1.0f}) {
                        // From the end inward until the ball fits: into the corner if a wall
                        // stands across the end.
                        for (float slide = 0.0f; slide <= reach; slide += 0.1f) {
                            const float s = end * std::max(0.0f, reach - slide);
                            Vec3 p = centre + n * out + along * s;
                            p.y = kBallRadius + 0.02f;
                            if (!Clear(p, kBallRadius - 0.03f)) {
                                if (end == 0.0f) break;
                                continue;
                            }
                            if (Physics::Raycast(*host.engine, p, Vec3(0, -1, 0), 1.0f)) add(p);
                            break;
                        }
                    }
                }
        }
        return spots;
    }

    /// Where the player can stand to throw the ball resting at `at`, the throw nearest along
    /// `way` first: spots round the ball, within the leash, with room for the body and nothing
    /// on the lines its shoulders sweep to the ball (and, with `roomAhead`, nothing just ahead
    /// of the ball either).
    std::vector<Vec3> StandSpots(const Vec3& at, const Vec3& way, bool roomAhead = false) {
        std::vector<std::pair<float, Vec3>> spots;
        for (int k = 0; k < 24; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 24.0f;
            const Vec3 from(std::cos(a), 0.0f, std::sin(a));  // the throw goes along -from
            // Come off the wall, the throw goes where the ball has room to roll.
            if (roomAhead && Physics::Raycast(*host.engine, at - Vec3(0, 0.25f, 0), -from, 2.6f,
                                              Obstacles(), QueryTriggers::Ignore))
                continue;
            for (float back : {2.5f, 1.8f, 3.2f}) {
                Vec3 p = at + from * back;
                p.y = 0.55f;
                if (!Clear(p, kBodyRadius)) continue;
                const Vec3 side = Vec3(-from.z, 0.0f, from.x) * 0.35f;
                bool open = true;
                for (const Vec3& s : {Vec3(0.0f), side, -side})
                    open = open &&
                           !Physics::Raycast(*host.engine, p + s, -from, back - kBallRadius - 0.05f,
                                             Obstacles(), QueryTriggers::Ignore);
                if (!open) continue;
                spots.emplace_back(glm::dot(-from, way), p);
                break;
            }
        }
        std::stable_sort(spots.begin(), spots.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Vec3> sorted;
        for (const auto& s : spots) sorted.push_back(s.second);
        return sorted;
    }
    std::optional<Vec3> Stand(const Vec3& at, const Vec3& way) {
        const std::vector<Vec3> spots = StandSpots(at, way);
        if (spots.empty()) return std::nullopt;
        return spots.front();
    }

    /// Lays the ball still at `at`.
    void LayBall(const Vec3& at) {
        auto* ball = fly->GetComponent<Rigidbody>();
        if (fly->IsFlying()) fly->EndFly();
        fly->transform().SetPosition(at);
        ball->SetVelocity(Vec3(0.0f));
        ball->SetAngularVelocity(Vec3(0.0f));
    }
    /// Sets the player still at `at`.
    void PlacePlayer(const Vec3& at) {
        game::Player::Instance()->transform().SetPosition(at);
        game::Player::Instance()->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
    }

    /// Plays until the ball may be launched again (at most 5 s).
    void WaitUntilReady() {
        for (int wait = 0; wait < 300 && !game::LaunchReadiness::Instance()->IsReady(); ++wait)
            Frame(1);
    }

    /// Launches once, as soon as the ball is ready, and follows the flight: the farthest the
    /// ball got from `from`, on the ground plane.
    float Launch(const Vec3& from) {
        WaitUntilReady();
        game::MoveComponent::Instance()->OnStickUp.Raise();
        float moved = 0.0f;
        for (int f = 0; f < 150 && moved < 2.0f; ++f) {
            Frame(1);
            Vec3 d = fly->transform().position() - from;
            d.y = 0.0f;
            moved = std::max(moved, glm::length(d));
        }
        return moved;
    }

    /// Lays the ball at `at`, the player behind it, and launches up to twice: how far the
    /// ball got from where it lay, or nothing when it would not rest there or the player has
    /// nowhere to stand.
    std::optional<float> Strike(const Vec3& at) {
        LayBall(at);
        const Vec3 into = Into(at);
        if (glm::length(into) < 0.5f) return std::nullopt;
        const std::optional<Vec3> stand = Stand(at, into);
        if (!stand) return std::nullopt;
        PlacePlayer(*stand);
        Frame(40);
        const Vec3 rest = fly->transform().position();
        if (glm::length(rest - at) > 0.3f) return std::nullopt;  // no resting place after all
        // First straight into what it touches.
        float moved = Launch(rest);
        if (moved >= 2.0f) return moved;
        WaitUntilReady();
        // Then once more from where it came to rest, the player free to stand wherever the
        // leash lets them: away from the first wall where the ball has room to roll first,
        // then into what it touches now, then anywhere else; the best of those throws counts.
        const Vec3 now = fly->transform().position();
        const Vec3 touching = Into(now);
        std::vector<Vec3> spots = StandSpots(now, -into, true);
        for (const Vec3& s : StandSpots(now, glm::length(touching) > 0.5f ? touching : -into))
            if (std::find(spots.begin(), spots.end(), s) == spots.end()) spots.push_back(s);
        if (spots.empty()) spots.push_back(game::Player::Instance()->transform().position());
        for (const Vec3& spot : spots) {
            LayBall(now);
            PlacePlayer(spot);
            Frame(2);
            moved = std::max(moved, Launch(rest));
            if (moved >= 2.0f) break;
        }
        return moved;
    }

    game::BallFlyManager* fly = nullptr;
};

TEST_P(BallComesFreeTest, TwoLaunchesFreeTheBallFromEveryWallAndCorner) {
    const std::vector<Vec3> spots = Spots();
    ASSERT_GT(spots.size(), 4u) << GetParam().file << ": no walls found";
    int tried = 0;
    std::ostringstream stuck;
    for (const Vec3& at : spots) {
        const std::optional<float> moved = Strike(at);
        if (!moved) continue;
        ++tried;
        if (*moved < 2.0f)
            stuck << "  ball at (" << at.x << ", " << at.z << ") moved only " << *moved << " m\n";
    }
    EXPECT_GT(tried, static_cast<int>(spots.size()) / 2)
        << GetParam().file << ": most resting places could not be tried";
    EXPECT_TRUE(stuck.str().empty()) << GetParam().file << " of " << tried << " places:\n"
                                     << stuck.str();
    std::cout << "[ comes free ] " << GetParam().file << ": " << tried << " of " << spots.size()
              << " places tried\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, BallComesFreeTest, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<ListedLevel>& info) {
                             return LevelCaseName(info.param);
                         });

}  // namespace
}  // namespace tether::app
