// The local social client completes on a later frame, succeeding or failing as set.
#include "engine/platform/SocialClientLocal.h"

#include "engine/core/Log.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

// Checks when the local social client calls back and what it permits afterwards. The client is
// added to the engine as a system, so Step is what brings its completion closer, and the tests
// count callbacks frame by frame.
class SocialClientLocalTest : public EngineFixture {};

TEST_F(SocialClientLocalTest, CompletesOnALaterFrameNotInsideInitialize) {
    // The argument is the number of steps until completion: none after the first, the callback on
    // the second.
    auto& client = engine().AddSystem(std::make_unique<SocialClientLocal>(2));
    int calls = 0;
    bool initialisedInCallback = false;
    client.Initialize([&] {
        ++calls;
        // Read inside the callback, so the client must set its state before calling back.
        initialisedInCallback = client.IsInitialized();
    });
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(initialisedInCallback);
    Step(5);
    EXPECT_EQ(calls, 1);
    client.ActivateApp();
    EXPECT_EQ(client.activations(), 1);
}

TEST_F(SocialClientLocalTest, AFailingClientStillCallsBackAndRefusesActivation) {
    auto& client = engine().AddSystem(std::make_unique<SocialClientLocal>(1, true));
    int calls = 0;
    client.Initialize([&] { ++calls; });
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(client.IsInitialized());
    LogCapture capture;
    client.ActivateApp();
    EXPECT_EQ(client.activations(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    client.SetFail(false);
    // A client that failed can be initialised again once it is set to succeed.
    client.Initialize({});  // an empty callback is allowed
    Step();
    EXPECT_TRUE(client.IsInitialized());
}

}  // namespace
}  // namespace tether::test
