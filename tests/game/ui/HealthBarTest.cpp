// The health bar's fill: the fraction of hit points left, after every hit, and again when the
// bar comes back after being switched off.
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/ui/DisplayPlayerCoordinates.h"
#include "game/ui/HealthBar.h"
#include "tests/support/Fixture.h"

#include <optional>
#include <vector>

namespace tether::game {
namespace {

class HealthBarTest : public tether::test::EngineFixture {
protected:
    void TearDown() override { _engine.reset(); }
    HealthComponent& Creature(int maxHealth, const char* tag = "Untagged") {
        GameObject& go = Create("Creature");
        go.SetTag(tag);
        auto& h = go.AddComponent<HealthComponent>();
        h._maxHealth = maxHealth;
        return h;
    }
    /// A bar on its own object, showing `health` (or whatever carries `tag`).
    HealthBar& Bar(HealthComponent* health, const char* tag = "") {
        Scene::Build build(scene());  // the fields are set before the bar wakes up
        GameObject& go = Create("Bar");
        slider = &go.AddComponent<Slider>();
        slider->SetValue(0.25f);  // anything but a real fraction
        auto& bar = go.AddComponent<HealthBar>();
        bar._health = health;
        bar._healthOwnerTag = tag;
        return bar;
    }
    Slider* slider = nullptr;
};

TEST_F(HealthBarTest, FillFollowsEveryHit) {
    HealthComponent& h = Creature(4);
    Bar(&h);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    std::vector<float> fills;
    for (int hit : {1, 2, 0, 3}) {
        h.ApplyDamage(hit);
        fills.push_back(slider->value());
    }
    // The last hit drives the health below zero; the slider's range shows it as empty.
    EXPECT_EQ(fills, (std::vector<float>{0.75f, 0.25f, 0.25f, 0.0f}));
}

TEST_F(HealthBarTest, ABarEnabledBeforeItsHealthStartsWaitsForIt) {
    std::optional<Scene::Build> build(scene());
    HealthComponent& h = Creature(10);
    HealthBar& bar = Bar(&h);
    build.reset();  // both wake up: the bar is enabled while the health has not started
    EXPECT_FALSE(h.IsInitialized());
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    h.ApplyDamage(5);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    (void)bar;
}

TEST_F(HealthBarTest, ABarSwitchedOffMissesHitsAndShowsTheFractionWhenBack) {
    HealthComponent& h = Creature(10);
    HealthBar& bar = Bar(&h);
    Step();
    bar.SetEnabled(false);
    h.ApplyDamage(5);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    bar.SetEnabled(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    h.ApplyDamage(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
}

TEST_F(HealthBarTest, TheOwnerTagWinsOverTheSetHealth) {
    HealthComponent& set = Creature(2);
    HealthComponent& tagged = Creature(4, "Player");
    Bar(&set, "Player");
    Step();
    tagged.ApplyDamage(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    set.ApplyDamage(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

TEST(DisplayPlayerCoordinatesTest, PositionsReadWithOneDecimalAndAPoint) {
    EXPECT_EQ(DisplayPlayerCoordinates::FormatPosition({1.0f, 0.5f, -3.0f}), "(1.0, 0.5, -3.0)");
    EXPECT_EQ(DisplayPlayerCoordinates::FormatPosition({12.34f, -0.06f, 100.0f}),
              "(12.3, -0.1, 100.0)");
}

}  // namespace
}  // namespace tether::game
