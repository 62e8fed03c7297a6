// The camera rig: menu pose, the glide into the action view, the follow, the distance easing
// and the zoom operations.
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/camera/CameraShakeAccessor.h"
#include "game/gameplay/camera/OriginalPositionHolder.h"
#include "game/gameplay/player/Player.h"
#include "tests/support/Fixture.h"

namespace tether::game {
namespace {

// Drives a camera rig frame by frame and checks its pose, distances and completion event against
// values worked out by hand. The fixture builds the player, the two anchors and the rig, and
// counts completed glides. The action tests run one frame first, so the rig rests at the menu
// anchor, and then raise OnStartActionPhase, which records the distances and begins the glide.
// After that they move the player or call the zoom operations. Many expected values rest on the
// action anchor lying 10 from the player.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraMovementTest : public test::EngineFixture {
protected:
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override { _engine.reset(); }
    static constexpr float kDt = 0.02f;  // one physics step per frame

    CameraMovementTest() {
        Scene::Build build(scene());
        gm = &Create("GameManager").AddComponent<GameManager>();
        playerGo = &Create("Player");
        playerGo->transform().SetPosition({0, 0, 2});
        playerGo->AddComponent<Player>();
        menu = &Create("MenuAnchor");
        menu->transform().SetPosition({0, 3, -4});
        menu->transform().SetEulerAngles({20, 0, 0});
        action = &Create("ActionAnchor");
        action->transform().SetPosition({0, 6, -6});  // 10 from the player
        action->transform().SetEulerAngles({58, 0, 0});
        rig = &Create("Rig");
        // Far from both anchors, so reaching the menu pose proves that the rig was moved there.
        rig->transform().SetPosition({50, 50, 50});
        holder = &rig->AddComponent<OriginalPositionHolder>();
        cam = &rig->AddComponent<CameraMovement>();
        cam->_MMPhase = menu;
        cam->_APPhase = action;
        // At 1 the follow covers the whole way to its destination in each step; tests that need a
        // lag lower it.
        cam->_positionTransitionSpeed = 1.0f;
        cam->OnAPTransitionComplete.Subscribe([this] { ++completions; });
    }
    void Frame(int n = 1) { Step(n, kDt); }
    Vec3 RigPosition() const { return rig->transform().position(); }

