// The destruction dispatcher (at once and in a blast's wave), immediate and delayed
// destruction, and destructible walls.
#include "engine/core/Transform.h"
#include "game/gameplay/mechanisms/DestroyObject.h"
#include "game/gameplay/mechanisms/DestroyWithDelay.h"
#include "game/gameplay/mechanisms/DestructibleWallMarker.h"
#include "game/gameplay/mechanisms/DestructiblesContainer.h"
#include "game/gameplay/mechanisms/MarkForDestroyComponent.h"
#include "tests/game/mechanisms/RegistryAccess.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tether::game {
namespace {

using test::CallOp;
using test::FieldOf;

// Drives the destruction components through a dispatcher and watches what is marked, what goes and
// when, with frames of 0.1 s. One fixture funnels the mark events of delayed objects into a
// counter and a list of (object, initiator) pairs, while Ref handles tell whether a target still
// exists. The other builds a parent with marked pieces and logs its container's events together
// with the number of pieces destroyed so far. Objects are built first, then one step runs before
// the first hit, so that components are up and running when it comes. Destruction is deferred, so
// its result is read after a further step.
constexpr float kDt = 0.1f;

// Collects marks from the delayed objects a test makes through AddDelayed. The listeners capture
// the fixture itself, so marks and markPairs add up over every object in the test and must be
// cleared by hand when a test runs several rounds.
class DestructionTest : public test::EngineFixture {
protected:
    // The scene goes before the members its listeners write to.
    void TearDown() override { _engine.reset(); }
    void SetUp() override { dispatcher = &Create("Blast").AddComponent<MarkForDestroyComponent>(); }
    /// A delayed destruction on `go` of `target` (`go` itself by default).
    DestroyWithDelay& AddDelayed(GameObject& go, float delay, GameObject* target = nullptr) {
        // Private settings are reached by their field names, so the strings here have to change
        // together with the component's fields.
        auto& d = go.AddComponent<DestroyWithDelay>();
        FieldOf<float>(d, "_delay") = delay;
        FieldOf<Ref<GameObject>>(d, "_toDestroy") = Ref<GameObject>(target ? target : &go);
        // Both mark events are recorded separately: the plain one as a count, the other with its
        // arguments. A mark that raised one event but not the other would show as marks and
        // markPairs disagreeing.
        FieldOf<WiredEvent<>>(d, "_onMark").AddListener([this] { ++marks; });
        FieldOf<DoubleGoEvent>(d, "_onMarkWithInitiator")
            .AddListener([this](GameObject* self, GameObject* initiator) {
                markPairs.emplace_back(self, initiator);
            });
        return d;
    }
    DestroyObject& AddImmediate(GameObject& go, GameObject& target) {
        auto& d = go.AddComponent<DestroyObject>();
        FieldOf<Ref<GameObject>>(d, "_toDestroy") = Ref<GameObject>(&target);
        return d;
    }

