// The rest-position holder: start-up, write-through and notifications.
#include "engine/core/Transform.h"
#include "game/gameplay/camera/OriginalPositionHolder.h"
#include "tests/support/Fixture.h"

namespace tether::game {
namespace {

class OriginalPositionHolderTest : public test::EngineFixture {};

TEST_F(OriginalPositionHolderTest, InitialisesFromLocalPositionAndAnnouncesEveryWrite) {
    GameObject& parent = Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& go = Create("Rig", &parent);
    go.transform().SetLocalPosition({1, 2, 3});
    auto& holder = go.AddComponent<OriginalPositionHolder>();
    IOriginalPositionHolder& h = holder;

    // Two users: one lives through the test, one goes away before the holder initialises.
    GameObject& user = Create("User");
    Component& owner = user.AddComponent<Component>();
    GameObject& leaver = Create("Leaver");
    std::vector<bool> changesSeenInitialised;
    int initialised = 0, leaverCalls = 0;
    h.SubscribeOriginalPositionChanged(
        &owner, [&](IOriginalPositionHolder& sender, const IOriginalPositionHolder::Args&) {
            EXPECT_EQ(&sender, &h);
            changesSeenInitialised.push_back(sender.IsInitialized());
        });
    h.SubscribeInitialized(&owner, [&] { ++initialised; });
    h.SubscribeInitialized(&leaver.AddComponent<Component>(), [&] { ++leaverCalls; });
    scene().DestroyImmediate(leaver);
    EXPECT_FALSE(h.IsInitialized());
    Step();
    EXPECT_EQ(leaverCalls, 0);
    EXPECT_TRUE(h.IsInitialized());
    EXPECT_EQ(initialised, 1);
    EXPECT_EQ(changesSeenInitialised, std::vector<bool>{false});
    EXPECT_EQ(h.OriginalPosition(), Vec3(1, 2, 3));

    // The value is local; an unchanged value is still announced.
    h.ChangeOriginalPosition({1, 2, 3});
    h.ChangeOriginalPosition({4, 5, 6});
    EXPECT_EQ(go.transform().localPosition(), Vec3(4, 5, 6));
    EXPECT_EQ(go.transform().position(), Vec3(14, 5, 6));
    EXPECT_EQ(changesSeenInitialised.size(), 3u);

    // A user's handlers end with it.
    scene().Destroy(user);
    Step();
    h.ChangeOriginalPosition({0, 0, 0});
    EXPECT_EQ(changesSeenInitialised.size(), 3u);
    Step(3);
    EXPECT_EQ(initialised, 1);
}

}  // namespace
}  // namespace tether::game