    // Plain pointers to objects the scene owns. They are invalid once the engine is reset, and
    // playerGo already after a test destroys the player.
    GameManager* gm;
    GameObject* playerGo;
    GameObject* menu;
    GameObject* action;
    GameObject* rig;
    OriginalPositionHolder* holder;
    CameraMovement* cam;
    int completions = 0;
};

TEST_F(CameraMovementTest, RestsAtTheMenuPoseUntilPlayStarts) {
    // The rig becomes active only with the first frame, not while the scene is built.
    EXPECT_FALSE(cam->IsActive());
    Frame(5);
    EXPECT_TRUE(cam->IsActive());
    ExpectNear(RigPosition(), menu->transform().position());
    EXPECT_LT(math::Angle(rig->transform().rotation(), menu->transform().rotation()), 0.1f);
    EXPECT_EQ(completions, 0);
}

TEST_F(CameraMovementTest, GlideClosesAGrowingFractionEachStepThenSnapsAndAnnouncesOnce) {
    // Not a multiple of the 0.02 s step, so no step falls on the limit, where rounding would
    // decide between gliding and snapping.
    cam->_toApTransitionTime = 0.09f;
    Frame();
    gm->OnStartActionPhase.Raise();
    // Measured from the player to the action anchor, (0, 6, -8) and so 10 long; the rig itself is
    // still at the menu, about 6.7 away.
    EXPECT_FLOAT_EQ(cam->InitialDistance(), 10.0f);

    // Steps at elapsed 0, 0.02, 0.04, 0.06, 0.08 glide; the sixth snaps.
    const Vec3 dest = action->transform().position();
    Vec3 p = menu->transform().position();
    Frame();
    ExpectNear(RigPosition(), p);  // t = 0: no move, the menu rotation
    EXPECT_LT(math::Angle(rig->transform().rotation(), menu->transform().rotation()), 0.1f);
    for (int i = 1; i <= 4; ++i) {
        Frame();
        // The fraction applies to the gap still left, not to the whole path: t is 0.22, 0.44,
        // 0.67, 0.89, leaving about 78%, 43%, 14% and 1.6% of the way.
        const float t = i * kDt / 0.09f;
        p = p + (dest - p) * t;
        ExpectNear(RigPosition(), p, 1e-3f);
        EXPECT_EQ(completions, 0);
    }
    // The fractions stay below 1, so gliding alone does not arrive; the last bit is closed by the
    // snap.
    EXPECT_GT(glm::length(RigPosition() - dest), 0.0f);
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(cam->IsCameraReady());
    // Exact equality, since the snap assigns the destination; the holder must receive it as the
    // new rest position too.
    EXPECT_EQ(RigPosition(), dest);
    EXPECT_EQ(holder->OriginalPosition(), dest);
    EXPECT_LT(math::Angle(rig->transform().rotation(), action->transform().rotation()), 0.1f);

    // A second action-phase event records the distances again but never glides again.
    gm->OnStartActionPhase.Raise();
    // Ten frames are 0.2 s, more than twice the glide time, so a second glide would have finished
    // and been counted.
    Frame(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(CameraMovementTest, ZeroGlideTimeSnapsOnTheFirstStep) {
    cam->_toApTransitionTime = 0.0f;
    Frame();
    gm->OnStartActionPhase.Raise();
    // The first step after the event must already complete, without the step at t = 0 that a timed
    // glide begins with.
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(RigPosition(), action->transform().position());
}

TEST_F(CameraMovementTest, FollowKeepsTheRigOnItsRayFromThePlayer) {
    cam->_toApTransitionTime = 0.0f;
    Frame();
    gm->OnStartActionPhase.Raise();
    Frame();
    // The offset (0, 6, -8) from the player is kept, so the destination is (4, 6, 7 - 8) = (4, 6,
    // -1).
    playerGo->transform().SetPosition({4, 0, 7});
    Frame();
    ExpectNear(RigPosition(), Vec3(4, 6, -1));  // full speed: on the destination each step
    cam->_positionTransitionSpeed = 0.0f;
    playerGo->transform().SetPosition({0, 0, 0});
    Frame(3);
    ExpectNear(RigPosition(), Vec3(4, 6, -1));  // frozen
    // One step at 0.5 covers half of the way from (4, 6, -1) to (0, 6, -8).
    cam->_positionTransitionSpeed = 0.5f;
    Frame();
    ExpectNear(RigPosition(), Vec3(2, 6, -4.5f));  // halfway to (0, 6, -8)

    // Without a player the rig stays; the distance still eases.
    scene().DestroyImmediate(*playerGo);
    cam->ZoomOut(5.0f);
    Frame(3);
    ExpectNear(RigPosition(), Vec3(2, 6, -4.5f));
    EXPECT_GT(cam->Distance(), 10.0f);
}

TEST_F(CameraMovementTest, ZoomOperationsSetTheDestinationFromThePresentDistance) {
    cam->_toApTransitionTime = 0.0f;
    // Limits zooming in to 10 - 4 = 6, however large the requested step.
    cam->_maxZoomIn = 4.0f;
    Frame();
    // No frame runs after this, so the present distance stays at 10 while the operations change
    // only the destination.
    gm->OnStartActionPhase.Raise();
    struct Case {
        const char* name;
        std::function<void()> op;
        float destination;
    };
    // The present distance is 10 and the initial 10 throughout.
    const Case cases[] = {
        {"ZoomIn()", [&] { cam->ZoomIn(); }, 6.0f},
        {"ZoomIn(1)", [&] { cam->ZoomIn(1.0f); }, 9.0f},
        {"ZoomIn(50)", [&] { cam->ZoomIn(50.0f); }, 6.0f},
        {"ZoomIn(1) twice",
         [&] {
             // Each call counts from the present distance, not from the pending destination: twice
             // 1 gives 9, not 8.
             cam->ZoomIn(1.0f);
             cam->ZoomIn(1.0f);
         },
         9.0f},
        {"ZoomOut(7)", [&] { cam->ZoomOut(7.0f); }, 17.0f},
        {"ZoomOut(3) twice",
         [&] {
             cam->ZoomOut(3.0f);
             cam->ZoomOut(3.0f);
         },
         13.0f},
        {"ZoomOut()",
         [&] {
             // The call without an argument leaves the destination at 13 and does not add another
             // 3.
             cam->ZoomOut(3.0f);
             cam->ZoomOut();
         },
         13.0f},
        {"StopZoom()",
         [&] {
             cam->ZoomOut(3.0f);
             // Stopping makes the present distance the destination, which drops the pending 13.
             cam->StopZoom();
         },
         10.0f},
        {"ResetZoom()",
         [&] {
             cam->ZoomIn(2.0f);
             cam->ResetZoom();
         },
         10.0f},
    };
    for (const Case& c : cases) {
        c.op();
        EXPECT_FLOAT_EQ(cam->DestinationDistance(), c.destination) << c.name;
        EXPECT_FLOAT_EQ(cam->Distance(), 10.0f) << c.name;
        // Brings the destination back to 10, so that no case depends on the one before it.
        cam->StopZoom();
    }

    // A limit below zero is kept as it is.
    cam->_maxZoomIn = 15.0f;
    // 10 - 100 is held at 10 - 15 = -5, with no further stop at zero.
    cam->ZoomIn(100.0f);
    EXPECT_FLOAT_EQ(cam->DestinationDistance(), -5.0f);
}

TEST_F(CameraMovementTest, DistanceEasesPerFrameAndStopsWithinTheThreshold) {
    cam->_toApTransitionTime = 0.0f;
    // Half of the gap is closed per frame, whatever the frame's length: 10, 11, 11.5, 11.75,
    // 11.875.
    cam->_distanceTransitionSpeed = 0.5f;
    Frame();
    gm->OnStartActionPhase.Raise();
    cam->ZoomOut(2.0f);  // destination 12
    Frame();
    EXPECT_FLOAT_EQ(cam->Distance(), 11.0f);
    Frame();
    EXPECT_FLOAT_EQ(cam->Distance(), 11.5f);
    Frame();
    EXPECT_FLOAT_EQ(cam->Distance(), 11.75f);  // gap 0.25: 0.0625 > 0.05, one more step
    Frame();
    EXPECT_FLOAT_EQ(cam->Distance(), 11.875f);  // gap 0.125: within the threshold now
    // The gap is compared as a square: 0.125 squared is about 0.016, below 0.05. The distance then
    // rests at 11.875 and is not set to 12.
    Frame(5);
    EXPECT_FLOAT_EQ(cam->Distance(), 11.875f);
}

TEST_F(CameraMovementTest, ShakeAccessorStartsOneShakeWithTheRigsSettings) {
    auto& shake = rig->AddComponent<CameraShake>();
    auto& controller = rig->AddComponent<CameraShakeController>();
    controller._magnitude = 2.0f;
    controller._roughness = 3.0f;
    controller._fadeInTime = 0.1f;
    controller._fadeOutTime = 0.4f;
    // Sits on another object than the shake and its controller, so the accessor has to reach the
    // rig's controller from outside.
    auto& accessor = Create("Hazard").AddComponent<CameraShakeAccessor>();
    Frame();
    // No frame follows before the count is read: the shake must exist as soon as the call returns.
    accessor.Shake();
    EXPECT_EQ(shake.ActiveShakeCount(), 1u);
}

}  // namespace
}  // namespace tether::game
