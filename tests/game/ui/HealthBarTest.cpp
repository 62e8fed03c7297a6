// The health bar's fill: the fraction of hit points left, after every hit, and again when the
// bar comes back after being switched off; the billboard that turns a panel the way the camera
// looks, and the coordinate read-out's label.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/Player.h"
#include "game/ui/Billboard.h"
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
    /// The main camera, standing at `at` and turned by `euler` degrees.
    Transform& MainCamera(Vec3 at, Vec3 euler) {
        GameObject& go = Create("MainCamera");
        go.SetTag("MainCamera");
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles(euler);
        go.AddComponent<Camera>();
        return go.transform();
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

TEST_F(HealthBarTest, ABillboardLooksTheWayTheCameraLooks) {
    Transform* camera = nullptr;
    Transform* panel = nullptr;
    {
        Scene::Build build(scene());
        camera = &MainCamera({0, 13, -8}, {54, 0, 0});
        GameObject& go = Create("Panel");
        go.transform().SetPosition({4, 1, 3});
        go.transform().SetEulerAngles({0, 120, 0});
        go.AddComponent<Billboard>();
        panel = &go.transform();
    }
    for (Vec3 euler : {Vec3(54, 0, 0), Vec3(30, -70, 0), Vec3(80, 160, 0)}) {
        camera->SetEulerAngles(euler);
        Step();
        const Vec3 f = panel->forward(), c = camera->forward();
        EXPECT_NEAR(f.x, c.x, 1e-4f) << "camera turned " << euler.y;
        EXPECT_NEAR(f.y, c.y, 1e-4f) << "camera turned " << euler.y;
        EXPECT_NEAR(f.z, c.z, 1e-4f) << "camera turned " << euler.y;
        EXPECT_GT(panel->up().y, 0.0f) << "kept upright";
    }
}

TEST_F(HealthBarTest, TheReadOutNamesThePlayerAndTheCameraEveryFrame) {
    Text* label = nullptr;
    Transform* camera = nullptr;
    {
        Scene::Build build(scene());
        camera = &MainCamera({0, 13, -8}, {54, 0, 0});
        GameObject& p = Create("Player");
        p.transform().SetPosition({1, 0.5f, -3});
        p.AddComponent<Player>();
        GameObject& readOut = Create("Coordinates");
        label = &readOut.AddComponent<Text>();
        readOut.AddComponent<DisplayPlayerCoordinates>();
    }
    Step();
    EXPECT_EQ(label->text(), "Player: (1.0, 0.5, -3.0)\n Camera: (0.0, 13.0, -8.0)");
    camera->SetPosition({2, 9.7f, -6});
    Step();
    EXPECT_EQ(label->text(), "Player: (1.0, 0.5, -3.0)\n Camera: (2.0, 9.7, -6.0)");
}

TEST(DisplayPlayerCoordinatesTest, PositionsReadWithOneDecimalAndAPoint) {
    EXPECT_EQ(DisplayPlayerCoordinates::FormatPosition({1.0f, 0.5f, -3.0f}), "(1.0, 0.5, -3.0)");
    EXPECT_EQ(DisplayPlayerCoordinates::FormatPosition({12.34f, -0.06f, 100.0f}),
              "(12.3, -0.1, 100.0)");
}

}  // namespace
}  // namespace tether::game
