// The shipped character body, loaded from its template: the animator starts idle, runs,
// dashes and falls as the player's flags ask, and its clips move the body's parts.
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneText.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tether::test {
namespace {

std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : "content";
}

class CharacterAnimatorTest : public EngineFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    void SetUp() override {
        LogCapture capture;
        auto made = data::LoadSceneFromString(engine(), R"(
objects:
  - name: Player
    position: [0, 0.55, 0]
    children:
      - template: templates/character_body.yaml
        name: Body
)",
                                              {}, ContentDir());
        ASSERT_TRUE(made.ok()) << made.ErrorText();
        GameObject* player = scene().FindByName("Player");
        ASSERT_NE(player, nullptr);
        animator = player->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        pivot = animator->transform().Find("Pivot");
        leg = animator->transform().Find("Pivot/LeftLeg");
        ASSERT_NE(pivot, nullptr);
        ASSERT_NE(leg, nullptr);
        Step(1, kDt);
        // Every curve found its part and every transition its state and parameter.
        for (const auto& line : capture.Lines()) ADD_FAILURE() << line.text;
    }
    float LegSwing() const { return std::remainder(leg->localEulerAngles().x, 360.0f); }
    float Lean() const { return std::remainder(pivot->localEulerAngles().x, 360.0f); }

    Animator* animator = nullptr;
    Transform* pivot = nullptr;
    Transform* leg = nullptr;
};

TEST_F(CharacterAnimatorTest, StartsIdleAndRunsWhileRunningIsSet) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetBool("isRunning", true);
    Step(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    // The legs swing both ways within one cycle of the run.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 40; ++i) {
        Step(1, kDt);
        lowest = std::min(lowest, LegSwing());
        highest = std::max(highest, LegSwing());
    }
    EXPECT_LT(lowest, -20.0f);
    EXPECT_GT(highest, 20.0f);
    EXPECT_GT(Lean(), 5.0f);  // leaning into the run
    animator->SetBool("isRunning", false);
    Step(30, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(LegSwing(), 0.0f, 1e-3f);
}

TEST_F(CharacterAnimatorTest, TheDashCutsInAndHandsBackToRunning) {
    animator->SetBool("isRunning", true);
    Step(5, kDt);
    animator->SetBool("isDashing", true);
    Step(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Dash");
    Step(20, kDt);
    EXPECT_GT(pivot->localScale().y, 1.2f);  // stretched along the lean
    EXPECT_GT(Lean(), 35.0f);
    animator->SetBool("isDashing", false);
    Step(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(CharacterAnimatorTest, DeathFellsTheCharacterFromAnyStateForGood) {
    animator->SetBool("isRunning", true);
    Step(5, kDt);
    animator->SetBool("isDead", true);
    Step(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    animator->SetBool("isDashing", true);  // a dead character does not dash
    Step(60, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    EXPECT_LT(Lean(), -80.0f);             // on its back
    EXPECT_GT(pivot->position().y, 0.3f);  // lying on the ground, not in it
}

}  // namespace
}  // namespace tether::test
