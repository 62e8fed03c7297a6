// Ground-plane directions, layer masks, the layer switch and the unique-name suffix.
#include "engine/core/Reflect.h"
#include "game/gameplay/utils/AssignUniqueNameOnStartComponent.h"
#include "game/gameplay/utils/LayerMaskExtensions.h"
#include "game/gameplay/utils/SceneObjectExtensions.h"
#include "game/gameplay/utils/SceneObjectUtils.h"
#include "game/gameplay/utils/TransformExtensions.h"
#include "tests/game/mechanisms/RegistryAccess.h"
#include "tests/support/Fixture.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tether::test {
namespace {

using game::LayerMaskExtensions::ToLayer;
using game::SceneObjectExtensions::IsInLayer;
using game::TransformExtensions::DirectionTo;

// Checks small scene helpers against worked values: flat directions between positions, the layer a
// mask names, the test for an object's layer, the operation that changes it and the name suffix
// taken from a position. Several tests walk a table inside one body, and those that need objects
// create them in the engine fixture's scene, while the mask arithmetic needs none. ExpectNear
// compares vectors part by part within 0.00001, because scaling a direction to length 1 leaves
// rounding errors.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

using UtilsTest = EngineFixture;

TEST_F(UtilsTest, DirectionToIgnoresHeightAndIsZeroStraightAboveOrOnTheOrigin) {
    // From the origin to (3, 10, 4) the height drops out, which leaves (3, 4) with length 5 and so
    // (0.6, 0, 0.8). The last two cases lie on either side of the shortest usable length: 0.000005
    // gives zero, while 0.00002 gives a full unit vector, whatever the height.
    struct Case {
        Vec3 origin, target, expected;
    } cases[] = {
        {{0, 0, 0}, {3, 10, 4}, {0.6f, 0, 0.8f}},
        {{1, 5, 1}, {1, -3, -1}, {0, 0, -1}},  // target lower: still flat
        {{-2, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {{1, 2, 3}, {1, 9, 3}, {0, 0, 0}},          // straight above
        {{1, 2, 3}, {1, -9, 3}, {0, 0, 0}},         // straight below
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}},          // the origin itself
        {{0, 0, 0}, {0.000005f, 0, 0}, {0, 0, 0}},  // too short to have a direction
        {{0, 0, 0}, {0.00002f, 4, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "origin " << c.origin.x << "," << c.origin.y << "," << c.origin.z
                     << " target " << c.target.x << "," << c.target.y << "," << c.target.z);
        auto& origin = Create("Origin");
        auto& target = Create("Target");
        origin.transform().SetPosition(c.origin);
        target.transform().SetPosition(c.target);
        const Vec3 toPoint = DirectionTo(origin.transform(), c.target);
        ExpectNear(toPoint, c.expected);
        // Compared exactly, since the height is left out and not merely made small.
        EXPECT_EQ(toPoint.y, 0.0f);
        // The overload that takes a transform must agree with the one that takes a point.
        ExpectNear(DirectionTo(origin.transform(), target.transform()), c.expected);
        scene().DestroyImmediate(origin);
        scene().DestroyImmediate(target);
    }
}

TEST_F(UtilsTest, DirectionToUsesWorldPositionsOfNestedObjects) {
    // The origin's parent is turned and scaled, so its local position alone would mislead.
    auto& rig = Create("Rig");
    rig.transform().SetPosition({10, 3, 0});
    rig.transform().SetLocalEulerAngles({0, 90, 0});
    rig.transform().SetLocalScale(Vec3(2.0f));
    auto& hand = Create("Hand", &rig);
    // Scaling doubles the offset to (0, 0, 2), the quarter turn about y makes it (2, 0, 0), and
    // the rig's position (10, 3, 0) is added.
    hand.transform().SetLocalPosition({0, 0, 1});  // world (12, 3, 0)
    auto& target = Create("Target");
    target.transform().SetPosition({12, 0, 5});
    // Hand and target share x = 12, so the direction is purely along z. Worked out from the local
    // position (0, 0, 1), it would be about (0.95, 0, 0.32).
    ExpectNear(DirectionTo(hand.transform(), target.transform()), {0, 0, 1});
    ExpectNear(DirectionTo(target.transform(), hand.transform()), {0, 0, -1});
}

TEST(LayerMaskExtensionsTest, ToLayerGivesTheHighestSetBitAnd31ForEmptyOrSignBit) {
    // With bits 3 and 5 set the result is 5, and a set sign bit outranks any lower one. An empty
    // mask also gives 31, so the result alone cannot tell it from a mask for layer 31.
    struct Case {
        std::int32_t mask;
        int layer;
    } cases[] = {
        {1, 0},
        {1 << 8, 8},
        {(1 << 3) | (1 << 5), 5},
        {1 << 30, 30},
        {0, 31},
        {std::numeric_limits<std::int32_t>::min(), 31},  // only bit 31
        {std::numeric_limits<std::int32_t>::min() | 1, 31},
        {-1, 31},
    };
    for (const Case& c : cases) EXPECT_EQ(ToLayer(LayerMask{c.mask}), c.layer) << c.mask;
    // For a mask with a single layer, ToLayer undoes LayerMask::Of, on all 32 layers.
    for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(ToLayer(LayerMask::Of(layer)), layer);
}

TEST_F(UtilsTest, IsInLayerTestsTheObjectsLayerBitOnEveryLayer) {
    auto& object = Create("Crate");
    for (int layer = 0; layer < 32; ++layer) {
        SCOPED_TRACE(layer);
        object.SetLayer(layer);
        EXPECT_FALSE(IsInLayer(object, LayerMask{0}));
        EXPECT_TRUE(IsInLayer(object, LayerMask::Everything()));
        EXPECT_TRUE(IsInLayer(object, LayerMask::Of(layer)));
        // The remainder wraps the neighbour of layer 31 round to 0, so the layer asked for stays
        // within 0 to 31.
        EXPECT_FALSE(IsInLayer(object, LayerMask::Of((layer + 1) % 32)));
        // Every layer except its own: a check that only asked whether the mask was empty would
        // fail here.
        EXPECT_FALSE(IsInLayer(object, LayerMask{~LayerMask::Of(layer).value}));
    }
}

TEST_F(UtilsTest, UpdateLayerMovesOnlyItsOwnObjectToTheMasksLayer) {
    auto& debris = Create("Debris");
    auto& shard = Create("Shard", &debris);
    debris.SetLayer(3);
    shard.SetLayer(4);
    auto& utils = debris.AddComponent<game::SceneObjectUtils>();
    // The field and the operation are named by strings, so the compiler does not notice here if
    // one of them is renamed.
    FieldOf<LayerMask>(utils, "_desiredLayer") = LayerMask::Of(9);

    WiredEvent<> blownLoose;  // the way level data reaches it
    Wire(blownLoose, utils, "UpdateLayer");
    blownLoose.Invoke();
    EXPECT_EQ(debris.layer(), 9);
    // The child keeps its own layer; the change does not pass down the hierarchy.
    EXPECT_EQ(shard.layer(), 4);

    // A mask with two layers names the higher one; the empty mask names layer 31.
    FieldOf<LayerMask>(utils, "_desiredLayer") = LayerMask{(1 << 2) | (1 << 6)};
    CallOp(utils, "UpdateLayer");
    EXPECT_EQ(debris.layer(), 6);
    FieldOf<LayerMask>(utils, "_desiredLayer") = LayerMask{0};
    CallOp(utils, "UpdateLayer");
    EXPECT_EQ(debris.layer(), 31);
}

// Records the name its object has when its first Update runs.
struct NameProbe : Component {
    // One entry per Update, so three steps give three names.
    std::vector<std::string> seen;
    void Update() override { seen.push_back(gameObject().name()); }
};

TEST_F(UtilsTest, UniqueNameGetsTheSquaredDistanceBeforeTheFirstFrame) {
    // The suffix is the sum of the squared coordinates: 1 + 4 + 4 = 9 for (1, 2, 2) and 9 + 0 + 16
    // = 25 for (-3, 0, 4). Whole numbers are written without decimals, while 0.5 squared gives
    // 0.25.
    struct Case {
        Vec3 position;
        std::string name;
    } cases[] = {
        {{1, 2, 2}, "Crate9"},
        {{0, 0, 0}, "Crate0"},
        {{-3, 0, 4}, "Crate25"},
        {{0.5f, 0, 0}, "Crate0.25"},
    };
    std::vector<NameProbe*> probes;
    for (const Case& c : cases) {
        auto& crate = Create("Crate");
        crate.transform().SetPosition(c.position);
        crate.AddComponent<game::AssignUniqueNameOnStartComponent>();
        probes.push_back(&crate.AddComponent<NameProbe>());
        EXPECT_EQ(crate.name(), "Crate");  // nothing happens on creation
    }
    // Several frames are stepped because a component that renamed again would add its suffix a
    // second time, as in Crate99.
    Step(3);
    EXPECT_NE(TypeRegistry::Instance().Find("AssignUniqueNameOnStartComponent"), nullptr);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        // Already renamed in the first Update, and renamed once only.
        EXPECT_EQ(probes[i]->seen, std::vector<std::string>(3, cases[i].name));
    }
}

TEST_F(UtilsTest, UniqueNameUsesTheWorldPositionOfANestedObject) {
    auto& level = Create("Level");
    level.transform().SetPosition({0, 0, 3});
    auto& crate = Create("Crate", &level);
    crate.transform().SetLocalPosition({4, 0, 0});  // world (4, 0, 3): 25
    crate.AddComponent<game::AssignUniqueNameOnStartComponent>();
    Step();
    // 16 + 9 = 25 from the world position; the local position alone would give Crate16.
    EXPECT_EQ(crate.name(), "Crate25");
}

}  // namespace
}  // namespace tether::test
