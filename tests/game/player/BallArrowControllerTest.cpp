// The aim arrow's grow, shrink and blink sweeps under fixed frames.
#include "engine/core/Transform.h"
#include "game/gameplay/player/BallArrowController.h"
#include "tests/support/Fixture.h"

namespace tether::game {
namespace {

class BallArrowControllerTest : public test::EngineFixture {
protected:
    BallArrowControllerTest() : go(Create("Arrow")) {
        sprite = &go.AddComponent<SpriteRenderer>();
        sprite->SetSize({1.0f, 1.0f});
        go.transform().SetLocalPosition({0.3f, 0.2f, 0.0f});
        arrow = &go.AddComponent<BallArrowController>();
        arrow->_growTime = 0.25f;
        arrow->_shrinkTime = 0.25f;
        arrow->_grownWidth = 3.0f;
        arrow->_blinkScale = Vec3(2.0f);
        arrow->_blinkInterval = 0.3f;
        Frame();
    }
    void Frame(int n = 1) { Step(n, 0.1f); }
    float Width() const { return sprite->size().x; }

    GameObject& go;
    SpriteRenderer* sprite = nullptr;
    BallArrowController* arrow = nullptr;
};

TEST_F(BallArrowControllerTest, GrowSamplesEachFrameAndStopsShortOfTheFullWidth) {
    std::vector<float> widths;
    arrow->Grow();
    widths.push_back(Width());
    for (int i = 0; i < 4; ++i) {
        Frame();
        widths.push_back(Width());
    }
    // Set at t = 0, 0.1 and 0.2; the loop ends at t = 0.3 without a further write.
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_FLOAT_EQ(widths[0], 1.0f);
    EXPECT_FLOAT_EQ(widths[1], 1.8f);
    EXPECT_FLOAT_EQ(widths[2], 2.6f);
    EXPECT_FLOAT_EQ(widths[3], 2.6f);
    EXPECT_FLOAT_EQ(widths[4], 2.6f);
    EXPECT_FLOAT_EQ(sprite->size().y, 2.6f);
    EXPECT_FALSE(arrow->IsAnimating());
    // Local z follows half the side; x and y are kept.
    EXPECT_EQ(go.transform().localPosition(), Vec3(0.3f, 0.2f, 1.3f));
}

TEST_F(BallArrowControllerTest, ShrinkMidGrowRetractsFromThePresentWidth) {
    arrow->Grow();
    Frame();  // 1.8
    arrow->Shrink();
    EXPECT_FLOAT_EQ(Width(), 1.8f);
    Frame();
    EXPECT_FLOAT_EQ(Width(), 1.8f + (1.0f - 1.8f) * 0.4f);
    Frame(3);
    EXPECT_FALSE(arrow->IsAnimating());
    EXPECT_GT(Width(), 1.0f);  // stops just short, like the grow
    EXPECT_LT(Width(), 1.2f);
}

TEST_F(BallArrowControllerTest, GrowWhenGrownSnapsBackToRestFirst) {
    arrow->Grow();
    Frame(4);
    arrow->Grow();
    EXPECT_FLOAT_EQ(Width(), 1.0f);
}

TEST_F(BallArrowControllerTest, BlinkPulsesUntilShrinkAndIsRefusedAfterIt) {
    arrow->Shrink();
    Frame(3);
    arrow->Blink();
    EXPECT_FALSE(arrow->IsAnimating());
    EXPECT_EQ(go.transform().localScale(), Vec3(1.0f));

    arrow->Grow();
    Frame(3);
    arrow->Blink();
    Frame(2);  // fractions 0, 1/3, 2/3 toward the blink scale
    EXPECT_NEAR(go.transform().localScale().x, 1.0f + 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(go.transform().localPosition().z, 2.0f * go.transform().localScale().x, 1e-5f);
    Frame(2);  // that sweep ends short of the blink scale, so the next one heads back to rest
    EXPECT_NEAR(go.transform().localScale().x, 1.0f + 2.0f / 3.0f * 2.0f / 3.0f, 1e-5f);
    Frame(10);
    EXPECT_TRUE(arrow->IsAnimating());  // each sweep restarts the next

    arrow->Shrink();
    const Vec3 scale = go.transform().localScale();
    Frame(10);
    EXPECT_EQ(go.transform().localScale(), scale);  // the sweep stopped and did not restart
    EXPECT_FALSE(arrow->IsAnimating());
}

TEST_F(BallArrowControllerTest, ZeroDurationsChangeNothing) {
    arrow->_growTime = 0.0f;
    arrow->_blinkInterval = 0.0f;
    arrow->Grow();
    arrow->Blink();  // must not restart itself forever
    EXPECT_FLOAT_EQ(Width(), 1.0f);
    EXPECT_EQ(go.transform().localScale(), Vec3(1.0f));
    EXPECT_FALSE(arrow->IsAnimating());
}

}  // namespace
}  // namespace tether::game
