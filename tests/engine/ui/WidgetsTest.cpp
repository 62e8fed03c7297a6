// Sliders, buttons, text measurement and UTF-8 decoding.
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIOverlay.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace tether {
namespace {

// Exercises the widgets through a live engine scene, then the font and UTF-8 code beneath them
// without one. Widget tests build rectangles with the fixture, call the components directly and
// read back values, tints, sizes or the vertices the overlay emits. Font tests work on the real
// font files, opened by relative path, so the run must start in the directory that holds content/.
// Loaded fonts are shared by path within the process, so tests that count drawn glyphs first make
// a copy under a new path. Damaged fonts are made in memory by overwriting big-endian fields
// located through the file's own table directory.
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

    // Each row gives the value set, the value kept and the fill's right anchor. With the range
    // still 0 to 1 the last two are equal. NAN must end at the minimum, since it fails every
    // ordered comparison and could slip through a plain clamp.
    struct Case {
        float set, value, fill;
    } cases[] = {{0.5f, 0.5f, 0.5f}, {1.5f, 1.0f, 1.0f}, {-3.0f, 0.0f, 0.0f}, {NAN, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(fill.anchorMax().x, c.fill) << c.set;
    }
    // Four sets give three notifications: NAN lands on 0, which the slider already held from the
    // row before, and an unchanged value is not announced.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(fill.width(), 0.0f);

    slider.SetRange(10, 0);  // backwards: swapped
    EXPECT_FLOAT_EQ(slider.minValue(), 0.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 10.0f);
    slider.SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    // 2.5 in a range of 0 to 10 is a quarter, and a quarter of the 200 wide bar is 50.
    EXPECT_FLOAT_EQ(fill.width(), 50.0f);
    // An empty range pulls the value from 2.5 to its single point, and the normalized value has to
    // be 0 instead of the result of dividing by a zero span.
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
    // Pointer down and up change the tint without counting as a click; the count stays at 1 until
    // the end of the test.
    button.OnPointerDown({});
    EXPECT_NE(img.tint(), (Color{1, 1, 1, 1}));  // pressed feedback
    button.OnPointerUp({});
    EXPECT_EQ(img.tint(), (Color{1, 1, 1, 1}));
    button.SetInteractable(false);
    button.Click();
    // Both ways in, the direct call and the pointer event, must respect the interactable flag.
    button.OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(img.tint().a, 1.0f);  // greyed
    button.SetInteractable(true);
    // The button is interactable again here, so it is the inactive object alone that makes it
    // ignore the click.
    img.gameObject().SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, TextMeasuresLinesWithTheDefaultFont) {
    ASSERT_TRUE(Font::Default(false)) << "content/fonts/DejaVuSans.ttf is missing";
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
    // Height grows by the same amount for each line, so two lines measure exactly twice one, while
    // the width is that of the widest line.
    EXPECT_NEAR(two.y, 2.0f * one.y, 1e-3f);
    // Glyphs are laid inside the rectangle, centred by default.
    UIOverlay overlay(engine());
    Overlay2D out;
    text.SetText("HH");
    overlay.BuildOverlay(out, {1080, 1920});
    // Two glyphs, each a quad of two triangles with six vertices of its own.
    ASSERT_EQ(out.vertices().size(), 12u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : out.vertices())
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    // The label is anchored at the middle of a 1080 wide screen, hence 540. The tolerance leaves
    // room for a glyph's ink not being centred in its advance.
    EXPECT_NEAR((minX + maxX) * 0.5f, 540.0f, 3.0f);
}

TEST(Font, MissingFileIsReportedOnceAndGivesNoFont) {
    LogCapture log;
    EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf"), nullptr);
    // The failed load is remembered for the path: the second call returns null again but logs
    // nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// A copy of the shipped font under a path of its own, so the test gets a font nothing has
// drawn with yet (fonts are loaded once per path).
std::shared_ptr<Font> FreshFont(const std::string& name) {
    // The process id keeps parallel runs apart, and the name keeps fonts within one run apart.
    // Reusing a name in the same process could hand back the font loaded earlier, with glyphs
    // already drawn.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tether_font_" + std::to_string(::getpid()) + "_" + name + ".ttf");
    std::filesystem::copy_file("content/fonts/DejaVuSans.ttf", path,
                               std::filesystem::copy_options::overwrite_existing);
    auto font = Font::FromFile(path.string());
    // The file goes away before anything is drawn, so later layouts have to work from what was
    // loaded and cannot open the path again.
    std::filesystem::remove(path);
    return font;
}

TEST(Font, DrawsAGlyphIntoTheAtlasOnlyWhenALineFirstShowsIt) {
    auto font = FreshFont("lazy");
    ASSERT_TRUE(font);
    const std::uint32_t version = font->atlas()->version();
    EXPECT_GT(font->Measure("Hello", 40), 0.0f);
    EXPECT_EQ(font->GlyphsDrawn(), 0) << "measuring draws nothing";
    std::vector<Font::Glyph> glyphs;
    font->Layout("Hello", 40, glyphs);
    // Five letters but four glyphs, as the second l reuses the first.
    EXPECT_EQ(font->GlyphsDrawn(), 4);  // H, e, l, o
    EXPECT_GT(font->atlas()->version(), version) << "the renderer must upload the new glyphs";
    const std::uint32_t drawn = font->atlas()->version();
    glyphs.clear();
    font->Layout("hole", 40, glyphs);  // h is new
    EXPECT_EQ(font->GlyphsDrawn(), 5);
    font->Layout("Hello", 40, glyphs);
    EXPECT_EQ(font->GlyphsDrawn(), 5);
    EXPECT_GT(font->atlas()->version(), drawn);
}

TEST(Font, AGlyphHasTheSamePlaceAndBoxWhateverWasDrawnBefore) {
    auto first = FreshFont("a"), later = FreshFont("b");
    ASSERT_TRUE(first && later);
    std::vector<Font::Glyph> warm, a, b;
    // Fills one atlas with many glyphs first, W and g among them, while the other font draws just
    // those two. Equal texture coordinates then show that a glyph's place does not depend on
    // drawing order.
    later->Layout("The quick brown fox jumps over the lazy dog, ÀÉÎÕÜ", 40, warm);
    first->Layout("Wg", 40, a);
    later->Layout("Wg", 40, b);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i].min == b[i].min);
        EXPECT_TRUE(a[i].max == b[i].max);
        EXPECT_TRUE(a[i].uv0 == b[i].uv0);
        EXPECT_TRUE(a[i].uv1 == b[i].uv1);
    }
    EXPECT_FLOAT_EQ(first->Measure("Wg", 40), later->Measure("Wg", 40));
    // The pixels of a glyph are the same too.
    const auto& pa = first->atlas()->pixels();
    const auto& pb = later->atlas()->pixels();
    const int size = first->atlas()->width();
    int x0 = int(a[0].uv0.x * size), x1 = int(a[0].uv1.x * size);
    // Rows are counted from uv1 to uv0 because v decreases from the glyph's min corner to its max
    // corner. The other way round the loop would cover nothing. The width also scales v, which
    // relies on a square atlas.
    int y0 = int(a[0].uv1.y * size), y1 = int(a[0].uv0.y * size);
    int differing = 0, inked = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            differing += pa[y * size + x] != pb[y * size + x];
            inked += pa[y * size + x] > 128;
        }
    EXPECT_EQ(differing, 0);
    // Guards the comparison above: two blank areas would also have no differing pixels.
    EXPECT_GT(inked, 20) << "the W was drawn";
}

