// The strike's shards: how many, where they start, that they stay above the ground, that
// they vanish after their life, and that a bigger blast throws a bigger burst.
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/mechanisms/Shard.h"
#include "game/gameplay/mechanisms/ShardBurst.h"
#include "game/gameplay/mechanisms/ShardPool.h"
#include "tests/game/mechanisms/RegistryAccess.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace tether::game {
namespace {

using test::CallOp;
using test::FieldOf;

/// A radius that only the test sets.
class FixedRadius : public Component, public IRadiusAccessor {
public:
    float Radius() const override { return value; }
    void SetRadius(float r) override { value = r; }
    float value = 0.0f;
};

// Throws its bursts from the next fixed step.
class BurstsInFixedStep : public Component {
public:
    std::vector<ShardBurst*> bursts;

protected:
    void FixedUpdate() override {
        for (ShardBurst* b : bursts) b->PlayHere();
        bursts.clear();
    }
};

// MakeBurst supplies one configured burst on an object that draws nothing itself, so its shards
// fall back to the burst's own _color until a test adds a renderer. Each test changes the fields
// it cares about through the registry names, fires the burst, and reads the result from LiveShards
// or from the scene.
class ShardBurstTest : public test::EngineFixture {
protected:
    ShardBurst& MakeBurst() {
        GameObject& go = Create("Wall");
        go.transform().SetPosition({2, 1, 3});
        auto& burst = go.AddComponent<ShardBurst>();
        // These values are the baseline that the later numbers rest on: 8 shards at scale 1, and a
        // colour different from the other colours used in these tests, so an expected colour tells
        // which source was picked.
        FieldOf<int>(burst, "_shardCount") = 8;
        FieldOf<float>(burst, "_lifetime") = 0.5f;
        FieldOf<Color>(burst, "_color") = Color{0.2f, 0.4f, 0.6f, 1};
        return burst;
    }
    // Asks the scene rather than the burst, so a shard that the burst no longer lists but that
    // still exists is counted too.
    int ShardsInScene() { return static_cast<int>(scene().FindObjectsOfType<Shard>().size()); }
};

TEST_F(ShardBurstTest, ABurstFliesOutStaysAboveGroundAndIsGone) {
    ShardBurst& burst = MakeBurst();
    Step(1);
    CallOp(burst, "PlayHere");
    auto shards = burst.LiveShards();
    ASSERT_EQ(shards.size(), 8u);
    for (GameObject* s : shards) {
        // No Step has run since PlayHere, so the shards must still sit exactly on the wall
        // object's position.
        EXPECT_EQ(s->transform().position(), Vec3(2, 1, 3));
        EXPECT_EQ(s->transform().parent(), nullptr) << "shards outlive what broke";
        auto* mesh = s->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    }
    Step(20);
    // LiveShards is asked again instead of reusing the list from before the steps: those are raw
    // pointers, and a shard whose life ended in the meantime would leave one dangling.
    for (GameObject* s : burst.LiveShards()) {
        EXPECT_GT(glm::length(s->transform().position() - Vec3(2, 1, 3)), 0.2f);
        EXPECT_GE(s->transform().position().y, 0.0f);
    }
    Step(30);  // longer than the longest life
    EXPECT_EQ(ShardsInScene(), 0);
    EXPECT_TRUE(burst.LiveShards().empty());
}

TEST_F(ShardBurstTest, ShardsOutliveWhatBrokeButGoWithTheLevel) {
    GameObject& level = Create("Level");
    ShardBurst& burst = MakeBurst();
    burst.transform().SetParent(&level.transform());
    Step(1);
    CallOp(burst, "PlayHere");
    const auto shards = burst.LiveShards();
    ASSERT_FALSE(shards.empty());
    for (GameObject* s : shards) EXPECT_EQ(s->transform().parent(), &level.transform());
    scene().Destroy(burst.gameObject());
    Step(1);
    EXPECT_EQ(ShardsInScene(), static_cast<int>(shards.size())) << "the wall went, not its shards";
    scene().Destroy(level);
    Step(1);
    EXPECT_EQ(ShardsInScene(), 0) << "the level went and its shards with it";
}

// In a level, shards come from the level's pool: warmed a few a frame before anything
// breaks, taken by a burst without making objects, back in the pool when their life is over,
// and gone with the level. A reused shard flies exactly as a new one from the same burst.
TEST_F(ShardBurstTest, ALevelsShardsAreSparesTakenAndGivenBackAndFlyAsNewOnes) {
    GameObject& level = Create("Level");
    ShardBurst& pooled = MakeBurst();
    pooled.transform().SetParent(&level.transform());
    ShardBurst& loose = MakeBurst();  // at the root: new shards every time
    Step(1);
    ShardPool* pool = level.GetComponent<ShardPool>();
    ASSERT_NE(pool, nullptr) << "the burst's level holds a pool from its start";
    EXPECT_LE(pool->Spares(), ShardPool::kWarmedPerFrame);
    Step(5);
    EXPECT_EQ(pool->Spares(), 8) << "a burst's worth, made ahead";

    // Through a first life and back, then a second burst beside a new one from the same place.
    pooled.PlayHere();
    Step(40);
    ASSERT_TRUE(pooled.LiveShards().empty());
    EXPECT_EQ(pool->Spares(), 8);
    // Both from a fixed step, as a strike's burst comes: before the frame's updates.
    const std::size_t objects = scene().ObjectCount();
    auto& trigger = Create("Trigger").AddComponent<BurstsInFixedStep>();
    trigger.bursts = {&pooled, &loose};
    Step(1);
    ASSERT_TRUE(trigger.bursts.empty()) << "the bursts were thrown";
    EXPECT_EQ(scene().ObjectCount(), objects + 1 + 8) << "only the loose burst made objects";
    EXPECT_EQ(pool->Spares(), 0);
    for (int frame = 0; frame < 40; ++frame) {
        const auto reused = pooled.LiveShards(), fresh = loose.LiveShards();
        ASSERT_EQ(reused.size(), fresh.size()) << "frame " << frame;
        for (std::size_t i = 0; i < reused.size(); ++i) {
            EXPECT_EQ(reused[i]->transform().position(), fresh[i]->transform().position());
            EXPECT_EQ(reused[i]->transform().localScale(), fresh[i]->transform().localScale());
            EXPECT_EQ(reused[i]->transform().rotation(), fresh[i]->transform().rotation());
            EXPECT_EQ(reused[i]->GetComponent<MeshRenderer>()->color(),
                      fresh[i]->GetComponent<MeshRenderer>()->color());
        }
        Step(1);
    }
    EXPECT_EQ(pool->Spares(), 8);
    EXPECT_EQ(ShardsInScene(), 0) << "spares are not shown";

    pooled.PlayHere();
    scene().Destroy(level);
    Step(1);
    EXPECT_TRUE(scene().FindObjectsOfType<Shard>(true).empty())
        << "the level took its spares and its shards in flight";
}

// A strike that breaks many things at once: the level's shards fly at most so many a frame,
// each burst whole and in the order thrown, the held ones on the next frames; a held burst
// flies even when what threw it is gone by then, and one thrown alone is never held.
TEST_F(ShardBurstTest, ABigBreaksShardsFlyOverTheNextFramesInTurn) {
    GameObject& level = Create("Level");
    std::vector<ShardBurst*> bursts;
    for (int i = 0; i < 7; ++i) {
        ShardBurst& b = MakeBurst();
        FieldOf<int>(b, "_shardCount") = 4;
        b.transform().SetParent(&level.transform());
        bursts.push_back(&b);
    }
    ShardBurst& big = MakeBurst();
    FieldOf<int>(big, "_shardCount") = 20;  // more than a frame's share on its own
    big.transform().SetParent(&level.transform());
    Step(10);
    ShardPool* pool = level.GetComponent<ShardPool>();
    ASSERT_NE(pool, nullptr);
    static_assert(ShardPool::kMostLaunchedPerFrame == 12, "the counts below are for 12");

    auto& trigger = Create("Trigger").AddComponent<BurstsInFixedStep>();
    trigger.bursts = bursts;
    Ref<ShardBurst> last(bursts.back());
    const Vec3 lastPlace = bursts.back()->transform().position();
    Step(1);
    auto flying = [&] {
        std::vector<int> n;
        for (ShardBurst* b : bursts) n.push_back(static_cast<int>(b->LiveShards().size()));
        return n;
    };
    EXPECT_EQ(flying(), (std::vector<int>{4, 4, 4, 0, 0, 0, 0}));
    EXPECT_EQ(ShardsInScene(), 12);
    EXPECT_EQ(pool->Waiting(), 4);
    scene().Destroy(bursts.back()->gameObject());  // gone before its shards fly
    bursts.pop_back();
    Step(1);
    EXPECT_EQ(flying(), (std::vector<int>{4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(ShardsInScene(), 24);
    EXPECT_EQ(pool->Waiting(), 1);
    Step(1);
    EXPECT_EQ(pool->Waiting(), 0);
    EXPECT_EQ(ShardsInScene(), 28) << "the gone burst's shards flew all the same";
    EXPECT_FALSE(last);
    int atLastPlace = 0;
    for (Shard* s : scene().FindObjectsOfType<Shard>())
        atLastPlace += s->Age() == 0.0f && s->transform().position() == lastPlace;
    EXPECT_EQ(atLastPlace, 4) << "from where it broke, on the frame they flew";

    Step(40);
    big.PlayHere();
    EXPECT_EQ(big.LiveShards().size(), 20u) << "a frame's first burst flies whole";
    EXPECT_EQ(pool->Waiting(), 0);
}

TEST_F(ShardBurstTest, ABiggerBlastThrowsMoreAndFaster) {
    ShardBurst& burst = MakeBurst();
    Step(1);
    // Reads whatever is live when it is called, so the first burst's mean has to be stored before
    // the second burst is fired. With no shards the result is 0/0, a NaN, and the closing
    // EXPECT_GT fails instead of passing by accident.
    auto meanSpeed = [&] {
        float sum = 0.0f;
        auto shards = burst.LiveShards();
        for (GameObject* s : shards) sum += glm::length(s->GetComponent<Shard>()->velocity());
        return sum / static_cast<float>(shards.size());
    };
    burst.PlayWithRadius({0, 1, 0}, 2.0f);
    const std::size_t normalCount = burst.LiveShards().size();
    const float normalSpeed = meanSpeed();
    // Three times the normal radius of 2, which is just where the scale reaches its cap of 3. The
    // shard count then grows with the square root of the scale, while the mean speed has to more
    // than double.
    burst.PlayWithRadius({0, 1, 0}, 6.0f);
    EXPECT_GT(burst.LiveShards().size(), normalCount);
    EXPECT_GT(meanSpeed(), 2.0f * normalSpeed);
}

TEST_F(ShardBurstTest, ARadiusSourceSizesTheBurst) {
    ShardBurst& burst = MakeBurst();
    auto& blast = Create("Ball").AddComponent<FixedRadius>();
    blast.SetRadius(8.0f);  // four times the reference radius
    // Play is given only a position, so the size can come from nowhere but this source. The radius
    // 8 over the reference 2 gives 4, capped to 3; 8 times the root of 3 is 13.86, which rounds to
    // the 14 expected below.
    FieldOf<IRef<IRadiusAccessor>>(burst, "_radiusSource") = IRef<IRadiusAccessor>(&blast);
    Step(1);
    CallOp(burst, "Play", Vec3(0, 1, 0));
    EXPECT_EQ(burst.LiveShards().size(), 14u)
        << "8 shards times the square root of the capped scale 3";
}

TEST_F(ShardBurstTest, ABreakingPieceShedsShardsOfItsOwnColourDarker) {
    ShardBurst& burst = MakeBurst();
    GameObject& body = Create("Body", &burst.gameObject());
    // The renderer sits on a child, so the burst has to look below its own object. Each channel is
    // expected at 0.8 of this colour: 1.0 becomes 0.8, 0.5 becomes 0.4 and 0.25 becomes 0.2.
    body.AddComponent<MeshRenderer>().SetColor(Color{1.0f, 0.5f, 0.25f, 1});
    Step(1);
    burst.PlayHere();
    ASSERT_FALSE(burst.LiveShards().empty());
    const Color c = burst.LiveShards()[0]->GetComponent<MeshRenderer>()->color();
    EXPECT_FLOAT_EQ(c.r, 0.8f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);

    // With matching off the Body's renderer is still there but must be ignored, and the new shards
    // get the plain _color without darkening.
    FieldOf<bool>(burst, "_matchRenderer") = false;
    burst.PlayHere();
    EXPECT_EQ(burst.LiveShards()[0]->GetComponent<MeshRenderer>()->color(),
              (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(ShardBurstTest, AStrikesShardsTakeTheStruckObjectsColour) {
    // The ball's burst is sand-coloured by itself; what it hits decides the shards' colour:
    // the mesh on the struck collider's object, one drawn by a child of it, or, for a collider
    // under the object that draws, that object's mesh. Nothing drawn keeps the burst's own.
    const Color slate{0.48f, 0.55f, 0.65f, 1}, ochre{0.96f, 0.64f, 0.35f, 1};
    ShardBurst& burst = MakeBurst();
    GameObject& wall = Create("Wall");
    wall.AddComponent<BoxCollider>();
    Create("Body", &wall).AddComponent<MeshRenderer>().SetColor(slate);
    GameObject& crate = Create("Crate");
    crate.AddComponent<MeshRenderer>().SetColor(ochre);
    GameObject& crateSide = Create("Side", &crate);
    crateSide.AddComponent<BoxCollider>();
    GameObject& bare = Create("Bare");
    bare.AddComponent<BoxCollider>();
    Step(1);
    struct Case {
        GameObject* struck;
        Color expected;
    };
    for (const Case& c : {Case{&wall, slate}, Case{&crateSide, ochre},
                          Case{&bare, Color{0.2f, 0.4f, 0.6f, 1}}}) {
        // Only the point and the collider are filled in, as those are what the checks depend on:
        // the point places the shards and the collider leads to the colour.
        RaycastHit hit;
        hit.point = {1, 0.5f, 4};
        hit.collider = Ref<Collider>(c.struck->GetComponent<Collider>());
        CallOp(burst, "PlayAtHit", hit);
        auto shards = burst.LiveShards();
        ASSERT_FALSE(shards.empty()) << c.struck->name();
        // No Step runs between the cases, yet every live shard is held to this case's colour. The
        // loop therefore relies on LiveShards returning the newest burst's shards and none from
        // the case before.
        for (GameObject* shard : shards) {
            EXPECT_EQ(shard->transform().position(), Vec3(1, 0.5f, 4));
            EXPECT_EQ(shard->GetComponent<MeshRenderer>()->color(), c.expected) << c.struck->name();
        }
    }
}

TEST_F(ShardBurstTest, ShardsLeaveTheGamesRandomSequenceAlone) {
    ShardBurst& burst = MakeBurst();
    Step(1);
    // This must be a copy, not a reference: it keeps the generator's state from before the burst.
    // Both then draw one number, and the two agree only if the burst took nothing from the
    // engine's generator.
    Random before = engine().random();
    burst.PlayWithRadius({1, 0, 1}, 4.0f);
    EXPECT_EQ(engine().random().NextU32(), before.NextU32());
}

TEST_F(ShardBurstTest, NoShardsOrNoLifeMeansNoBurst) {
    ShardBurst& burst = MakeBurst();
    Step(1);
    FieldOf<int>(burst, "_shardCount") = 0;
    burst.PlayHere();
    // The count is put back before the lifetime is zeroed, so each PlayHere has exactly one reason
    // to do nothing. One check at the end covers both calls, as no Step runs in which shards could
    // expire unseen.
    FieldOf<int>(burst, "_shardCount") = 8;
    FieldOf<float>(burst, "_lifetime") = 0.0f;
    burst.PlayHere();
    EXPECT_EQ(ShardsInScene(), 0);
}

}  // namespace
}  // namespace tether::game
