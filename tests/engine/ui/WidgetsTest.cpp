// Sliders, buttons, text measurement and UTF-8 decoding.
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIOverlay.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tether {
namespace {

class WidgetsTest : public test::UiFixture {};

TEST_F(WidgetsTest, SliderClampsItsValueAndMovesTheFill) {
    RectTransform& bar =
        Rect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
    RectTransform& fill =
        Rect("Fill", &bar.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& slider = bar.gameObject().AddComponent<Slider>();
    slider.SetFillRect(&fill);
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    struct Case {
        float set, value, fill;
    } cases[] = {{0.5f, 0.5f, 0.5f}, {1.5f, 1.0f, 1.0f}, {-3.0f, 0.0f, 0.0f}, {NAN, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(fill.anchorMax().x, c.fill) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(fill.width(), 0.0f);

    slider.SetRange(10, 0);  // backwards: swapped
    EXPECT_FLOAT_EQ(slider.minValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 10.0f);
    slider.SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill.width(), 50.0f);
    slider.SetRange(3, 3);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
}

TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractableAndTintsItsImage) {
    Image& img = Box("Button", {0, 0}, {100, 100});
    auto& button = img.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
    button.OnPointerDown({});
    EXPECT_NE(img.tint(), (Color{1, 1, 1, 1}));  // pressed feedback
    button.OnPointerUp({});
    EXPECT_EQ(img.tint(), (Color{1, 1, 1, 1}));
    button.SetInteractable(false);
    button.Click();
    button.OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(img.tint().a, 1.0f);  // greyed
    button.SetInteractable(true);
    img.gameObject().SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, TextMeasuresLinesWithTheDefaultFont) {
    if (!Font::Default(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
    RectTransform& rt =
        Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    Text& text = rt.gameObject().AddComponent<Text>();
    text.SetFontSize(50);
    text.SetText("Level");
    Vec2 one = text.PreferredSize();
    text.SetText("Level 10");
    Vec2 wider = text.PreferredSize();
    text.SetText("Level\nLevel");
    Vec2 two = text.PreferredSize();
    EXPECT_GT(one.x, 50.0f);
    EXPECT_GT(wider.x, one.x);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_NEAR(two.y, 2.0f * one.y, 1e-3f);
    // Glyphs are laid inside the rectangle, centred by default.
    UIOverlay overlay(engine());
    Overlay2D out;
    text.SetText("HH");
    overlay.BuildOverlay(out, {1080, 1920});
    ASSERT_EQ(out.vertices().size(), 12u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : out.vertices())
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR((minX + maxX) * 0.5f, 540.0f, 3.0f);
}

TEST(Font, MissingFileIsReportedOnceAndGivesNoFont) {
    LogCapture log;
    EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> codepoints;
    } cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC", {0x61, 0xE9, 0x20AC}},
        {"\xF0\x9F\x99\x82", {0x1F642}},
        {"\xC3", {0xFFFD}},              // cut short at the end
        {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short
        {"\xC3"
         "A",
         {0xFFFD, 0x41}},  // continuation missing
        {"\xFF"
         "b",
         {0xFFFD, 0x62}},  // never valid
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.codepoints);
}

}  // namespace
}  // namespace tether
