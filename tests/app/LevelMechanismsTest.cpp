// The shipped levels' mechanisms are wired once: a lever the ball touches again stays on
// without firing anything twice, every lever lights its knob and opens its gate with the
// gate's rumble, and a level torn down with its breakable walls standing raises none of
// their events.
#include "tests/app/ShippedLevelTest.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/gameplay/mechanisms/DestructiblesContainer.h"
#include "game/gameplay/mechanisms/GateComponent.h"
#include "game/gameplay/mechanisms/LeverComponent.h"
#include "game/gameplay/physics/OnCollisionComponent.h"
#include "game/gameplay/player/BallFlyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tether::app {
namespace {

using test::FieldOf;

// Each test runs once per listed level, on a freshly started level that has already been stepped
// two frames. It finds the mechanisms in the scene, adds counting listeners to their events by
// field name, sets off a touch or a teardown directly, steps frames and compares the result with
// what it recorded before. Levels without the mechanism in question are skipped, not failed.
class LevelMechanismsTest : public ShippedLevelTest {
protected:
    void SetUp() override {
        StartLevel("mechanisms");
        Frame(2);
    }
    template <class T>
    std::vector<T*> All() {
        // The scene owns the objects, so these pointers are good only while the current level
        // stands; search again after a level has been replaced.
        return Scene().FindObjectsOfType<T>();
    }
};

TEST_P(LevelMechanismsTest, ALeverThrowsOnceLightsItsKnobAndOpensItsGateWithItsRumble) {
    const std::vector<game::LeverComponent*> levers = All<game::LeverComponent>();
    if (levers.empty()) GTEST_SKIP() << GetParam().file << " has no lever";
    auto* ball = Scene().FindObjectOfType<game::BallFlyManager>();
    ASSERT_TRUE(ball);
    // The levers are thrown one after another in the same running level, so gates opened by
    // earlier ones stay open. That is why heights and sound counts are recorded afresh for each
    // lever.
    for (game::LeverComponent* lever : levers) {
        const std::string name = GetParam().file + ": " + lever->gameObject().name();
        int turnedOn = 0;
        FieldOf<WiredEvent<>>(*lever, "_onTurnOn").AddListener([&] { ++turnedOn; });
        const std::vector<game::GateComponent*> gates = All<game::GateComponent>();
        std::vector<float> before;
        for (auto* gate : gates) before.push_back(gate->transform().position().y);
        const int rumbles = host.audio->PlayCount("sounds/gate.yaml");
        const int clicks = host.audio->PlayCount("sounds/lever.yaml");

        auto* touch = lever->GetComponent<game::OnCollisionComponent>();
        ASSERT_TRUE(touch) << name;
        // Reports the contact straight to the lever's collision component, so the ball need not be
        // flown there.
        touch->HandleEnter(ball->gameObject());
        Frame(180);  // the turn, then the gate's whole way down
        EXPECT_TRUE(lever->IsOn()) << name;
        EXPECT_EQ(turnedOn, 1) << name;
        EXPECT_EQ(host.audio->PlayCount("sounds/lever.yaml"), clicks + 1) << name;
        Transform* knob = lever->transform().Find("Pivot/Knob");
        ASSERT_TRUE(knob) << name;
        EXPECT_EQ(knob->gameObject().GetComponent<MeshRenderer>()->material().color,
                  *Color::FromHex("#FFC83D"))
            << name << ": the knob is not lit";
        int opened = 0;
        // A gate counts as opened once it has sunk by more than 1 unit: from y = 0, a gate at -1.5
        // counts and one at -0.5 does not.
        for (std::size_t i = 0; i < gates.size(); ++i)
            if (gates[i]->transform().position().y < before[i] - 1.0f) ++opened;
        EXPECT_GE(opened, 1) << name << ": no gate opened";
        // One rumble is due for each gate that moved. With 3 plays before and two gates opened,
        // the count must be 5.
        EXPECT_EQ(host.audio->PlayCount("sounds/gate.yaml"), rumbles + opened)
            << name << ": a gate opened without its rumble";

        // Touched again while on: nothing fires, nothing sounds, nothing moves.
        std::vector<float> open;
        for (auto* gate : gates) open.push_back(gate->transform().position().y);
        touch->HandleEnter(ball->gameObject());
        Frame(60);
        EXPECT_EQ(turnedOn, 1) << name << ": a lever already on fired again";
        EXPECT_EQ(host.audio->PlayCount("sounds/lever.yaml"), clicks + 1) << name;
        EXPECT_EQ(host.audio->PlayCount("sounds/gate.yaml"), rumbles + opened) << name;
        // Compares every gate with its height after the first touch, so a gate that sinks further
        // or rises again is caught as well.
        for (std::size_t i = 0; i < gates.size(); ++i)
            EXPECT_FLOAT_EQ(gates[i]->transform().position().y, open[i]) << name;
    }
}

TEST_P(LevelMechanismsTest, ALevelTornDownWithItsWallsStandingBreaksNone) {
    const std::vector<game::DestructiblesContainer*> walls = All<game::DestructiblesContainer>();
    if (walls.empty()) GTEST_SKIP() << GetParam().file << " has no breakable wall";
    int raised = 0;
    for (auto* wall : walls) {
        // Both events feed one counter, so either kind of report from any wall makes the check
        // after the retry fail.
        FieldOf<WiredEvent<>>(*wall, "_onFirstDestruction").AddListener([&] { ++raised; });
        FieldOf<WiredEvent<>>(*wall, "_onContainerCleared").AddListener([&] { ++raised; });
    }
    // A retry replaces the level, as the lose card's button does.
    game::GameManager::Instance()->Init();
    Frame(2);
    // From here on the pointers in walls belong to the replaced level. Only the vector's size may
    // still be used.
    EXPECT_EQ(raised, 0) << GetParam().file << ": the torn-down level's walls reported breaking";
    EXPECT_TRUE(All<game::DestructiblesContainer>().size() == walls.size())
        << "the new level has its walls again";

    // A piece broken in play still counts.
    game::DestructiblesContainer* wall = All<game::DestructiblesContainer>().front();
    int first = 0;
    // The earlier listeners were on the old level's walls, so the new wall needs its own.
    FieldOf<WiredEvent<>>(*wall, "_onFirstDestruction").AddListener([&] { ++first; });
    // Destroying one piece during play must raise the event once. This shows that the zero above
    // comes from the teardown and not from an event that never fires.
    Scene().Destroy(wall->transform().GetChild(0)->gameObject());
    Frame(2);
    EXPECT_EQ(first, 1);
}

// The level list is read when gtest registers the tests, before any fixture exists, so it can't
// depend on a running host.
INSTANTIATE_TEST_SUITE_P(Levels, LevelMechanismsTest, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<ListedLevel>& info) {
                             // gtest needs these names to be unique and made only of letters,
                             // digits and underscores, so a raw file path would not do.
                             return LevelCaseName(info.param);
                         });

}  // namespace
}  // namespace tether::app