    MarkForDestroyComponent* dispatcher = nullptr;
    int marks = 0;
    std::vector<std::pair<GameObject*, GameObject*>> markPairs;
};

TEST_F(DestructionTest, TwoHitsWithinTheDelayMarkOnceAndDestroyOnce) {
    GameObject& crate = Create("Crate");
    AddDelayed(crate, 0.5f);
    Ref<GameObject> crateRef(&crate);
    GameObject& first = Create("Ball");
    GameObject& second = Create("OtherBall");
    Step(1, kDt);

    // The first hit starts the 0.5 s delay, here through the by-name call; the second hit below
    // uses the direct call, so both routes are exercised.
    CallOp(*dispatcher, "DestroyHitObject", &crate, &first);
    Step(2, kDt);
    dispatcher->DestroyHitObject(&crate, &second);
    EXPECT_EQ(marks, 1);
    ASSERT_EQ(markPairs.size(), 1u);
    EXPECT_EQ(markPairs[0], std::make_pair(&crate, &first)) << "the first initiator is kept";
    EXPECT_TRUE(crate.GetComponent<DestroyWithDelay>()->IsMarked());

    // Four steps after the first hit make 0.4 s, short of 0.5 s; the two that follow make 0.6 s.
    // If the second hit restarted the delay, only 0.4 s would have run by then and the crate would
    // still stand.
    Step(2, kDt);
    EXPECT_TRUE(crateRef) << "still standing before its delay has passed";
    Step(2, kDt);
    EXPECT_FALSE(crateRef);
    EXPECT_EQ(marks, 1);
}

TEST_F(DestructionTest, DelayFollowsTheTimeScale) {
    GameObject& crate = Create("Crate");
    AddDelayed(crate, 0.5f);
    Ref<GameObject> crateRef(&crate);
    Step(1, kDt);
    // Each 0.1 s step now counts for 0.05 s. Eight steps are 0.8 s unscaled, so a delay that
    // ignored the scale would already have removed the crate; twelve steps give 0.6 s of game
    // time, past the 0.5 s delay.
    engine().time().timeScale = 0.5f;
    dispatcher->DestroyHitObject(&crate, nullptr);
    Step(8, kDt);  // 0.4 s of game time
    EXPECT_TRUE(crateRef);
    Step(4, kDt);
    EXPECT_FALSE(crateRef);
}

TEST_F(DestructionTest, BothComponentsActInTheSameCall) {
    GameObject& wall = Create("Wall");
    AddImmediate(wall, wall);
    // The 5 s delay is far longer than the test runs, so the wall's end after one step can come
    // from the immediate component alone, and the recorded mark from the delayed one alone.
    AddDelayed(wall, 5.0f);
    Ref<GameObject> wallRef(&wall);
    GameObject& ball = Create("Ball");
    Step(1, kDt);

    dispatcher->DestroyHitObject(&wall, &ball);
    EXPECT_TRUE(wallRef) << "destruction waits for the end of the frame";
    EXPECT_EQ(marks, 1);
    ASSERT_EQ(markPairs.size(), 1u);
    EXPECT_EQ(markPairs[0], std::make_pair(&wall, &ball));
    Step(1, kDt);
    EXPECT_FALSE(wallRef);
}

TEST_F(DestructionTest, OnlyTheHitObjectsOwnComponentsAreLookedAt) {
    GameObject& parent = Create("Parent");
    GameObject& hit = Create("Hit", &parent);
    GameObject& child = Create("Child", &hit);
    // Parent and child are set to go quickly, at once and after 0 s, so a dispatcher that searched
    // up or down from the hit object would destroy one of them within the three steps below.
    AddImmediate(parent, parent);
    AddDelayed(child, 0.0f);
    Ref<GameObject> parentRef(&parent), hitRef(&hit), childRef(&child);
    Step(1, kDt);

    dispatcher->DestroyHitObject(&hit, nullptr);
    // A null hit object is ignored, and the initiator is not taken in its place.
    dispatcher->DestroyHitObject(nullptr, &hit);
    Step(3, kDt);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(hitRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(marks, 0);
}

TEST_F(DestructionTest, DestroyObjectDestroysItsTargetNotItself) {
    GameObject& lever = Create("Switch");
    GameObject& door = Create("Door");
    auto& d = AddImmediate(lever, door);
    Ref<GameObject> leverRef(&lever), doorRef(&door);
    Step(1, kDt);
    CallOp(d, "Destroy");
    Step(1, kDt);
    EXPECT_TRUE(leverRef);
    EXPECT_FALSE(doorRef);
    d.Destroy();  // the target is gone: nothing to do
    Step(1, kDt);
    EXPECT_TRUE(leverRef);
}

TEST_F(DestructionTest, DelayedDestructionDestroysItsTargetNotItself) {
    GameObject& crate = Create("Crate");
    GameObject& lid = Create("Lid");
    // The component sits on the crate but points at the lid. The five steps after the hit make 0.5
    // s, well past the 0.2 s delay.
    AddDelayed(crate, 0.2f, &lid);
    Ref<GameObject> crateRef(&crate), lidRef(&lid);
    Step(1, kDt);
    dispatcher->DestroyHitObject(&crate, nullptr);
    Step(5, kDt);
    EXPECT_TRUE(crateRef);
    EXPECT_FALSE(lidRef);
}

TEST_F(DestructionTest, AWaveMarksEachHitOnceRingByRingAndAWallTornDownMarksNoMore) {
    // With 1 m rings and a cap of 2 frames, a piece waits for its whole number of rings: Near at
    // 0.5 m waits 0, Mid at 1.5 m and Edge at exactly 1 m wait 1, and Far at 7 m is held to 2
    // instead of 7.
    FieldOf<float>(*dispatcher, "_waveRing") = 1.0f;
    FieldOf<int>(*dispatcher, "_waveMaxDelay") = 2;
    for (bool tornDown : {false, true}) {
        marks = 0;
        markPairs.clear();
        GameObject& wall = Create(tornDown ? "TornWall" : "Wall");
        struct Piece {
            const char* name;
            Vec3 at;
        };
        // In the blast's list order; "Far" lies past the last ring.
        const Piece layout[] = {{"Mid", {1.5f, 0, 0}}, {"Far", {0, 0, 7}}, {"Near", {0, 0.5f, 0}},
                                {"Edge", {0, -1, 0}}};
        std::vector<GameObject*> pieces;
        for (const Piece& p : layout) {
            GameObject& piece = Create(p.name, &wall);
            piece.transform().SetPosition(p.at);
            // The 100 s delay keeps marked pieces standing, so the test sees the marks alone and
            // no piece vanishes because of its own mark.
            AddDelayed(piece, 100.0f);
            pieces.push_back(&piece);
        }
        GameObject& ball = Create("Ball");
        Step(1, kDt);
        // The epicentre has to be set before the hits, because each piece's ring is measured from
        // it.
        CallOp(*dispatcher, "SetEpicenter", Vec3(0.0f));
        for (GameObject* piece : pieces) CallOp(*dispatcher, "DestroyHitObject", piece, &ball);
        ASSERT_EQ(markPairs.size(), 1u) << "only the first ring at once";
        EXPECT_EQ(markPairs[0], std::make_pair(pieces[2], &ball));
        if (tornDown) {
            scene().Destroy(wall);  // a retry mid-wave: the level goes with its wall
            // Three steps cover the frames in which rings 1 and 2 were due. The waiting count must
            // also fall to 0: entries for pieces that are gone are dropped, not kept.
            Step(3, kDt);
            EXPECT_EQ(marks, 1) << "a wall torn down marks nothing more";
            EXPECT_EQ(dispatcher->WaitingCount(), 0u);
            continue;
        }
        Step(1, kDt);
        ASSERT_EQ(markPairs.size(), 3u);
        EXPECT_EQ(markPairs[1].first, pieces[0]) << "a ring keeps the list order";
        EXPECT_EQ(markPairs[2].first, pieces[3]);
        Step(1, kDt);
        // Far comes on the second frame after the strike, which is the cap at work.
        ASSERT_EQ(markPairs.size(), 4u);
        EXPECT_EQ(markPairs[3].first, pieces[1]);
        Step(3, kDt);
        EXPECT_EQ(marks, 4) << "each piece marked once";
        EXPECT_EQ(dispatcher->WaitingCount(), 0u);
        // Clears the standing wall before the second round, which repeats the same strike but
        // tears the wall down halfway.
        scene().Destroy(wall);
        Step(1, kDt);
    }
}

class WallTest : public test::EngineFixture {
protected:
    // The scene goes before the members its listeners write to.
    void TearDown() override { _engine.reset(); }
    // Adds the markers before the container, but tracking is not settled until the first step, so
    // a test may still add markers or deactivate pieces after this call. The parameter hides the
    // member of the same name, hence this->pieces.
    DestructiblesContainer& MakeWall(int pieces) {
        wall = &Create("Wall");
        for (int i = 0; i < pieces; ++i) {
            GameObject& piece = Create("Piece" + std::to_string(i), wall);
            piece.AddComponent<DestructibleWallMarker>();
            this->pieces.push_back(&piece);
        }
        auto& container = wall->AddComponent<DestructiblesContainer>();
        FieldOf<WiredEvent<>>(container, "_onFirstDestruction").AddListener([this] {
            // The number after @ is how many DestroyPiece calls had begun when the event came, so
            // one string checks both the order and the moment.
            log.push_back("first@" + std::to_string(destroyed));
        });
        FieldOf<WiredEvent<>>(container, "_onContainerCleared").AddListener([this] {
            log.push_back("cleared@" + std::to_string(destroyed));
        });
        return container;
    }
    void DestroyPiece(GameObject& piece) {
        // Counted before the destruction, so that an event raised while the piece goes already
        // includes it: the first piece gives "first@1", not "first@0".
        ++destroyed;
        scene().Destroy(piece);
        Step(1, kDt);
    }

    GameObject* wall = nullptr;
    std::vector<GameObject*> pieces;
    std::vector<std::string> log;
    int destroyed = 0;
};

TEST_F(WallTest, FirstAndLastPieceInAnyOrder) {
    for (std::vector<int> order : {std::vector<int>{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}) {
        // MakeWall appends to pieces, so without this the indices of the second round would point
        // at destroyed pieces of the first.
        pieces.clear();
        log.clear();
        destroyed = 0;
        auto& container = MakeWall(3);
        Step(1, kDt);
        ASSERT_EQ(container.RemainingCount(), 3u);
        for (int i : order) DestroyPiece(*pieces[i]);
        EXPECT_EQ(log, (std::vector<std::string>{"first@1", "cleared@3"}));
        EXPECT_EQ(container.ChildrenDestroyed(), 3);
    }
}

TEST_F(WallTest, ASinglePieceRaisesBothFirstThenCleared) {
    MakeWall(1);
    Step(1, kDt);
    DestroyPiece(*pieces[0]);
    // One destruction raises both events, and their order matters: the first-destruction event
    // precedes the cleared one.
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "cleared@1"}));
}