// Where table `tag` starts in a font file.
std::size_t TableStart(const std::vector<unsigned char>& ttf, const char* tag) {
    auto u32 = [&](std::size_t at) {
        return std::size_t(ttf[at]) << 24 | std::size_t(ttf[at + 1]) << 16 |
               std::size_t(ttf[at + 2]) << 8 | ttf[at + 3];
    };
    // The table count is a 16-bit number at byte 4, and 16-byte records follow from byte 12: the
    // tag first, the table's offset 8 bytes in. For the second record the tag is at 28 and the
    // offset at 36. Nothing checks bounds, so pass a complete font.
    const std::size_t tables = std::size_t(ttf[4]) << 8 | ttf[5];
    for (std::size_t i = 0; i < tables; ++i)
        if (std::equal(tag, tag + 4, ttf.begin() + 12 + 16 * i)) return u32(12 + 16 * i + 8);
    ADD_FAILURE() << "no table " << tag;
    // The test is already marked failed; 0 merely lets it carry on, and a patch would then land in
    // the file header.
    return 0;
}

// The font with the 16-bit field at `offset` of table `tag` set to `value`.
std::vector<unsigned char> Patched(std::vector<unsigned char> ttf, const char* tag,
                                   std::size_t offset, std::uint16_t value) {
    // The font is taken by value, so the caller's bytes stay intact and calls can be nested to
    // change several fields. Table checksums are not recomputed.
    const std::size_t at = TableStart(ttf, tag) + offset;
    ttf[at] = static_cast<unsigned char>(value >> 8);
    ttf[at + 1] = static_cast<unsigned char>(value);
    return ttf;
}

