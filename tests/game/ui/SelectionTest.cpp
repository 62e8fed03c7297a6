// The selection kit: one selected button in a group, a press that becomes a drag scrolls the
// row instead of selecting, the row stops at its limits, and buttons pulse and buzz on press.
#include "engine/animation/Tween.h"
#include "engine/platform/HapticsRecorder.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "game/ui/ExtensionMethods.h"
#include "game/ui/SelectionButton.h"
#include "game/ui/SelectionGroupScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tether::game {
namespace {

// Drives a row of four cards inside a narrower viewport with injected pointer events and checks
// selection, scrolling, scale and haptics. The constructor only builds the objects; Init then
// initialises the scroll rect and hands each button the whole group. Press plays a complete
// gesture and waits for the tweens, after which tests read Selected, RowX or the recorded haptics.
// How far the pointer travels decides the outcome: a short press selects, a longer one moves the
// row.
class SelectionTest : public tether::test::UiFixture {
protected:
    // The row is 400 wider than the view, so it can move 200 to either side of the middle.
    static constexpr float kRowWidth = 1000.0f, kViewWidth = 600.0f;

    SelectionTest() {
        engine().project().referenceResolution = {1080, 1920};
        input = &engine().AddSystem(std::make_unique<InputSystem>());
        engine().SetService<Haptics>(&haptics);
        Scene::Build build(scene());
        RectTransform& view = Rect("Viewport", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0, 0}, {kViewWidth, 300});
        row = &Rect("Row", &view.gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0},
                    {kRowWidth, 300});
        row->gameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // catches drags between
        scroll = &view.gameObject().AddComponent<SelectionGroupScrollRect>();
        scroll->content = row;
        scroll->viewport = &view;
        // A press that moves 5 stays a tap, while one that moves 150 becomes a scroll.
        scroll->scrollThreshold = 20.0f;
        for (int i = 0; i < 4; ++i) {
            // The centres lie at -375, -125, 125 and 375. Cards 200 wide then leave gaps of 50
            // between them and 25 at each end of the row.
            RectTransform& r = Rect("Card", &row->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {-375.0f + 250.0f * i, 0}, {200, 200});
            r.gameObject().AddComponent<Image>();
            r.gameObject().AddComponent<Button>();
            auto& b = r.gameObject().AddComponent<SelectionButton>();
            b.buttonIndex = i;
            b.isSelectable = i != 3;  // the last one is locked
            b._groupScrollRect = scroll;
            buttons.push_back(&b);
        }
    }
    // Kept out of the constructor so that a test can call Initialize itself and count what it
    // attaches.
    void Init() {
        scroll->Initialize();
        for (SelectionButton* b : buttons) b->Initialize(buttons);
        Step(1);
    }
    /// The card's centre on screen now.
    Vec2 Centre(int i) {
        // Corners 0 and 2 are opposite each other, so their mean is the centre. Ask again after a
        // scroll, since the cards move with the row.
        Vec2 c[4];
        buttons[i]->GetComponent<RectTransform>()->GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    /// A press at `from`, moves by `by` over a few frames, and a release there.
    void Press(Vec2 from, Vec2 by) {
        input->InjectPointer(0, from, PointerPhase::Down);
        Step(1);
        // The travel is split into quarters: -150 arrives as -37.5, -75, -112.5 and -150. Each
        // position gets its own frame, so the drag is seen as a movement and not as one jump.
        for (int k = 1; k <= 4; ++k) {
            input->InjectPointer(0, from + by * (k / 4.0f), PointerPhase::Move);
            Step(1);
        }
        input->InjectPointer(0, from + by, PointerPhase::Up);
        Step(1);
        Step(20);  // tweens settle
    }
    std::vector<int> Selected() {
        std::vector<int> out;
        // Gathers all selected buttons instead of stopping at the first, so a test also notices
        // two selected at once or none.
        for (SelectionButton* b : buttons)
            if (b->isSelected) out.push_back(b->buttonIndex);
        return out;
    }
    float RowX() { return row->localPosition().x; }

    InputSystem* input = nullptr;
    HapticsRecorder haptics;
    RectTransform* row = nullptr;
    SelectionGroupScrollRect* scroll = nullptr;
    std::vector<SelectionButton*> buttons;
};

TEST_F(SelectionTest, ExactlyOneIsSelectedAndTheOthersShrinkBack) {
    Init();
    struct Case {
        int pressed;
        std::vector<int> selected;
    };
    // The cases share one row and build on each other. Pressing 1 again keeps it selected, and the
    // locked 3 leaves 1 in place until 2 takes over.
    const Case cases[] = {{0, {0}}, {1, {1}}, {1, {1}}, {3, {1}} /* locked */, {2, {2}}};
    for (const Case& c : cases) {
        Press(Centre(c.pressed), {5, 0});  // within the threshold: a tap
        EXPECT_EQ(Selected(), c.selected) << "after pressing " << c.pressed;
        for (SelectionButton* b : buttons)
            EXPECT_FLOAT_EQ(b->transform().localScale().x, b->isSelected ? 1.15f : 1.0f);
    }
    // Calls Select directly, without a pointer, so the lock must hold in the button itself and not
    // just in the handling of presses.
    buttons[3]->Select();
    EXPECT_EQ(Selected(), (std::vector<int>{2})) << "a locked button cannot be selected";
    buttons[0]->Deselect();
    EXPECT_EQ(Selected(), (std::vector<int>{2})) << "deselecting one not selected does nothing";
}

