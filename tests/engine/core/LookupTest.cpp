// Finding components and objects: on the object, below it, above it, by tag and by type, in
// hierarchy order rather than creation order.
#include "tests/support/Fixture.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace tether::test {
namespace {

// Builds one small object tree and runs component, tag, name and path queries against it,
// comparing the results with lists worked out by hand. Each marker carries a number equal to its
// place in a parent-first walk of the tree, so an expected list shows at once which objects were
// visited and in what order. The tree is built afresh for each test that uses the Lookups fixture,
// and tests then change activation, tags, parents or lifetime and query again. The last test
// builds its own tree to compare registered with unregistered component types.
struct IHittable {
    virtual ~IHittable() = default;
    virtual int Id() const = 0;
};
struct Marker : Component, IHittable {
    explicit Marker(int id) : id(id) {}
    int id;
    int Id() const override { return id; }
};
struct Other : Component {};

// Keeps the order of the query result, so comparing the returned list checks order as well as
// content.
std::vector<int> Ids(const std::vector<Marker*>& markers) {
    std::vector<int> ids;
    for (Marker* m : markers) ids.push_back(m->id);
    return ids;
}

// Level
//   Arena              Marker 1, Other
//     Hidden (inactive) Marker 2
//       Deep           Marker 3
//     Pack             Marker 4, Marker 5
//   Props              Marker 6
// Created out of order, so hierarchy order differs from creation order.
class Lookups : public EngineFixture {
protected:
    // Deep, Props, Level and Pack start as roots and are moved later, which is what separates
    // creation order from hierarchy order. Sibling order comes from the order of attachment:
    // Hidden is created under Arena before Pack joins it, and Arena under Level before Props.
    Lookups() {
        deep = &Create("Deep");
        props = &Create("Props");
        level = &Create("Level");
        pack = &Create("Pack");
        arena = &Create("Arena", level);
        hidden = &Create("Hidden", arena);
        deep->transform().SetParent(&hidden->transform());
        pack->transform().SetParent(&arena->transform());
        props->transform().SetParent(&level->transform());
        // Switched off before any Marker is added, so markers 2 and 3 are attached to objects that
        // are already inactive.
        hidden->SetActive(false);
        // Markers are added in the order 6, 4, 5, 3, 2, 1; a lookup that followed the order of
        // adding could not return an ascending list.
        props->AddComponent<Marker>(6);
        pack->AddComponent<Marker>(4);
        pack->AddComponent<Marker>(5);
        deep->AddComponent<Marker>(3);
        hidden->AddComponent<Marker>(2);
        arena->AddComponent<Marker>(1);
        arena->AddComponent<Other>();
    }
    GameObject *level, *arena, *hidden, *deep, *pack, *props;
};

TEST_F(Lookups, OnTheSameObjectIncludingThroughAnInterface) {
    EXPECT_EQ(pack->GetComponent<Marker>()->id, 4);
    // IHittable does not derive from Component, so the lookup has to reach the interface through
    // the Marker object itself.
    EXPECT_EQ(pack->GetComponent<IHittable>()->Id(), 4);
    EXPECT_EQ(pack->GetComponent<Other>(), nullptr);
    std::vector<IHittable*> both;
    pack->GetComponents(both);
    // Stops the test here on a wrong size, because the next line indexes the second element.
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->Id(), 5);
    // A component marked for destruction is no longer found.
    scene().Destroy(*pack->GetComponent<Marker>());
    // No Step has run since Destroy, so the mark alone hides marker 4 and marker 5 becomes the
    // first match.
    EXPECT_EQ(pack->GetComponent<Marker>()->id, 5);
}

