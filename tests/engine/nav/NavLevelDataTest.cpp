// Agents and obstacles written in level data: every field is read, a wrong one is refused
// with where it stands, and a scene built from text gets its mesh without further calls.
#include "tests/engine/nav/NavFixture.h"

#include "engine/data/SceneText.h"

namespace tether::test {
namespace {

// Loads scenes from YAML strings into the fixture's engine. The first scene must load; its
// components are compared with the text through their getters, then frames run and the agent has
// to walk, so the loaded ground must have become a mesh. The second test puts four faulty
// components into one small template, compares the error text with its line and column, and looks
// for leftovers in the scene.
TEST_F(NavTest, AgentsAndObstaclesAreReadFromLevelData) {
    auto made = data::LoadSceneFromString(*engine, R"(
objects:
  - name: Ground
    layer: Ground
    position: [0, -0.5, 0]
    components: [{type: BoxCollider, size: [20, 1, 20]}]
  - name: Walker
    position: [-6, 0, -6]
    components:
      - type: NavMeshAgent
        speed: 2.5
        angularSpeed: 90
        acceleration: 20
        stoppingDistance: 0.5
        radius: 0.6
        height: 2
        baseOffset: 0.55
        updateRotation: false
  - name: Post
    position: [3, 1, 3]
    components:
      - {type: NavMeshObstacle, shape: Cylinder, radius: 0.8, height: 2, center: [0, 0, 0]}
  - name: Door
    position: [-3, 1, 3]
    components: [{type: NavMeshObstacle, size: [2, 2, 0.5]}]
  - name: Caller
    components:
      - type: NavMeshObstacle
        enabled: false
)");
    // Ends the test on failure: FindByName gives null for an object that was not made, and the
    // lookups below use its result at once.
    ASSERT_TRUE(made.ok()) << made.ErrorText();
    auto* agent = engine->scene().FindByName("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), 2.5f);
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 90.0f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 20.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.5f);
    EXPECT_FLOAT_EQ(agent->radius(), 0.6f);
    EXPECT_FLOAT_EQ(agent->height(), 2.0f);
    EXPECT_FLOAT_EQ(agent->baseOffset(), 0.55f);
    EXPECT_FALSE(agent->updateRotation());
    auto* post = engine->scene().FindByName("Post")->GetComponent<NavMeshObstacle>();
    EXPECT_EQ(post->shape(), NavMeshObstacleShape::Cylinder);
    EXPECT_FLOAT_EQ(post->radius(), 0.8f);
    auto* door = engine->scene().FindByName("Door")->GetComponent<NavMeshObstacle>();
    EXPECT_EQ(door->size(), Vec3(2, 2, 0.5f));

    // The scene's own mesh: the agent stands on it at its base offset and walks.
    Steps(*engine, 1);
    EXPECT_TRUE(post->isCarving());
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, -6}));
    // 120 frames of 0.02 s are 2.4 s, at most 6 m at speed 2.5; about 5.5 m bring the agent within
    // its stopping distance.
    Steps(*engine, 120);
    EXPECT_NEAR(agent->transform().position().y, 0.55f, 0.03f);
    EXPECT_LT(Flat(agent->transform().position(), {0, 0, -6}), 0.55f);
}

TEST_F(NavTest, MistakesInNavigationComponentsAreRefusedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The template puts eight characters before the component, so its brace is column 9. An
    // unknown field is reported at its key (9 + 21 = 30 for sped), a bad value at the value (30 +
    // 7 = 37 for fast).
    const Case cases[] = {
        {"{type: NavMeshAgent, sped: 3}",
         "<text>:4:30: unknown field \"sped\" of NavMeshAgent (did you mean \"speed\"?)"},
        {"{type: NavMeshAgent, speed: fast}", "<text>:4:37: expected a number"},
        {"{type: NavMeshObstacle, shape: Sphere}",
         "<text>:4:40: expected a NavMeshObstacleShape (Box, Cylinder)"},
        {"{type: NavMeshObstacle, size: [1, 2]}", "<text>:4:39: expected a list of 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const std::string yaml =
            std::string("objects:\n  - name: Thing\n    components:\n      - ") + c.component +
            "\n";
        auto made = data::LoadSceneFromString(*engine, yaml);
        EXPECT_FALSE(made.ok());
        EXPECT_NE(made.ErrorText().find(c.expected), std::string::npos) << made.ErrorText();
    }
    // The cases share one engine, so a single lookup shows that no refused load left its object
    // behind.
    EXPECT_EQ(engine->scene().FindByName("Thing"), nullptr);
}

}  // namespace
}  // namespace tether::test
