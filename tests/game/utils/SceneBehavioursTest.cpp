// The small scene behaviours: material switches, sprite-size following, rotation copying,
// movement with a target while the player runs, and the player lookup.
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/utils/ChangeMaterialComponent.h"
#include "game/gameplay/utils/CopyRotationComponent.h"
#include "game/gameplay/utils/FollowParentSpriteSize.h"
#include "game/gameplay/utils/PlayerObjectProvider.h"
#include "game/gameplay/utils/RelativeMovementComponent.h"
#include "tests/game/player/PlayerRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tether::game {
namespace {

// Only red varies, so comparing that one channel is enough to tell which material the renderer
// shows.
Material Colored(float r) {
    Material m;
    m.color = {r, 0.5f, 0.5f, 1.0f};
    return m;
}

// GoogleTest constructs a new fixture for each test, so no scene or component state carries over
// from one test to another.
class SceneBehavioursTest : public tether::test::EngineFixture {};

TEST_F(SceneBehavioursTest, MaterialOperationsInSequence) {
    MeshRenderer* mr = nullptr;
    ChangeMaterialComponent* change = nullptr;
    {
        Scene::Build build(scene());
        GameObject& knob = Create("Knob");
        mr = &knob.AddComponent<MeshRenderer>();
        mr->SetMaterial(Colored(0.1f));  // at creation
        // On a child: the renderer is found on the nearest ancestor that has one.
        change = &Create("Switcher", &knob).AddComponent<ChangeMaterialComponent>();
        // Assigned while the build scope is still open; the scope closes before the first step
        // runs.
        change->_desiredMaterial = Colored(0.9f);
    }
    const Material other = Colored(0.4f);
    // Inside this test the name hides the fixture's Step(), and no frame is run here: each
    // operation has to show on the renderer as soon as it returns.
    struct Step {
        const char* what;
        std::function<void()> op;
        float red;  // the renderer's colour after the step
    };
    // The steps share one component, so their order matters. Red 0.1 is the renderer's own
    // material, 0.9 the desired one and 0.4 a third. Switch() keeps no record, or the first
    // SetPrevious() would give 0.9 instead of leaving 0.1. ChangeMaterialTo() records the 0.1 it
    // replaces, and Switch() from 0.4 goes to 0.1, not to 0.9. Calls made while inactive are
    // dropped rather than queued: a replayed Switch() would already show 0.1 at "active again".
    const std::vector<Step> steps = {
        {"switch on", [&] { change->Switch(); }, 0.9f},
        {"switch back", [&] { change->Switch(); }, 0.1f},
        {"previous before any record", [&] { change->SetPrevious(); }, 0.1f},
        {"change to another", [&] { change->ChangeMaterialTo(other); }, 0.4f},
        {"switch from a third one: the original", [&] { change->Switch(); }, 0.1f},
        {"the chosen one, unrecorded", [&] { change->ChangeMaterial(); }, 0.9f},
        {"previous: what the last change replaced", [&] { change->SetPrevious(); }, 0.1f},
        {"switch from the renderer's own", [&] { change->Switch(); }, 0.9f},
        {"inactive", [&] { change->SetActive(false); }, 0.9f},
        {"switch ignored", [&] { change->Switch(); }, 0.9f},
        {"change ignored", [&] { change->ChangeMaterialTo(other); }, 0.9f},
        {"active again", [&] { change->SetActive(true); }, 0.9f},
        {"switch works", [&] { change->Switch(); }, 0.1f},
    };
    for (const Step& s : steps) {
        s.op();
        EXPECT_FLOAT_EQ(mr->material().color.r, s.red) << s.what;
    }
}

TEST_F(SceneBehavioursTest, ASpriteFollowsItsParentsSizeAndAnObjectCopiesARotation) {
    SpriteRenderer *parent = nullptr, *outline = nullptr;
    GameObject *source = nullptr, *copier = nullptr;
    {
        Scene::Build build(scene());
        GameObject& arrow = Create("Arrow");
        parent = &arrow.AddComponent<SpriteRenderer>();
        GameObject& edge = Create("Outline", &arrow);
        outline = &edge.AddComponent<SpriteRenderer>();
        edge.AddComponent<FollowParentSpriteSize>();
        // Both under turned parents: the copy is of the rotation in the world.
        GameObject& sourceParent = Create("SourceParent");
        sourceParent.transform().SetEulerAngles({0, -25, 10});
        source = &Create("Source", &sourceParent);
        GameObject& copierParent = Create("CopierParent");
        copierParent.transform().SetEulerAngles({15, 40, 0});
        copier = &Create("Copier", &copierParent);
        copier->AddComponent<CopyRotationComponent>()._source = &source->transform();
    }
    // Both changes come after the build, so the single frame below has to carry them over; values
    // copied only at creation would fail.
    parent->SetSize({2.5f, 0.7f});
    source->transform().SetLocalEulerAngles({0, 70, 0});
    Step(1);
    EXPECT_EQ(outline->size(), Vec2(2.5f, 0.7f));
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // means equal rotations. The tolerance of 1e-5 allows about half a degree.
    EXPECT_NEAR(glm::dot(copier->transform().rotation(), source->transform().rotation()), 1.0f, 1e-5f);
}

// The follower is created in the constructor, after the base rig has set up the player and body it
// refers to.
class RelativeMovementTest : public test::PlayerRig {
protected:
    RelativeMovementTest() : PlayerRig(false) {
        follower = &Create("Follower");
        follower->transform().SetPosition({3, 2, -4});  // 3 m to the player's right, higher
        follower->transform().SetEulerAngles({0, 30, 0});
        follower->AddComponent<RelativeMovementComponent>()._target = &player->transform();
        body->SetDrag(0.0f);
    }
    GameObject* follower = nullptr;
};

TEST_F(RelativeMovementTest, MovesWithTheTargetOnlyWhileThePlayerRuns) {
    Frame(3);
    // Moves the player 2 m along z before the action phase. The follower must ignore this, and the
    // distance expected later must not include it.
    player->transform().SetPosition({0, 0.5f, -2});
    Frame(3);
    EXPECT_EQ(follower->transform().position(), Vec3(3, 2, -4)) << "not before the action phase";

    gm->OnStartActionPhase.Raise();
    Frame(2);
    EXPECT_EQ(follower->transform().position(), Vec3(3, 2, -4)) << "not while the stick rests";
    Hold({1, 0});
    Frame(5);
    const Vec3 target = player->transform().position();
    const Vec3 placed = follower->transform().position();
    // Measured from the player's starting point, z = -4, not from the later z = -2: the offset (3,
    // 1.5, 0) gives about 3.35 m, while the moved player would give about 3.64 m. The height
    // difference counts towards the length, though the follower ends level with its target.
    const float startDistance = glm::length(Vec3(3, 2, -4) - Vec3(0, 0.5f, -4));
    EXPECT_NEAR(placed.y, target.y, 1e-4f) << "at the target's height";
    EXPECT_NEAR(placed.x - target.x, startDistance, 1e-3f) << "the full starting distance, sideways";
    EXPECT_NEAR(placed.z, target.z, 1e-4f);
    // The follower keeps its own yaw of 30 degrees; only its position is driven.
    EXPECT_NEAR(follower->transform().eulerAngles().y, 30.0f, 1e-3f);

    Release();
    // One frame lets the release take effect before the resting position is read.
    Frame();
    const Vec3 stopped = follower->transform().position();
    // A jump this large would show at once if the follower were still tracking.
    player->transform().SetPosition({-5, 0.5f, 0});
    Frame(3);
    EXPECT_EQ(follower->transform().position(), stopped) << "stays while the player stands";
}

TEST_F(SceneBehavioursTest, ThePlayerIsHandedOverOnceAFrameAfterItIsFound) {
    PlayerObjectProvider* provider = nullptr;
    std::vector<Transform*> handed;
    {
        Scene::Build build(scene());
        provider = &Create("Provider").AddComponent<PlayerObjectProvider>();
        provider->_onPlayerInstantiated.AddListener([&](Transform* t) { handed.push_back(t); });
    }
    Step(10);
    EXPECT_TRUE(handed.empty()) << "no player, no event";
    // Created after the provider has already run ten frames, so the search must go on until a
    // player appears.
    GameObject& p = Create("Player");
    p.AddComponent<Player>();
    Step(1);
    EXPECT_TRUE(handed.empty()) << "found in this frame, handed over in the next";
    Step(1);
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], &p.transform());
    // Ten more frames with the player still present must not raise the event again.
    Step(10);
    EXPECT_EQ(handed.size(), 1u);
}

}  // namespace
}  // namespace tether::game