TEST_F(Lookups, InChildrenActiveOnlyOrWithInactive) {
    EXPECT_EQ(level->GetComponentInChildren<Marker>()->id, 1);
    // Hidden is inactive, which drops its own marker 2 and also marker 3 on Deep below it.
    EXPECT_EQ(Ids(level->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 4, 5, 6}));
    // With true the whole tree is walked, each object before its children and each subtree before
    // the next sibling. A level-by-level walk would give 1, 6, 2, 4, 5, 3 instead.
    EXPECT_EQ(Ids(level->GetComponentsInChildren<Marker>(true)),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Ids(arena->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    // Deep's own active flag was never cleared; its parent's state is enough to make the lookup
    // return null, even though the search starts at Deep.
    EXPECT_EQ(deep->GetComponentInChildren<Marker>(), nullptr) << "under an inactive parent";
    EXPECT_EQ(deep->GetComponentInChildren<Marker>(true)->id, 3);
    EXPECT_EQ(hidden->GetComponentInChildren<IHittable>(true)->Id(), 2);
    // Level has no Other of its own, so the search goes down to the one on Arena.
    EXPECT_EQ(level->GetComponentInChildren<Other>()->gameObject().name(), "Arena");

    // Switching Hidden on is enough to bring Deep back as well.
    hidden->SetActive(true);
    EXPECT_EQ(Ids(level->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    arena->GetComponent<Marker>()->SetEnabled(false);  // disabled components are still found
    EXPECT_EQ(level->GetComponentInChildren<Marker>()->id, 1);
}

TEST_F(Lookups, InParentFindsTheNearestAncestorWithOne) {
    // Unlike the lookup in children, the upward one finds marker 3 without an extra argument,
    // although Deep is inactive at this point.
    EXPECT_EQ(deep->GetComponentInParent<Marker>()->id, 3) << "itself first";
    // The walk passes Deep and the inactive Hidden, neither of which has an Other, and stops at
    // Arena.
    EXPECT_EQ(deep->GetComponentInParent<Other>()->gameObject().name(), "Arena");
    EXPECT_EQ(props->GetComponentInParent<Other>(), nullptr) << "a sibling is not a parent";
    // All markers sit below Level, and the upward search does not look down.
    EXPECT_EQ(level->GetComponentInParent<Marker>(), nullptr);
}

TEST_F(Lookups, SceneWideByTypeTagNameAndPath) {
    EXPECT_EQ(scene().FindObjectOfType<Marker>()->id, 1);
    EXPECT_EQ(Ids(scene().FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 5, 6}));
    EXPECT_EQ(scene().FindObjectsOfType<Marker>(true).size(), 6u);

    auto& loose = Create("Loose");  // a later root comes after the whole first tree
    loose.AddComponent<Marker>(7);
    EXPECT_EQ(Ids(scene().FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 5, 6, 7}));

    // In walk order the tagged objects are Deep, Props, Loose. While Hidden is off the first
    // active one is Props; once it is on, Deep takes over.
    deep->SetTag("Enemy");
    props->SetTag("Enemy");
    loose.SetTag("Enemy");
    EXPECT_EQ(scene().FindWithTag("Enemy"), props) << "the inactive one is skipped";
    hidden->SetActive(true);
    EXPECT_EQ(scene().FindWithTag("Enemy"), deep);
    EXPECT_EQ(scene().FindWithTag("Player"), nullptr);

    EXPECT_EQ(scene().FindByPath("/Level/Arena/Hidden/Deep"), deep);
    // A segment that matches nothing gives null, not the deepest object reached so far.
    EXPECT_EQ(scene().FindByPath("/Level/Nothing"), nullptr);
    EXPECT_EQ(scene().FindByName("Pack"), pack);
    EXPECT_EQ(deep->Path(), "/Level/Arena/Hidden/Deep");
    // The path is relative to Deep: the first step up is Hidden, the second is Arena, and Pack is
    // Arena's child.
    EXPECT_EQ(deep->transform().Find("../../Pack"), &pack->transform());
}

// Tagged objects are kept in a list of their own: it must follow tag changes, activation,
// re-parenting, sibling order and destruction as a walk of the scene would.
TEST_F(Lookups, TagLookupsFollowChangesInHierarchyOrder) {
    auto names = [](const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (GameObject* o : objects) out.push_back(o->name());
        return out;
    };
    // Queries the scene again on each call, so every check below sees the state at that moment.
    auto enemies = [&] { return names(scene().FindGameObjectsWithTag("Enemy")); };
    auto& loose = Create("Loose");
    loose.SetTag("Enemy");
    props->SetTag("Enemy");
    deep->SetTag("Enemy");
    // The tags were set in the order Loose, Props, Deep, yet Props comes first because its root
    // tree precedes Loose.
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Props", "Loose"})) << "the inactive one is skipped";
    hidden->SetActive(true);
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Deep", "Props", "Loose"}));

    loose.transform().SetParent(&level->transform());
    // Index 0 places Loose before Arena under Level, so it now precedes Deep as well as Props.
    loose.transform().SetSiblingIndex(0);
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Loose", "Deep", "Props"}));
    EXPECT_EQ(scene().FindWithTag("Enemy"), &loose);

    deep->SetTag("Untagged");
    props->SetTag("Player");
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Loose"}));
    EXPECT_EQ(scene().FindWithTag("Player"), props);
    // Deep lost its tag and gets it back; it must return to its place in the hierarchy.
    deep->SetTag("Enemy");
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Loose", "Deep"}));
    // Level was never given a tag, so this shows that "Untagged" is what a new object answers to.
    // Level is the first such object in walk order.
    EXPECT_EQ(scene().FindWithTag("Untagged"), level) << "untagged objects are still found";

    scene().Destroy(loose);
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Deep"})) << "marked for destruction";
    EXPECT_EQ(scene().FindWithTag("Enemy"), deep);
    // Carries out the pending destruction; the answer must be the same before and after it.
    Step();
    EXPECT_EQ(enemies(), (std::vector<std::string>{"Deep"}));
    // Deep and Props go with Level, which empties both the "Enemy" and the "Player" results.
    scene().Destroy(*level);
    Step();
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(scene().FindWithTag("Player"), nullptr);
}

TEST_F(Lookups, ObjectsMarkedForDestructionAreNotFound) {
    scene().Destroy(*pack);
    // Pack held markers 4 and 5, and both vanish before any Step because their object is marked.
    EXPECT_EQ(Ids(level->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 6}));
    EXPECT_EQ(scene().FindByPath("/Level/Arena/Pack"), nullptr);
    EXPECT_EQ(scene().FindByName("Pack"), nullptr);
    Step();
    // Asking for inactive objects brings back 2 and 3 but not the destroyed 4 and 5.
    EXPECT_EQ(Ids(scene().FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 6}));
}

