// The zoom's state machine: which state follows which, and the component that runs it once
// the camera's glide is over.
#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/camera/IdleState.h"
#include "game/gameplay/camera/OriginalPositionHolder.h"
#include "game/gameplay/camera/ResettingState.h"
#include "game/gameplay/camera/ZoomOnEnemiesComponent.h"
#include "game/gameplay/camera/ZoomingOutState.h"
#include "tests/game/creatures/EnemyScene.h"

#include <memory>
#include <string>

namespace tether::game {
namespace {

enum class Kind { Idle, ZoomingOut, Resetting };

Kind KindOf(const State* s) {
    if (dynamic_cast<const ZoomingOutState*>(s)) return Kind::ZoomingOut;
    if (dynamic_cast<const ResettingState*>(s)) return Kind::Resetting;
    return Kind::Idle;
}

std::shared_ptr<State> Make(Kind k) {
    switch (k) {
        case Kind::ZoomingOut:
            return std::make_shared<ZoomingOutState>(2.0f);
        case Kind::Resetting:
            return std::make_shared<ResettingState>(2.0f);
        default:
            return std::make_shared<IdleState>(2.0f);
    }
}

struct ZoomCase {
    const char* name;
    Kind from;
    bool visible;    // an active enemy wholly on screen
    float distance;  // of an active enemy from the ring's centre (ring 5 to 10)
    bool active;     // whether that far enemy has seen the player
    Kind to;
    bool nearActive = true;  // false: the near enemy is on screen but has not seen the player
};

class ZoomStateTest : public game::test::EnemyScene,
                      public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomStateTest, NextStateFollowsVisibilityAndTheRing) {
    const ZoomCase& c = GetParam();
    test::PlainEnemy& near = Plain({0, 0, 0.5f}, "Near");
    test::PlainEnemy& far = Plain({c.distance, 0, 0}, "Far");
    Frame();  // the roster is taken; the flags below stay as set before the action phase
    near.SetFlags(c.visible && c.nearActive, c.visible);
    far.SetFlags(c.active, false);
    GameObject& centre = Create("Centre");

    std::shared_ptr<State> from = Make(c.from);
    std::shared_ptr<State> to = from->HandleState(5.0f, 10.0f, centre.transform(), *roster);
    EXPECT_EQ(KindOf(to.get()), c.to);
    // Staying keeps the same state object; a change makes a new one with the same step.
    EXPECT_EQ(to == from, c.to == c.from);
    EXPECT_EQ(to->ZoomStep(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomStateTest,
    ::testing::Values(
        ZoomCase{"idleSeesOne", Kind::Idle, true, 7, true, Kind::Idle},
        ZoomCase{"idleRingEnemyHidden", Kind::Idle, false, 7, true, Kind::ZoomingOut},
        ZoomCase{"idleRingEmpty", Kind::Idle, false, 20, true, Kind::Resetting},
        ZoomCase{"zoomingKeepsGoing", Kind::ZoomingOut, false, 7, true, Kind::ZoomingOut},
        ZoomCase{"zoomingSeesOne", Kind::ZoomingOut, true, 7, true, Kind::Resetting},
        ZoomCase{"zoomingRingEmpty", Kind::ZoomingOut, false, 3, true, Kind::Resetting},
        ZoomCase{"resettingRingEnemyHidden", Kind::Resetting, false, 7, true, Kind::ZoomingOut},
        ZoomCase{"resettingSeesOne", Kind::Resetting, true, 7, true, Kind::Resetting},
        ZoomCase{"resettingRingEmpty", Kind::Resetting, false, 20, true, Kind::Resetting},
        // The ring's radii are strict, and an enemy that has not seen the player is not in it.
        ZoomCase{"exactlyAtTheInnerRadius", Kind::Idle, false, 5, true, Kind::Resetting},
        ZoomCase{"exactlyAtTheOuterRadius", Kind::Idle, false, 10, true, Kind::Resetting},
        ZoomCase{"inactiveInTheRing", Kind::Resetting, false, 7, false, Kind::Resetting},
        // Nor does one on screen: the camera still recedes toward the one that fights.
        ZoomCase{"idleInactiveOnScreen", Kind::Idle, true, 7, true, Kind::ZoomingOut, false},
        ZoomCase{"zoomingInactiveOnScreen", Kind::ZoomingOut, true, 7, true, Kind::ZoomingOut,
                 false},
        ZoomCase{"resettingInactiveOnScreen", Kind::Resetting, true, 7, true, Kind::ZoomingOut,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

class ZoomOnEnemiesTest : public game::test::EnemyScene {
protected:
    ZoomOnEnemiesTest() {
        GameObject& menu = Create("MenuAnchor");
        menu.transform().SetPosition({0, 3, -4});
        GameObject& action = Create("ActionAnchor");
        action.transform().SetPosition({0, 6, -8});  // 10 from the player
        GameObject& rigGo = Create("Rig");
        rigGo.AddComponent<OriginalPositionHolder>();
        rig = &rigGo.AddComponent<CameraMovement>();
        rig->_MMPhase = &menu;
        rig->_APPhase = &action;
        rig->_toApTransitionTime = 0.1f;
        zoom = &rigGo.AddComponent<ZoomOnEnemiesComponent>();
        zoom->_minRadius = 1.0f;
        zoom->_maxRadius = 100.0f;
        zoom->_zoomStep = 2.0f;
    }
    CameraMovement* rig = nullptr;
    ZoomOnEnemiesComponent* zoom = nullptr;
};

TEST_F(ZoomOnEnemiesTest, RunsOnlyAfterTheGlideAndStopsWhenTheRosterEmpties) {
    test::PlainEnemy& hidden = Plain({40, 0.55f, 0}, "Hidden");  // far off screen
    bool glided = false;
    rig->OnAPTransitionComplete.Subscribe([&] { glided = true; });
    Frame();
    hidden.SetFlags(true, false);
    EXPECT_EQ(KindOf(zoom->CurrentState()), Kind::Idle);
    gm->OnStartActionPhase.Raise();
    Frame(2);
    ASSERT_FALSE(glided);
    // Still gliding: the machine waits in its first state.
    EXPECT_EQ(KindOf(zoom->CurrentState()), Kind::Idle);
    for (int i = 0; i < 20 && !glided; ++i) Frame();
    ASSERT_TRUE(glided);
    Frame();
    EXPECT_EQ(KindOf(zoom->CurrentState()), Kind::ZoomingOut);
    // Asked a step beyond the distance; the late step has since eased a little toward it.
    EXPECT_GT(rig->DestinationDistance(), rig->Distance() + 1.5f);

    hidden.GetComponent<HealthComponent>()->ApplyDamage(1);
    EXPECT_FALSE(zoom->IsMachineActive());
    const float held = rig->DestinationDistance();
    Frame(10);
    EXPECT_EQ(rig->DestinationDistance(), held);
    // Enabled again, it resumes where it was.
    zoom->SetEnabled(false);
    zoom->SetEnabled(true);
    EXPECT_TRUE(zoom->IsMachineActive());
}

}  // namespace
}  // namespace tether::game