TEST_F(SelectionTest, APressThatTravelsScrollsTheRowAndSelectsNothing) {
    Init();
    const float start = RowX();
    EXPECT_FLOAT_EQ(start, scroll->MaxScrollCoordX()) << "the row starts at its left limit";
    EXPECT_FLOAT_EQ(scroll->MaxScrollCoordX(), (kRowWidth - kViewWidth) / 2);
    EXPECT_FLOAT_EQ(scroll->MinScrollCoordX(), -(kRowWidth - kViewWidth) / 2);

    // The first move of 37.5 already passes the threshold of 20. The part of the way spent before
    // the scroll begins is lost, so the row moves by more than 100 but less than the full 150.
    Press(Centre(1), {-150, 0});
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(scroll->IsScrolling()) << "the release ends the scroll";
    // The scroll starts once the pointer is past the threshold, and follows it from there.
    EXPECT_LT(RowX(), start - 100.0f);
    EXPECT_GT(RowX(), start - 150.0f);
    EXPECT_EQ(row->transform().localPosition().y, 0.0f);

    // Far to either side: held at the limits.
    Press(Centre(2), {-2000, 0});
    EXPECT_FLOAT_EQ(RowX(), scroll->MinScrollCoordX());
    // From the left end at -200 this drag would carry the row to 2800 if nothing held it at 200.
    // The 40 upwards must not shift the row at all, as it scrolls along x only.
    Press(Centre(1), {3000, 40});
    EXPECT_FLOAT_EQ(RowX(), scroll->MaxScrollCoordX());
    EXPECT_FLOAT_EQ(row->localPosition().y, 0.0f);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionTest, TravelUpToTheThresholdIsATapAndBeyondItAScroll) {
    Init();
    struct Case {
        int pressed;
        Vec2 by;
        std::vector<int> selected;  // after the release
    };
    // The threshold is 20: a move of exactly 20, along either axis or both, still selects;
    // a little more makes the press a scroll, which keeps the selection as it was.
    const Case cases[] = {{1, {20, 0}, {1}}, {2, {0, -20}, {2}}, {0, {12, 16}, {0}},
                          {1, {-20.5f, 0}, {0}}};
    for (const Case& c : cases) {
        Press(Centre(c.pressed), c.by);
        EXPECT_EQ(Selected(), c.selected)
            << "pressing " << c.pressed << " by (" << c.by.x << ", " << c.by.y << ")";
    }
}

TEST_F(SelectionTest, DraggingTheRowBetweenCardsScrollsItToo) {
    Init();
    const float start = RowX();
    // The middle of the 50 wide gap, 25 from the nearest card edges. No card lies under it, so the
    // press lands on the row's own transparent image.
    const Vec2 gap = (Centre(0) + Centre(1)) * 0.5f;
    Press(gap, {-100, 0});
    // On the row itself no travel is lost to the threshold: the row follows the whole 100, which
    // also keeps it inside its limits.
    EXPECT_NEAR(RowX(), start - 100.0f, 1e-3f);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionTest, InitializingTwiceAttachesTheRowsEntriesOnce) {
    // Init is left out here, so these two calls are the only ones that attach anything.
    scroll->Initialize();
    scroll->Initialize();
    Step(1);
    std::vector<PointerEvents*> events;
    row->gameObject().GetComponents(events);
    ASSERT_EQ(events.size(), 1u);
    // Entries that piled up would give 4 here, and a second component would already fail the check
    // above.
    EXPECT_EQ(events[0]->entries().size(), 2u);
}

TEST_F(SelectionTest, PressesBuzzOnlyForSelectableButtonsAndPulsePlainOnes) {
    Init();
    Press(Centre(3), {0, 0});
    EXPECT_TRUE(haptics.played().empty()) << "the locked card is silent";
    Press(Centre(0), {0, 0});
    EXPECT_EQ(haptics.played().size(), 1u);

    // A plain button: shrinks while held, grows back on release, and calls back on press.
    Image& plain = Box("Plain", {100, 100}, {200, 100});
    Button& button = plain.gameObject().AddComponent<Button>();
    int pressed = 0;
    // Attached twice with the same arguments on purpose. If the entries added up, one press would
    // raise `pressed` to 2 and the haptics count to 3.
    ExtensionMethods::ApplyBasicAttributes(button, true, 0.2f, 0.2f, [&] { ++pressed; });
    ExtensionMethods::ApplyBasicAttributes(button, true, 0.2f, 0.2f, [&] { ++pressed; });
    Step(1);
    input->InjectPointer(0, {200, 150}, PointerPhase::Down);
    // The pointer stays down during these frames, so the scale is read with the button still held
    // and its shrinking finished.
    Step(12);
    EXPECT_FLOAT_EQ(plain.transform().localScale().x, 0.8f);
    EXPECT_EQ(pressed, 1) << "applied twice, the entries are replaced, not doubled";
    EXPECT_EQ(haptics.played().size(), 2u);
    input->InjectPointer(0, {200, 150}, PointerPhase::Up);
    Step(12);
    EXPECT_FLOAT_EQ(plain.transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace tether::game