// Registered types are told apart by the registry's identities: a type and its registered
// bases. A subclass the registry lacks carries its nearest registered ancestor's identity, and a
// registered type whose base is not registered falls back to the C++ cast.
struct LookupShape : Component {
    int id = 0;
};
struct LookupBox : LookupShape {};
struct LookupCrate : LookupBox {};  // not registered
struct LookupLoose : Component {};  // not registered
struct LookupAfterGap : LookupLoose {};
// The second argument names the direct base. The chain for LookupBox is Box, Shape, Component,
// while LookupAfterGap names a base that has no registration of its own.
TETHER_REGISTER_COMPONENT(LookupShape, Component)
TETHER_REGISTER_COMPONENT(LookupBox, LookupShape)
TETHER_REGISTER_COMPONENT(LookupAfterGap, LookupLoose)

TEST_F(EngineFixture, RegisteredTypesAreFoundByTheirTypeAndEveryRegisteredBase) {
    GameObject& root = Create("Root");
    GameObject& shapeGo = Create("Shape", &root);
    GameObject& boxGo = Create("Box", &root);
    GameObject& crateGo = Create("Crate", &root);
    GameObject& gapGo = Create("Gap", &root);
    shapeGo.AddComponent<LookupShape>().id = 1;
    boxGo.AddComponent<LookupBox>().id = 2;
    crateGo.AddComponent<LookupCrate>().id = 3;
    gapGo.AddComponent<LookupAfterGap>();

    struct Case {
        GameObject* object;
        // One expected answer per queried type. Crate must match Shape, Box and Crate; the gap
        // object must match its unregistered base and itself, but none of the shape family.
        bool shape, box, crate, loose, afterGap;
    };
    const Case cases[] = {
        {&shapeGo, true, false, false, false, false},
        {&boxGo, true, true, false, false, false},
        {&crateGo, true, true, true, false, false},
        {&gapGo, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name());
        EXPECT_EQ(c.object->GetComponent<LookupShape>() != nullptr, c.shape);
        EXPECT_EQ(c.object->GetComponent<LookupBox>() != nullptr, c.box);
        EXPECT_EQ(c.object->GetComponent<LookupCrate>() != nullptr, c.crate);
        EXPECT_EQ(c.object->GetComponent<LookupLoose>() != nullptr, c.loose);
        EXPECT_EQ(c.object->GetComponent<LookupAfterGap>() != nullptr, c.afterGap);
        EXPECT_NE(c.object->GetComponent<Component>(), nullptr);
    }
    std::vector<int> ids;
    // The crate counts as a shape, so its id 3 appears after 1 and 2, in sibling order.
    for (LookupShape* s : scene().FindObjectsOfType<LookupShape>()) ids.push_back(s->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root.GetComponentInChildren<LookupBox>()->id, 2);
    // The box and the crate derived from it.
    EXPECT_EQ(root.GetComponentsInChildren<LookupBox>().size(), 2u);

    // The data layer's view agrees.
    const ComponentType* box = TypeRegistry::Instance().Find("LookupBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isInstance(*shapeGo.GetComponent<LookupShape>()));
    // The component is handed over as a LookupShape, so the answer must come from the real type of
    // the object and not from the static one.
    EXPECT_TRUE(box->isInstance(*crateGo.GetComponent<LookupShape>()));
}

}  // namespace
}  // namespace tether::test
