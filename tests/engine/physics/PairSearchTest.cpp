// Pairs that form as things move: a walker, a zone or a ball walking into something else
// meets it as soon as the two can touch, whatever kinds and layers they are, and still does
// after the other was switched between kinematic and dynamic, moved to another layer, made a
// trigger or a solid, switched off and on, or after the layer matrix changed. Queries find
// every kind of object, moving or at rest.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <array>
#include <functional>

namespace tether::test {
namespace {

enum class Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, Sleeping };

const char* NameOf(Kind k) {
    switch (k) {
        case Kind::Static: return "static box";
        case Kind::StaticTrigger: return "static trigger";
        case Kind::Kinematic: return "kinematic ball";
        case Kind::KinematicTrigger: return "kinematic body's trigger";
        case Kind::Dynamic: return "dynamic ball";
        case Kind::Sleeping: return "sleeping ball";
    }
    return "";
}

constexpr int kWalkerLayer = 8;
constexpr int kOtherLayer = 9;
constexpr int kApartLayer = 10;  // meets neither of the two above
constexpr int kNowhere = 12;     // meets no layer

class PairSearchTest : public PhysicsFixture {
protected:
    PairSearchTest() {
        engine().project().SetLayersCollide(kApartLayer, kWalkerLayer, false);
        engine().project().SetLayersCollide(kApartLayer, kOtherLayer, false);
        for (int l = 0; l < 32; ++l) engine().project().SetLayersCollide(kNowhere, l, false);
    }

    void Clear() {
        const std::vector<GameObject*> roots = scene().roots();
        for (GameObject* o : roots) scene().Destroy(*o);
        FixedSteps();
    }

    /// One object of `kind`, 1 m across, without gravity. A kinematic body's trigger is a
    /// child named `name` of a body that meets nothing; the body is returned.
    GameObject& Make(Kind kind, const std::string& name, const Vec3& at, int layer) {
        GameObject* o = nullptr;
        if (kind == Kind::KinematicTrigger) {
            o = &Create(name + " carrier");
            o->transform().SetPosition(at);
            o->AddComponent<Rigidbody>().SetIsKinematic(true);
            o->SetLayer(kNowhere);
            GameObject& zone = Create(name, o);
            zone.AddComponent<SphereCollider>().SetIsTrigger(true);
            zone.SetLayer(layer);
            return *o;
        }
        switch (kind) {
            case Kind::Static:
            case Kind::StaticTrigger:
                o = &StaticBox(name, at, {1, 1, 1});
                o->GetComponent<BoxCollider>()->SetIsTrigger(kind == Kind::StaticTrigger);
                break;
            default:
                o = &Ball(name, at);
                o->GetComponent<Rigidbody>()->SetIsKinematic(kind == Kind::Kinematic);
                o->GetComponent<Rigidbody>()->SetUseGravity(false);
        }
        o->SetLayer(layer);
        return *o;
    }

    /// Moves `o` 0.1 m a step along x to `x`, as its kind is moved in play (a body by its
    /// moves, static geometry by its transform): the most pairs the world held on the way (a
    /// ball pushed away may leave the pair behind).
    std::size_t Walk(GameObject& o, float x) {
        Rigidbody* body = o.GetComponent<Rigidbody>();
        std::size_t most = 0;
        for (int i = 0; i < 200; ++i) {
            Vec3 p = o.transform().position();
            if (std::abs(p.x - x) < 1e-4f) break;
            p.x += std::clamp(x - p.x, -0.1f, 0.1f);
            if (body)
                body->MovePosition(p);
            else
                o.transform().SetPosition(p);
            FixedSteps();
            most = std::max(most, world->BoundsPairCount());
        }
        return most;
    }

