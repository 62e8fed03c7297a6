// The aim arrow of the shipped player rig over the sand it lies on: dimmed while a release
// cannot launch, yet at least 3:1 against the sand, and plainly unlike the ready arrow.
#include "app/Host.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/math/Color.h"
#include "game/gameplay/player/LaunchReadiness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tether::app {
namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Relative luminance of `c` laid over an opaque `under`, as drawn.
double Luminance(const Color& c, const Color& under) {
    auto over = [&](float a, float b) { return Linear(c.a * a + (1.0 - c.a) * b); };
    return 0.2126 * over(c.r, under.r) + 0.7152 * over(c.g, under.g) +
           0.0722 * over(c.b, under.b);
}

double Contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

class AimArrowContrastTest : public HeadlessGameTest {
protected:
    AimArrowContrastTest() : HeadlessGameTest("arrow") {}
};

TEST_F(AimArrowContrastTest, TheDimmedArrowReadsOnTheSandAndStillLooksDimmed) {
    host.options.scene = "game";
    ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
    host.engine->Frame(1.0f / 60.0f);
    const game::LaunchReadiness* arrow = game::LaunchReadiness::Instance();
    ASSERT_NE(arrow, nullptr);
    const Color sand{0xF3 / 255.0f, 0xE9 / 255.0f, 0xDC / 255.0f, 1.0f};
    const double ground = Luminance(sand, sand);
    const double dimmed = Luminance(arrow->_notReadyColor, sand);
    const double ready = Luminance(arrow->_readyColor, sand);
    EXPECT_GE(Contrast(dimmed, ground), 3.0) << "the dimmed arrow is lost on the sand";
    EXPECT_LT(dimmed, ready) << "the dimmed arrow is the darker, duller one";
    EXPECT_GE(Contrast(dimmed, ready), 2.5) << "dimmed and ready look alike";
}

}  // namespace
}  // namespace tether::app