// The offset in the glyph table of the first glyph with an outline.
std::size_t FirstOutline(const std::vector<unsigned char>& ttf) {
    const std::size_t head = TableStart(ttf, "head"), loca = TableStart(ttf, "loca");
    // The format field is 16 bits at byte 50 of head, so byte 51 is its low half. Long entries
    // hold byte offsets; short ones hold half the offset, so 0x0123 means 0x0246.
    const bool longOffsets = ttf[head + 51] == 1;
    auto where = [&](std::size_t g) {
        const std::size_t at = loca + g * (longOffsets ? 4 : 2);
        return longOffsets ? std::size_t(ttf[at]) << 24 | std::size_t(ttf[at + 1]) << 16 |
                                 std::size_t(ttf[at + 2]) << 8 | ttf[at + 3]
                           : 2 * (std::size_t(ttf[at]) << 8 | ttf[at + 1]);
    };
    // Glyph g spans from entry g to entry g + 1, and equal entries mean it has no outline, as for
    // a space. The search has no upper limit, so the font must contain at least one outline.
    std::size_t g = 0;
    while (where(g + 1) == where(g)) ++g;
    return where(g);
}

TEST(Font, BytesThatAreNoUsableFontAreNamedSo) {
    std::ifstream in("content/fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(ttf.size(), 10000u) << "the shipped font was read";
    EXPECT_EQ(Font::Problem(ttf), "");
    // Offsets in the glyph patches count from the glyph's header: contour count at 0, left edge at
    // 2, first component at 10. A left edge of 0x7fff (32767) exceeds any right edge in the font.
    // A count of 0xffff reads as -1, which marks a composed glyph; its component then gets flags
    // 0x0002 and glyph index 0xfffe (65534). The 40 byte cut ends inside the second directory
    // record, which runs from 28 to 44.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* problem;
    } cases[] = {
        {"empty", {}, "is too short for a TrueType font"},
        {"text", std::vector<unsigned char>(200, 'x'), "is not a TrueType font"},
        {"cut short", std::vector<unsigned char>(ttf.begin(), ttf.begin() + 3000),
         "has a table that runs past the end of the file"},
        {"directory cut short", std::vector<unsigned char>(ttf.begin(), ttf.begin() + 40),
         "is cut short in its table directory"},
        // Damage inside the tables, where the reader would read outside the file or loop.
        {"unknown glyph location format", Patched(ttf, "head", 50, 7),
         "has an unknown glyph location format"},
        {"no horizontal metrics", Patched(ttf, "hhea", 34, 0), "has no horizontal metrics"},
        {"more glyphs than are located", Patched(ttf, "maxp", 4, 60000),
         "has horizontal metrics for fewer glyphs than it holds"},
        {"letters mapped past the glyphs", Patched(ttf, "maxp", 4, 2),
         "maps a letter to a glyph it does not hold"},
        {"glyph box inside out", Patched(ttf, "glyf", FirstOutline(ttf) + 2, 0x7fff),
         "has a glyph whose box is turned inside out"},
        {"glyph with more contours than bytes", Patched(ttf, "glyf", FirstOutline(ttf), 0x7fff),
         "has a glyph whose outline runs past its end"},
        {"composed of a glyph it does not hold",
         Patched(Patched(Patched(ttf, "glyf", FirstOutline(ttf), 0xffff), "glyf",
                         FirstOutline(ttf) + 10, 0x0002),
                 "glyf", FirstOutline(ttf) + 12, 0xfffe),
         "has a composed glyph made of a glyph it does not hold"},
        {"a collection",
         [&] {
             // Works on a copy, because ttf is also the source of the other rows.
             auto c = ttf;
             std::copy_n("ttcf", 4, c.begin());
             return c;
         }(),
         "is a font collection; one font per file is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Font::Problem(c.bytes), c.problem);
    }
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // A malformed byte costs one U+FFFD and decoding resumes at the next byte, so E2 82 gives two
    // and the A after a lone C3 survives. For a valid pair, C3 A9 joins the bits 00011 and 101001
    // into 0xE9. The split literals stop A and b from being read as further hex digits of the
    // escape.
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