    /// A target at the origin (a sleeping one let fall asleep there) and a walker 4 m off.
    GameObject& Target(Kind kind, int layer) {
        GameObject& t = Make(kind, "Target", {0, 0, 0}, layer);
        if (kind == Kind::Sleeping) {
            for (int i = 0; i < 300 && !t.GetComponent<Rigidbody>()->IsSleeping(); ++i)
                FixedSteps();
            EXPECT_TRUE(t.GetComponent<Rigidbody>()->IsSleeping());
        }
        FixedSteps(3);  // at rest in the world
        return t;
    }
};

// Whether two objects that end up overlapping are paired depends only on their kinds and
// layers: something the simulation moves, or a trigger, meets everything on a layer it
// collides with; solids it does not move (static, kinematic) never meet each other, nor two
// static objects. It holds whichever of the two walks.
TEST_F(PairSearchTest, AWalkerMeetsWhatItCanTouchAndNothingElse) {
    const std::array kinds = {Kind::Static,  Kind::StaticTrigger, Kind::Kinematic,
                              Kind::KinematicTrigger, Kind::Dynamic, Kind::Sleeping};
    auto canPair = [](Kind a, Kind b) {
        auto isStatic = [](Kind k) { return k == Kind::Static || k == Kind::StaticTrigger; };
        auto active = [](Kind k) {
            return k == Kind::StaticTrigger || k == Kind::KinematicTrigger ||
                   k == Kind::Dynamic || k == Kind::Sleeping;
        };
        return !(isStatic(a) && isStatic(b)) && (active(a) || active(b));
    };
    for (Kind walker : kinds) {
        if (walker == Kind::Sleeping) continue;  // it would wake as it walks
        for (Kind target : kinds)
            for (int layer : {kOtherLayer, kApartLayer}) {
                SCOPED_TRACE(testing::Message() << "a " << NameOf(walker) << " walks into a "
                                                << NameOf(target) << " on layer " << layer);
                Clear();
                Target(target, layer);
                GameObject& w = Make(walker, "Walker", {-4, 0, 0}, kWalkerLayer);
                FixedSteps(3);
                ASSERT_EQ(world->BoundsPairCount(), 0u);
                const bool pairs = layer == kOtherLayer && canPair(walker, target);
                EXPECT_EQ(Walk(w, -0.2f), pairs ? 1u : 0u);
            }
    }
}

// A zone that meets only one layer (an enemy's hit zone, which reacts to the player alone)
// enters the player on the very step the two first overlap, and never pairs with the bodies
// of other layers it passes through.
TEST_F(PairSearchTest, AZoneOnANarrowLayerEntersThePlayerTheStepTheyOverlap) {
    constexpr int kZoneLayer = 11;
    for (int l = 0; l < 32; ++l) engine().project().SetLayersCollide(kZoneLayer, l, false);
    engine().project().SetLayersCollide(kZoneLayer, kOtherLayer, true);
    GameObject& player = Target(Kind::Dynamic, kOtherLayer);
    auto& log = player.AddComponent<ContactRecorder>();
    for (int i = 0; i < 4; ++i)
        Make(Kind::Dynamic, "Crowd" + std::to_string(i), {-2.0f + 0.5f * i, 0, 1.2f}, 0);
    GameObject& zone = Make(Kind::KinematicTrigger, "Zone", {-4, 0, 1.2f}, kZoneLayer);
    auto& zoneLog = zone.transform().GetChild(0)->gameObject().AddComponent<ContactRecorder>();
    FixedSteps(3);
    Walk(zone, 0.0f);  // through the crowd
    EXPECT_TRUE(zoneLog.log.empty()) << zoneLog.log.front();
    // Then toward the player, 0.1 m a step: the two unit spheres overlap once under 1 m apart.
    Rigidbody& zoneBody = *zone.GetComponent<Rigidbody>();
    int step = 0;
    while (log.log.empty() && step < 30) {
        zoneBody.MovePosition(zone.transform().position() - Vec3(0, 0, 0.1f));
        FixedSteps();
        ++step;
    }
    EXPECT_EQ(step, 3) << "1.2 m apart, then 1.1, 1.0 and 0.9";
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Zone"}));
    EXPECT_EQ(zoneLog.log, (std::vector<std::string>{"enter Target"}));
}

// A walker that first walks into the target, then out, and in again after the target (or
// the world) changed, meets it or not as the change says, with no move of the target's own.
TEST_F(PairSearchTest, AChangedTargetIsMetAsItIsNow) {
    struct Case {
        const char* name;
        Kind walker;
        Kind target;
        int targetLayer;
        bool before, after;
        std::function<void(GameObject&)> change;
    } cases[] = {
        {"a kinematic target made dynamic", Kind::Kinematic, Kind::Kinematic, kOtherLayer,
         false, true,
         [](GameObject& t) { t.GetComponent<Rigidbody>()->SetIsKinematic(false); }},
        {"a dynamic target made kinematic", Kind::Kinematic, Kind::Dynamic, kOtherLayer, true,
         false, [](GameObject& t) { t.GetComponent<Rigidbody>()->SetIsKinematic(true); }},
        {"a dynamic target made kinematic, met by a trigger", Kind::KinematicTrigger,
         Kind::Dynamic, kOtherLayer, true, true,
         [](GameObject& t) { t.GetComponent<Rigidbody>()->SetIsKinematic(true); }},
        {"a target moved to a layer the walker meets", Kind::Kinematic, Kind::Sleeping,
         kApartLayer, false, true, [](GameObject& t) { t.SetLayer(kOtherLayer); }},
        {"a target moved to a layer the walker does not meet", Kind::Kinematic, Kind::Sleeping,
         kOtherLayer, true, false, [](GameObject& t) { t.SetLayer(kApartLayer); }},
        {"a box made a trigger", Kind::Kinematic, Kind::Static, kOtherLayer, false, true,
         [](GameObject& t) { t.GetComponent<BoxCollider>()->SetIsTrigger(true); }},
        {"a trigger made a solid box", Kind::Kinematic, Kind::StaticTrigger, kOtherLayer, true,
         false, [](GameObject& t) { t.GetComponent<BoxCollider>()->SetIsTrigger(false); }},
        {"a ball switched off and on", Kind::Kinematic, Kind::Dynamic, kOtherLayer, true, true,
         [this](GameObject& t) {
             t.SetActive(false);
             FixedSteps();
             t.SetActive(true);
         }},
        {"the layers made to meet", Kind::Kinematic, Kind::Dynamic, kApartLayer, false, true,
         [this](GameObject&) {
             engine().project().SetLayersCollide(kApartLayer, kWalkerLayer, true);
         }},
        {"the layers made apart", Kind::Dynamic, Kind::Static, kOtherLayer, true, false,
         [this](GameObject&) {
             engine().project().SetLayersCollide(kOtherLayer, kWalkerLayer, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        engine().project().SetLayersCollide(kApartLayer, kWalkerLayer, false);
        engine().project().SetLayersCollide(kOtherLayer, kWalkerLayer, true);
        GameObject& target = Target(c.target, c.targetLayer);
        GameObject& w = Make(c.walker, "Walker", {-4, 0, 0}, kWalkerLayer);
        FixedSteps(3);
        EXPECT_EQ(Walk(w, -0.2f), c.before ? 1u : 0u) << "before";
        Walk(w, -4.0f);
        if (Rigidbody* body = target.GetComponent<Rigidbody>()) {
            // Back where it was, if the walker pushed it away.
            target.transform().SetPosition({0, 0, 0});
            body->SetVelocity(Vec3(0.0f));
        }
        FixedSteps(3);
        ASSERT_EQ(world->BoundsPairCount(), 0u) << "apart";
        c.change(target);
        FixedSteps(3);
        ASSERT_EQ(world->BoundsPairCount(), 0u) << "apart, changed";
        EXPECT_EQ(Walk(w, -0.2f), c.after ? 1u : 0u) << "after";
    }
}

// Ray casts and overlaps find an object of every kind, on any layer, whether it moved lately
// or has been at rest for a while.
TEST_F(PairSearchTest, QueriesFindEveryKindMovingOrAtRest) {
    const std::array kinds = {Kind::Static,  Kind::StaticTrigger, Kind::Kinematic,
                              Kind::KinematicTrigger, Kind::Dynamic, Kind::Sleeping};
    std::vector<GameObject*> objects;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        GameObject& o = Make(kinds[i], NameOf(kinds[i]), {3.0f * i, 0, 0},
                             static_cast<int>(i % 2 ? kOtherLayer : kApartLayer));
        // A kinematic body's trigger is found as its own object.
        objects.push_back(o.transform().childCount() ? &o.transform().GetChild(0)->gameObject()
                                                     : &o);
    }
    for (int rested : {0, 200}) {
        SCOPED_TRACE(testing::Message() << "after " << rested << " more steps");
        FixedSteps(rested + 1);
        for (GameObject* o : objects) {
            SCOPED_TRACE(o->name());
            const Vec3 at = o->transform().position();
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(engine(), at + Vec3(0, 5, 0), {0, -1, 0}, hit,
                                         Physics::kInfinity, LayerMask::Everything(),
                                         QueryTriggers::Collide));
            EXPECT_EQ(hit.gameObject()->name(), o->name());
            std::array<Ref<Collider>, 4> found;
            ASSERT_EQ(Physics::OverlapSphere(engine(), at, 0.1f, found, LayerMask::Everything(),
                                             QueryTriggers::Collide),
                      1);
            EXPECT_EQ(found[0]->gameObject().name(), o->name());
        }
    }
}

}  // namespace
}  // namespace tether::test
