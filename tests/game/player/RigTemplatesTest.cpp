// The shipped player and camera rigs, loaded from their templates, play one launch.
#include "engine/core/Transform.h"
#include "engine/data/ProjectFile.h"
#include "engine/data/SceneText.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameManager.h"
#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/MoveComponent.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/player/PlayerDashManager.h"
#include "tests/support/Fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tether::game {
namespace {

// Loads the player and camera templates from the content directory into a small scene and plays
// one stick push and release through dash, ball flight and camera glide. SetUp reads the project
// settings, installs physics and builds the scene from inline text; the test then raises the
// action phase, sets the stick by hand and steps in frames of 0.02 s. Listeners record into
// fixture members what has to be caught at the moment it happens. The content root comes from
// TETHER_CONTENT, or is "content" under the working directory when that is not set.
std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : "content";
}

class RigTemplatesTest : public tether::test::EngineFixture {
protected:
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override { _engine.reset(); }
    static constexpr float kDt = 0.02f;

    // A failed ASSERT returns from here at once and gtest then skips the test body, so the test
    // runs only on a loaded scene.
    void SetUp() override {
        std::ifstream in(ContentDir() + "/project.yaml");
        ASSERT_TRUE(in) << "no project.yaml under " << ContentDir();
        std::stringstream text;
        text << in.rdbuf();
        data::DataErrors errors;
        ASSERT_TRUE(
            data::ReadProjectSettings(text.str(), "project.yaml", engine().project(), errors));
        PhysicsWorld::Install(engine());
        // The ground box is 1 high and centred at y -0.5, which puts its top face at y 0.
        auto made = data::LoadSceneFromString(engine(), R"(
objects:
  - name: GameManager
    components: [{type: GameManager}]
  - name: Controls
    components:
      - type: Joystick
      - type: UiControls
        _joystickMove: .
  - name: Ground
    layer: Ground
    position: [0, -0.5, 0]
    components: [{type: BoxCollider, size: [60, 1, 60]}]
  - template: templates/player_rig.yaml
  - template: templates/camera_rig.yaml
)",
                                              {}, ContentDir());
        ASSERT_TRUE(made.ok()) << made.ErrorText();
        stick = scene().FindByName("Controls")->GetComponent<Joystick>();
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    void Frame(int n = 1) { Step(n, kDt); }

    Joystick* stick = nullptr;
    GameManager* gm = nullptr;
    bool lockedAtLaunch = false;
    int glideEnds = 0;
};

TEST_F(RigTemplatesTest, OneLaunchFromTheShippedRigs) {
    Frame(5);
    Player* player = Player::Instance();
    PlayerDashManager* dash = PlayerDashManager::Instance();
    CameraMovement* camera = CameraMovement::Instance();
    ASSERT_TRUE(player && dash && camera && MoveComponent::Instance());
    BallFlyManager* fly = scene().FindObjectOfType<BallFlyManager>();
    ASSERT_NE(fly, nullptr);
    HealthComponent* health = player->Health();
    ASSERT_NE(health, nullptr);
    // The lock is sampled inside the launch event, because by the end of the dash it is expected
    // to be gone again.
    fly->_onFlyStart.AddListener([this, health] { lockedAtLaunch = health->Invincible().IsLocked(); });
    camera->OnAPTransitionComplete.Subscribe([this] { ++glideEnds; });

    gm->OnStartActionPhase.Raise();
    stick->SetExternalDirection({0, 1});
    Frame(10);
    stick->SetExternalDirection({0, 0});
    EXPECT_TRUE(dash->IsPreparing() || dash->IsInDash());
    // Waits at most 40 frames (0.8 s) and stops at the first one in flight, so the checks below
    // don't depend on the exact launch frame.
    for (int i = 0; i < 40 && !fly->IsFlying(); ++i) Frame();
    ASSERT_TRUE(fly->IsFlying());
    EXPECT_TRUE(lockedAtLaunch);
    Frame();
    Rigidbody* ball = fly->GetComponent<Rigidbody>();
    // The stick was pushed to (0, 1), so its y axis has to come out as speed along world z.
    EXPECT_GT(ball->velocity().z, 10.0f);

    // The dash ends by itself shortly after the launch, and running returns.
    Frame(40);
    EXPECT_FALSE(dash->IsInDash());
    EXPECT_FALSE(health->Invincible().IsLocked());
    EXPECT_TRUE(MoveComponent::Instance()->IsMovementEnabled());

    // The camera has glided into the action view and follows from above and behind.
    EXPECT_EQ(glideEnds, 1);
    // Measured from the player to the camera: a positive y is above, and a negative z is behind a
    // player who ran towards positive z.
    const Vec3 offset = camera->transform().position() - player->transform().position();
    EXPECT_GT(offset.y, 8.0f);
    EXPECT_LT(offset.z, 0.0f);
}

}  // namespace
}  // namespace tether::game
