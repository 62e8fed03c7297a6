// Which element a pointer hits: the topmost raycast target, across canvases and hierarchy.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRaycast.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

// Places images at known rectangles, asks RaycastUI what lies under a point, and checks the
// graphic returned. The cases build on one another: sibling order inside one canvas, sort order
// between two, the step from the graphic hit to the object that handles the pointer, and hits on a
// turned rectangle. Points are compared as 1080 by 1920 screen coordinates with y upwards.
class UIRaycastTest : public test::UiFixture {};

TEST_F(UIRaycastTest, TopmostRaycastTargetWins) {
    Image& back = Box("Back", {0, 0}, {400, 400});
    // Spans 100 to 500 on both axes while Back spans 0 to 400, so (200, 200) lies in both and
    // (450, 450) in Front alone.
    Image& front = Box("Front", {100, 100}, {400, 400});
    Image& glass = Box("Glass", {0, 0}, {1080, 1920});
    glass.SetRaycastTarget(false);  // see-through to pointers
    struct Case {
        Vec2 point;
        Graphic* expected;
    } cases[] = {
        {{50, 50}, &back},     // only the back one
        {{200, 200}, &front},  // both: the later sibling is drawn on top
        {{450, 450}, &front},
        {{700, 700}, nullptr},  // only the glass, which pointers pass through
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaycastUI(scene(), c.point), c.expected) << c.point.x << "," << c.point.y;

    // An inactive object and a disabled graphic both drop out of the raycast, uncovering what lies
    // below: first Back, then nothing.
    front.gameObject().SetActive(false);
    EXPECT_EQ(RaycastUI(scene(), {200, 200}), &back);
    back.SetEnabled(false);
    EXPECT_EQ(RaycastUI(scene(), {200, 200}), nullptr);
}

TEST_F(UIRaycastTest, HigherSortOrderCanvasIsOnTopWhateverItsPlaceInTheScene) {
    Image& low = Box("Low", {0, 0}, {400, 400});
    GameObject& overlay = Create("Overlay");
    overlay.AddComponent<RectTransform>();
    overlay.AddComponent<Canvas>().SetSortOrder(5);
    Image& high = Box("High", {0, 0}, {400, 400}, &overlay);
    EXPECT_EQ(RaycastUI(scene(), {10, 10}), &high);
    // The hierarchy stays as it was; the new sort order alone puts the overlay beneath the
    // fixture's canvas.
    overlay.GetComponent<Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(RaycastUI(scene(), {10, 10}), &low);
    // The list runs from the bottom up, so its front element is the one drawn first and covered by
    // the rest.
    auto order = GraphicsInDrawOrder(scene());
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.front(), &high);
}

TEST_F(UIRaycastTest, HitsGoToTheNearestHandlerUpTheHierarchy) {
    Image& bg = Box("ButtonImage", {100, 100}, {300, 120});
    auto& button = bg.gameObject().AddComponent<Button>();
    // Anchors from 0 to 1 with zero size delta stretch the label over the whole image, so (150,
    // 150) hits the text before the image under it.
    RectTransform& label =
        Rect("Label", &bg.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text& text = label.gameObject().AddComponent<Text>();
    text.SetRaycastTarget(true);
    Graphic* hit = RaycastUI(scene(), {150, 150});
    ASSERT_EQ(hit, &text);
    EXPECT_EQ(FindPointerTarget(hit->gameObject()), &bg.gameObject());
    auto handlers = PointerHandlersOn(bg.gameObject());
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers[0], static_cast<PointerHandler*>(&button));
    // A disabled button no longer counts as a handler, and with no other one further up the search
    // ends in null.
    button.SetEnabled(false);
    EXPECT_EQ(FindPointerTarget(hit->gameObject()), nullptr);
}

TEST_F(UIRaycastTest, RotatedAndScaledElementsHitAsDrawn) {
    Image& bar = Box("Bar", {440, 900}, {200, 20});
    // With the pivot in the middle at (540, 960) the bar covers x 440 to 640 and y 950 to 970.
    // Turned by 90 degrees it covers x 530 to 550 and y 860 to 1060, so the two probe points swap
    // results.
    bar.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    bar.GetComponent<RectTransform>()->SetAnchoredPosition({540, 960});
    EXPECT_EQ(RaycastUI(scene(), {620, 960}), &bar);
    EXPECT_EQ(RaycastUI(scene(), {540, 1040}), nullptr);
    bar.transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    EXPECT_EQ(RaycastUI(scene(), {620, 960}), nullptr);
    EXPECT_EQ(RaycastUI(scene(), {540, 1040}), &bar);
}

}  // namespace
}  // namespace tether
