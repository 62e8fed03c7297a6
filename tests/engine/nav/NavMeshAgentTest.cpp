// Agents on a built mesh: following paths, stopping, keeping clear of each other, pushing
// with a kinematic body, standing still off the mesh, and doing the same in every run.
#include "tests/engine/nav/NavFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"

#include <vector>

namespace tether::test {
namespace {

// Drives agents frame by frame and judges them by where their objects end up. A test places an
// agent, runs at least one frame, and then gives it a way to go, either with SetDestination or
// with CalculatePath followed by SetPath. Further frames move it, and hasPath turning false marks
// arrival, a reset or a disabled agent. Some agents carry a kinematic capsule and others move
// without a body. The last test repeats a whole run on a fresh engine and compares the final
// positions.
TEST_F(NavTest, AnAgentFollowsACalculatedPathRoundTheWallAndArrives) {
    BuildLevel(*engine);
    NavMeshAgent& agent = MakeAgent(*engine, "Walker", {-6, 0, -3}, true);
    agent.SetSpeed(4.0f);
    Steps(*engine, 1);
    ASSERT_TRUE(agent.isOnNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(agent.CalculatePath({-6, 0, 3}, path));
    EXPECT_FALSE(agent.hasPath());  // calculating alone does not move it
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_TRUE(agent.hasPath());
    float maxSpeed = 0;
    Vec3 last = agent.transform().position();
    // Arrival ends the loop early; the 600 frames (12 s, up to 48 m at speed 4) only cap it, and
    // the hasPath check after the loop catches an agent that ran out of time.
    for (int i = 0; i < 600 && agent.hasPath(); ++i) {
        Steps(*engine, 1);
        const Vec3 p = agent.transform().position();
        // Speed is taken from the distance really covered, not from velocity(): at 4 m/s a frame
        // moves the agent 0.08 m.
        maxSpeed = std::max(maxSpeed, Flat(p, last) / kStep);
        // Never inside the wall (z from -0.25 to 0.25, x up to 6).
        if (p.x < 6.0f) {
            EXPECT_GT(std::abs(p.z), 0.25f + 0.3f) << "step " << i;
        }
        last = p;
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(Flat(agent.transform().position(), {-6, 0, 3}), 0.1f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.03f);
    EXPECT_LE(maxSpeed, 4.0f * 1.05f);
    EXPECT_GT(maxSpeed, 4.0f * 0.9f);
}

TEST_F(NavTest, SetDestinationHeadsForThePointAndStopsShortByTheStoppingDistance) {
    BuildLevel(*engine);
    NavMeshAgent& agent = MakeAgent(*engine, "Walker", {-6, 0, -6});
    agent.SetStoppingDistance(1.5f);
    Steps(*engine, 1);
    ASSERT_TRUE(agent.SetDestination({4, 0, -6}));
    // The destination stays the requested point, not the place 1.5 m before it where the agent
    // will halt.
    EXPECT_NEAR(agent.destination().x, 4.0f, 0.01f);
    for (int i = 0; i < 400 && agent.hasPath(); ++i) Steps(*engine, 1);
    EXPECT_FALSE(agent.hasPath());
    const float left = Flat(agent.transform().position(), {4, 0, -6});
    EXPECT_LE(left, 1.5f + 0.05f);
    // The lower bound proves the stop came early; an agent that ignored the stopping distance
    // would end near 0.
    EXPECT_GT(left, 1.0f);
}

TEST_F(NavTest, ResetPathStopsTheAgentWhereItIs) {
    BuildLevel(*engine);
    NavMeshAgent& agent = MakeAgent(*engine, "Walker", {-6, 0, -6}, true);
    Steps(*engine, 1);
    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    Steps(*engine, 30);
    const Vec3 moving = agent.transform().position();
    // Without real movement first, the checks for stopping would pass on an agent that never
    // started.
    ASSERT_GT(Flat(moving, {-6, 0, -6}), 1.0f);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    // Two frames and 0.1 m are allowed for coming to rest; after that the position must hold to a
    // millimetre.
    Steps(*engine, 2);
    const Vec3 stopped = agent.transform().position();
    EXPECT_LT(Flat(stopped, moving), 0.1f);
    Steps(*engine, 30);
    EXPECT_LT(Flat(agent.transform().position(), stopped), 1e-3f);
    EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
}

TEST_F(NavTest, AFailedRequestKeepsThePreviousPath) {
    BuildLevel(*engine);
    BuildGate(*engine);
    NavMeshAgent& agent = MakeAgent(*engine, "Walker", {-6, 0, -6});
    Steps(*engine, 1);
    NavMeshPath path;
    ASSERT_TRUE(agent.CalculatePath({6, 0, -6}, path));
    ASSERT_TRUE(agent.SetPath(path));
    Steps(*engine, 10);

    NavMeshPath failed;
    EXPECT_FALSE(agent.CalculatePath({40, 0, 0}, failed));  // off the mesh
    EXPECT_FALSE(agent.SetPath(failed));
    // A partial path fills in its status but still counts as failure: CalculatePath returns false
    // and SetPath refuses it.
    EXPECT_FALSE(agent.CalculatePath({-7, 0, 8}, failed));  // behind the closed gate
    EXPECT_EQ(failed.status(), NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(agent.SetPath(failed));
    EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
    EXPECT_TRUE(agent.hasPath());
    // Still the x of the first path, not the 40 or -7 of the refused requests; the walk below
    // confirms that the old path is also followed to its end.
    EXPECT_NEAR(agent.destination().x, 6.0f, 0.01f);
    for (int i = 0; i < 400 && agent.hasPath(); ++i) Steps(*engine, 1);
    EXPECT_LT(Flat(agent.transform().position(), {6, 0, -6}), 0.1f);
}

TEST_F(NavTest, AnAgentOffTheMeshWarnsOnceAndStandsStill) {
    BuildLevel(*engine);
    // Capturing starts before the agent exists, so a warning from its very first frame is counted.
    LogCapture log;
    NavMeshAgent& agent = MakeAgent(*engine, "Lost", {30, 0, 30});
    Steps(*engine, 5);
    EXPECT_FALSE(agent.isOnNavMesh());
    NavMeshPath path;
    EXPECT_FALSE(agent.CalculatePath({0, 0, -6}, path));
    // The target lies on the mesh, so it is the agent's own position that makes the path invalid.
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent.SetDestination({0, 0, -6}));
    EXPECT_FALSE(agent.hasPath());
    Steps(*engine, 5);
    // Exact equality: the agent is neither pulled to the nearest mesh nor moved by the refused
    // requests.
    EXPECT_EQ(agent.transform().position(), Vec3(30, 0, 30));
    int warnings = 0;
    for (const auto& l : log.Lines())
        warnings += l.level == LogLevel::Warning && l.text.find("/Lost") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // Moved onto the mesh, it walks.
    agent.transform().SetPosition({0, 0, -6});
    Steps(*engine, 1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({3, 0, -6}));
}

TEST_F(NavTest, AnAgentIsOnlyAnAgentWhileActiveAndEnabled) {
    BuildLevel(*engine);
    NavMeshAgent& agent = MakeAgent(*engine, "Walker", {-6, 0, -6});
    Steps(*engine, 1);
    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    Steps(*engine, 10);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isActiveAndEnabled());
    // No frame runs between disabling and these checks, so the agent must leave the mesh and drop
    // its path at once.
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    const Vec3 held = agent.transform().position();
    Steps(*engine, 20);
    EXPECT_EQ(agent.transform().position(), held);
    agent.SetEnabled(true);
    Steps(*engine, 1);
    EXPECT_TRUE(agent.isActiveAndEnabled());
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavTest, UpdateRotationTurnsTheObjectAlongItsWayOnlyWhenOn) {
    BuildLevel(*engine);
    NavMeshAgent& turning = MakeAgent(*engine, "Turning", {-6, 0, -6}, true);
    NavMeshAgent& fixed = MakeAgent(*engine, "Fixed", {-6, 0, -4}, true);
    fixed.SetUpdateRotation(false);
    Steps(*engine, 1);
    ASSERT_TRUE(turning.SetDestination({6, 0, -6}));
    ASSERT_TRUE(fixed.SetDestination({6, 0, -4}));
    Steps(*engine, 60);
    // Walking toward +x: forward turns onto +x.
    EXPECT_GT(turning.transform().forward().x, 0.99f);
    EXPECT_EQ(fixed.transform().rotation(), Quat(1, 0, 0, 0));
    // Shows that the fixed agent did walk, at least 2 m, so its unchanged rotation is not just
    // that of an agent standing still.
    EXPECT_GT(fixed.transform().position().x, -4.0f);
}

TEST_F(NavTest, TwoAgentsSentThroughOneGapDoNotOverlap) {
    BuildLevel(*engine);
    // The room's doorway leaves 1.3 m to walk through; the two, side by side and 0.8 m wide
    // each, have to pass it one after the other.
    NavMeshAgent& a = MakeAgent(*engine, "A", {-7.6f, 0, 2});
    NavMeshAgent& b = MakeAgent(*engine, "B", {-6.4f, 0, 2});
    for (NavMeshAgent* x : {&a, &b}) x->SetRadius(0.4f);
    Steps(*engine, 1);
    ASSERT_TRUE(a.SetDestination({-7.6f, 0, 8}));
    ASSERT_TRUE(b.SetDestination({-6.4f, 0, 8}));
    float closest = 100;
    // Runs all 400 frames instead of stopping on arrival, so an overlap while the two settle at
    // their targets counts too.
    for (int i = 0; i < 400; ++i) {
        Steps(*engine, 1);
        closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
    }
    // Two radii of 0.4 make 0.8 m between centres; a tenth of that is tolerated, so the limit is
    // 0.72.
    EXPECT_GE(closest, 2 * 0.4f * 0.9f);
    EXPECT_LT(Flat(a.transform().position(), {-7.6f, 0, 8}), 0.3f);
    EXPECT_LT(Flat(b.transform().position(), {-6.4f, 0, 8}), 0.3f);
}

TEST_F(NavTest, AKinematicAgentPushesABallButNeverThroughAWall) {
    BuildLevel(*engine);
    // A ball rests against the wall's south face; the agent walks right at it.
    GameObject& ball = engine->scene().CreateObject("Ball");
    ball.transform().SetPosition({-2, 0.5f, -0.8f});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    ball.AddComponent<Rigidbody>();
    NavMeshAgent& agent = MakeAgent(*engine, "Pusher", {-2, 0, -5}, true);
    Steps(*engine, 1);
    // The point is only 0.05 m from the wall's face, closer than a walker's radius, yet the
    // request must be accepted.
    ASSERT_TRUE(agent.SetDestination({-2, 0, -0.3f}));
    float northmost = -10;
    for (int i = 0; i < 300; ++i) {
        Steps(*engine, 1);
        // Keeps the furthest point of the whole run, so a ball that went into the wall and sprang
        // back would still be noticed.
        northmost = std::max(northmost, ball.transform().position().z);
    }
    // The ball's surface never passes the wall's face at z = -0.25.
    EXPECT_LT(northmost + 0.5f, -0.25f + 0.1f);
    EXPECT_LT(agent.transform().position().z, -0.25f);
}

TEST_F(NavTest, TheAgentsMoveTheBodyThroughItsMovePositionDuringThePhysicsStep) {
    BuildLevel(*engine);
    NavMeshAgent& agent = MakeAgent(*engine, "Walker", {-6, 0, -6}, true);
    Steps(*engine, 1);
    ASSERT_TRUE(agent.SetDestination({6, 0, -6}));
    Steps(*engine, 20);
    auto* body = agent.GetComponent<Rigidbody>();
    EXPECT_GT(body->position().x, -5.5f);
    EXPECT_EQ(body->position(), agent.transform().position());
}

// Builds its own engine on each call, so two runs share no state. Agents with even numbers get a
// body, the others do not, which puts both ways of moving into the comparison.
std::vector<Vec3> RunPack(int steps) {
    auto e = MakeNavEngine();
    BuildLevel(*e);
    BuildGate(*e);
    std::vector<NavMeshAgent*> pack;
    for (int i = 0; i < 6; ++i)
        pack.push_back(&MakeAgent(*e, "Agent" + std::to_string(i),
                                  {-8.0f + 2.5f * i, 0, -7.0f + (i % 2)}, i % 2 == 0));
    Steps(*e, 1);
    NavMeshPath path;
    for (int i = 0; i < steps; ++i) {
        // New paths are requested every 30 frames, eight times in 240; an agent whose request
        // fails keeps the path it had.
        if (i % 30 == 0)
            for (std::size_t k = 0; k < pack.size(); ++k) {
                const Vec3 target{4.0f - k, 0, 6.0f};
                if (pack[k]->CalculatePath(target, path)) pack[k]->SetPath(path);
            }
        Steps(*e, 1);
    }
    std::vector<Vec3> out;
    for (auto* a : pack) out.push_back(a->transform().position());
    return out;
}

TEST(NavDeterminism, TheSameAgentsAndTargetsGiveTheSamePositions) {
    const auto first = RunPack(240);
    const auto second = RunPack(240);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, with no tolerance: the smallest difference in rounding or in the order
        // of updates would show.
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
        // The agents start at z = -7 or -6; without this bound, two runs in which nobody moved
        // would also match.
        EXPECT_GT(first[i].z, -3.0f) << "agent " << i << " did not get going";
    }
}

}  // namespace
}  // namespace tether::test
