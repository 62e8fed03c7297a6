// The dash cooldown's clock arithmetic.
#include "game/gameplay/player/Cooldown.h"

#include <gtest/gtest.h>

namespace tether::game {
namespace {

// Takes one cooldown through ready, running and run out, with clock times passed in by hand: reset
// at 10 with a length of 2, it is ready from 12 on, that moment included.
TEST(CooldownTest, ReadyFromStartThenCountsDownFromReset) {
    Cooldown c;
    c._value = 2.0f;
    EXPECT_TRUE(c.IsReady(0.0));
    c.Reset(10.0);
    EXPECT_FALSE(c.IsReady(11.9));
    EXPECT_NEAR(c.TimeLeft(11.9), 0.1, 1e-9);
    EXPECT_TRUE(c.IsReady(12.0));
    EXPECT_EQ(c.TimeLeft(12.0), 0.0);
    EXPECT_EQ(c.TimeLeft(30.0), 0.0);
    c.Reset(20.0);
    c.Prepare();
    EXPECT_TRUE(c.IsReady(20.0));
}

}  // namespace
}  // namespace tether::game