TEST_F(WallTest, MarkerOnTheContainerItselfCounts) {
    auto& container = MakeWall(1);
    wall->AddComponent<DestructibleWallMarker>();
    Step(1, kDt);
    // The container's own marker was added after the container and still counts: one piece plus
    // the wall itself make 2. Destroying the piece leaves 1, so the cleared event stays silent.
    EXPECT_EQ(container.RemainingCount(), 2u);
    DestroyPiece(*pieces[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1"}));
}

TEST_F(WallTest, InactivePiecesAreNotTracked) {
    auto& container = MakeWall(3);
    pieces[2]->SetActive(false);
    GameObject& group = Create("HiddenGroup", wall);
    group.SetActive(false);
    // Deep is active itself, but its parent is not, so it is left out like the piece switched off
    // directly.
    Create("Deep", &group).AddComponent<DestructibleWallMarker>();
    Step(1, kDt);
    EXPECT_EQ(container.RemainingCount(), 2u);

    pieces[2]->SetActive(true);  // woken later: still not part of the wall
    Step(1, kDt);
    DestroyPiece(*pieces[2]);
    // Destroying the untracked piece raises the test's counter to 1 but no event, which is why the
    // first tracked piece logs "first@2" and the last one "cleared@3".
    EXPECT_TRUE(log.empty());
    DestroyPiece(*pieces[0]);
    DestroyPiece(*pieces[1]);
    EXPECT_EQ(log, (std::vector<std::string>{"first@2", "cleared@3"}));
}

TEST_F(WallTest, NoMarkersMeansNoEvents) {
    auto& container = MakeWall(0);
    GameObject& plain = Create("Plain", wall);
    Step(1, kDt);
    EXPECT_EQ(container.RemainingCount(), 0u);
    DestroyPiece(plain);
    EXPECT_TRUE(log.empty());
}

TEST_F(WallTest, WholeWallDestroyedAtOnceReportsNothing) {
    // The wall goes with its level (a retry, the next level): nothing of it was broken.
    MakeWall(3);
    Step(1, kDt);
    // Takes the parent, container and pieces together after tracking has begun, so the silence is
    // not due to an unstarted container.
    DestroyPiece(*wall);
    EXPECT_TRUE(log.empty());
}

TEST_F(WallTest, ADestroyedContainerStopsListening) {
    auto& container = MakeWall(2);
    Step(1, kDt);
    // Destroys the component, not its object: the wall stays, and once both pieces are gone it is
    // the one object left in the scene.
    scene().Destroy(container);
    Step(1, kDt);
    DestroyPiece(*pieces[0]);
    DestroyPiece(*pieces[1]);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene().ObjectCount(), 1u);
}

}  // namespace
}  // namespace tether::game
