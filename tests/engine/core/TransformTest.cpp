// World and local poses under a turned, scaled parent, and re-parenting.
#include "tests/support/Fixture.h"

#include "engine/core/Scene.h"

namespace tether::test {
namespace {

// Compares component by component within eps, so a failure names the axis that is off. The default
// of 1e-4 leaves room for float rounding through turns and scales.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
// Judges two rotations by the angle between them instead of by their four numbers.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    EXPECT_NEAR(math::Angle(actual, expected), 0.0f, 0.05f);
}

// Parent at (1, 2, 3), turned 90° about y (so +z points along +x and +x along -z), scale 2.
class Transforms : public EngineFixture {
protected:
    // The child gets no pose here. Tests that depend on its local pose set it themselves, after
    // the parent has been moved, turned and scaled.
    Transforms() {
        parent = &Create("Parent");
        parent->transform().SetPosition({1, 2, 3});
        parent->transform().SetEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale(Vec3(2.0f));
        child = &Create("Child", parent);
    }
    GameObject* parent;
    GameObject* child;
};

TEST_F(Transforms, LocalPoseMapsToTheWorldThroughTheParent) {
    struct Case {
        Vec3 local, world;
    } cases[] = {
        {{0, 0, 0}, {1, 2, 3}},
        {{0, 0, 1}, {3, 2, 3}},  // forward becomes +x, doubled
        {{1, 0, 0}, {1, 2, 1}},  // right becomes -z
        {{0, 1, 0}, {1, 4, 3}},
    };
    Transform& t = child->transform();
    // Runs every case both ways. For world (3, 2, 3), taking away the parent's position leaves (2,
    // 0, 0), undoing the turn gives (0, 0, 2), and halving gives local (0, 0, 1).
    for (const Case& c : cases) {
        t.SetLocalPosition(c.local);
        ExpectNear(t.position(), c.world);
        ExpectNear(parent->transform().TransformPoint(c.local), c.world);
        ExpectNear(parent->transform().InverseTransformPoint(c.world), c.local);
        t.SetPosition(c.world);
        ExpectNear(t.localPosition(), c.local);
    }
    // The child's 90° adds to the parent's 90°, so the child faces 180° from the world's forward:
    // +z and +x flip sign while up stays.
    t.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {0, 0, -1});  // two quarter turns
    ExpectNear(t.right(), {-1, 0, 0});
    ExpectNear(t.up(), {0, 1, 0});
    ExpectNear(t.lossyScale(), Vec3(2.0f));
    // Directions take the rotation but not the scale: the result has length 1 although the world
    // scale is 2.
    ExpectNear(t.TransformDirection({0, 0, 1}), {0, 0, -1});
    ExpectNear(t.InverseTransformDirection({0, 0, -1}), {0, 0, 1});
    // Quat takes w first, so this is no rotation. Under a parent turned by 90° the local rotation
    // has to cancel it, which gives -90°.
    t.SetRotation(Quat(1, 0, 0, 0));  // world identity
    ExpectSameRotation(t.localRotation(), math::FromEulerDegrees({0, -90, 0}));
    ExpectNear(t.eulerAngles(), {0, 0, 0}, 1e-3f);
}

TEST_F(Transforms, GrandchildComposesEveryLevel) {
    auto& grandchild = Create("Grandchild", child);
    child->transform().SetLocalPosition({0, 0, 1});      // world (3, 2, 3)
    child->transform().SetLocalEulerAngles({0, 90, 0});  // faces -z
    // Shrinks z alone: the parent's 2 times 0.5 makes a world scale of 1 along the child's z,
    // while x and y stay at 2.
    child->transform().SetLocalScale({1, 1, 0.5f});
    grandchild.transform().SetLocalPosition({0, 0, 2});  // 2 * 0.5 * 2 along -z
    ExpectNear(grandchild.transform().position(), {3, 2, 1});
    ExpectNear(grandchild.transform().lossyScale(), {2, 2, 1});
    const Mat4 m = grandchild.transform().localToWorldMatrix();
    ExpectNear(Vec3(m * Vec4(0, 0, 0, 1)), {3, 2, 1});
    // Reads the inverse before the move below, so that a kept copy would exist and show up as
    // stale afterwards.
    ExpectNear(Vec3(grandchild.transform().worldToLocalMatrix() * Vec4(3, 2, 1, 1)), {0, 0, 0});
    // The move is not multiplied by the parent's scale: y goes from 2 to 7, not to 12.
    child->transform().Translate({0, 5, 0});
    ExpectNear(grandchild.transform().position(), {3, 7, 1});
    // The inverse read before the move is not the one used after it.
    ExpectNear(Vec3(grandchild.transform().worldToLocalMatrix() * Vec4(3, 7, 1, 1)), {0, 0, 0});
    // This is the child's own world position after the move, so the local position has to come out
    // as zero.
    grandchild.transform().SetPosition({3, 7, 3});
    ExpectNear(grandchild.transform().localPosition(), {0, 0, 0});
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& loose = Create("Loose");
    loose.transform().SetPosition({5, 0, -1});
    loose.transform().SetEulerAngles({0, 30, 0});
    loose.transform().SetLocalScale({4, 2, 2});
    const Vec3 worldPos = loose.transform().position();
    const Quat worldRot = loose.transform().rotation();

    // To keep a world scale of (4, 2, 2) under a combined scale of 2, the local scale must become
    // (2, 1, 1).
    loose.transform().SetParent(&child->transform());
    ExpectNear(loose.transform().position(), worldPos);
    ExpectSameRotation(loose.transform().rotation(), worldRot);
    ExpectNear(loose.transform().lossyScale(), {4, 2, 2});
    ExpectNear(loose.transform().localScale(), {2, 1, 1});
    EXPECT_EQ(loose.transform().parent(), &child->transform());
    EXPECT_EQ(loose.Path(), "/Parent/Child/Loose");

    // Back to the root: the same world pose, and it is a root again.
    loose.transform().SetParent(nullptr);
    ExpectNear(loose.transform().position(), worldPos);
    ExpectSameRotation(loose.transform().rotation(), worldRot);
    EXPECT_EQ(scene().roots().back(), &loose);

    // Keeping the local pose instead moves it in the world.
    loose.transform().SetParent(&parent->transform(), false);
    ExpectNear(loose.transform().localPosition(), worldPos);
    // Local (5, 0, -1) doubles to (10, 0, -2). The turn sends x to -z and z to +x, so the world
    // position is (-1, 2, -7).
    ExpectNear(loose.transform().position(), {1 + 2 * -1, 2, 3 - 2 * 5});
}

TEST_F(Transforms, ReparentingIntoItsOwnSubtreeIsRefused) {
    // Accepting this would make a loop, with the parent below its own child. The refusal leaves
    // the old links as they were, and the same goes for an object set as its own parent.
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
    child->transform().SetParent(&child->transform());
    EXPECT_EQ(child->transform().parent(), &parent->transform());
}

TEST_F(Transforms, ReparentingUnderAnInactiveObjectDisablesAndBack) {
    struct Counter : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    auto& off = Create("Off");
    off.SetActive(false);
    // The child is active here, so adding the component accounts for the first enable. Moving
    // under the inactive object gives the one disable, and moving back gives the second enable.
    auto& counter = child->AddComponent<Counter>();
    child->transform().SetParent(&off.transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(counter.disables, 1);
    child->transform().SetParent(&parent->transform());
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(counter.enables, 2);
}

}  // namespace
}  // namespace tether::test
