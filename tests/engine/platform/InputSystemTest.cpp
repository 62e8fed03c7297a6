// Pointers, clicks, pointer entries and the on-screen joystick driven through the input
// system, the same path the window and scripted runs use.
#include "engine/core/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

// Feeds pointer, key and stick input into the input system and checks what the UI controls make of
// it. The fixture sets up a screen without real drawing, the input system and a canvas root, under
// which the helpers place rectangles. A case injects its input, calls Step and then reads click
// counters, recorded events or the stick's direction. The joystick cases extend the same fixture
// with one stick and a record of its releases.
class InputSystemTest : public test::EngineFixture {
protected:
    InputSystemTest() {
        _screen = &engine().AddSystem(std::make_unique<NullRenderer>(Vec2(1080, 1920)));
        _input = &engine().AddSystem(std::make_unique<InputSystem>());
        GameObject& root = Create("UI");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        _root = &root;
    }

    // A rectangle from its lower-left corner, in canvas units (pixels at 1080 x 1920).
    RectTransform& Rect(const char* name, Vec2 min, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = Create(name, parent ? parent : _root);
        auto& rt = o.AddComponent<RectTransform>();
        // With anchors and pivot all at the lower left, the anchored position is the corner and
        // the size delta the whole size: {100, 100} with {200, 100} covers x 100 to 300 and y 100
        // to 200.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(min);
        rt.SetSizeDelta(size);
        o.AddComponent<Image>();
        return rt;
    }
    Button& MakeButton(const char* name, Vec2 min, Vec2 size, int* clicks) {
        auto& b = Rect(name, min, size).gameObject().AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // still be clicked.
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Press(Vec2 p, int id = 0) { _input->InjectPointer(id, p, PointerPhase::Down); }
    void Move(Vec2 p, int id = 0) { _input->InjectPointer(id, p, PointerPhase::Move); }
    void Lift(Vec2 p, int id = 0) { _input->InjectPointer(id, p, PointerPhase::Up); }

    NullRenderer* _screen;
    InputSystem* _input;
    GameObject* _root;
};

TEST_F(InputSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("A", {100, 100}, {200, 100}, &a);
    MakeButton("B", {400, 100}, {200, 100}, &b);
    // A covers x 100 to 300 and B x 400 to 600, both at y 100 to 200. So {450, 150} is on B, while
    // {50, 50} and {700, 700} are on neither.
    struct Case {
        const char* what;
        Vec2 down, up;
        int a, b;
    } cases[] = {
        {"on A", {150, 150}, {160, 140}, 1, 0},
        {"dragged off A", {150, 150}, {700, 700}, 0, 0},
        {"pressed on A, released on B", {150, 150}, {450, 150}, 0, 0},
        {"pressed on nothing, released on B", {50, 50}, {450, 150}, 0, 0},
    };
    for (const auto& c : cases) {
        a = b = 0;
        // Press and release both come before one step, so a click that begins and ends within a
        // single frame has to count.
        Press(c.down);
        Lift(c.up);
        Step();
        EXPECT_EQ(a, c.a) << c.what;
        EXPECT_EQ(b, c.b) << c.what;
    }
}

TEST_F(InputSystemTest, OnlyTheTopmostButtonGetsTheClick) {
    int under = 0, over = 0;
    MakeButton("Under", {100, 100}, {300, 300}, &under);
    Button& top = MakeButton("Over", {200, 200}, {300, 300}, &over);
    // The buttons overlap from 200 to 400 on both axes, so this point lies on both; the one
    // created later is on top.
    Press({250, 250});
    Lift({250, 250});
    Step();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // A non-interactable button still covers the one below it.
    top.SetInteractable(false);
    Press({250, 250});
    Lift({250, 250});
    Step();
    // The counters are not reset, so the 1 is still the first click.
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(InputSystemTest, ScriptedClickOnAnObjectGoesThroughThePointerPath) {
    int clicks = 0;
    Button& b = MakeButton("Start", {100, 100}, {200, 100}, &clicks);
    EXPECT_TRUE(_input->InjectClick(b.gameObject()));
    Step();
    EXPECT_EQ(clicks, 1);
    // A hidden object cannot be clicked, and says so.
    b.gameObject().SetActive(false);
    LogCapture log;
    EXPECT_FALSE(_input->InjectClick(b.gameObject()));
    EXPECT_TRUE(log.Contains("Start"));
    // This object is given no RectTransform, so it has no rectangle on the screen to click.
    GameObject& plain = Create("NotUi");
    EXPECT_FALSE(_input->InjectClick(plain));
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputSystemTest, PointerEntriesRunInOrderAndCanBeReplaced) {
    RectTransform& rt = Rect("Pad", {0, 0}, {500, 500});
    std::vector<std::string> seen;
    auto* events = &rt.gameObject().AddComponent<PointerEvents>();
    // The release entry is added first on purpose: entries are picked by kind, and the order of
    // adding counts only among those of the same kind.
    events->AddEntry(PointerEventKind::PointerUp, [&] { seen.push_back("up1"); });
    events->AddEntry(PointerEventKind::PointerDown, [&] { seen.push_back("down1"); });
    events->AddEntry(PointerEventKind::PointerDown, [&] { seen.push_back("down2"); });
    Press({10, 10});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down1", "down2"}));
    // Replaced while pressed: the release goes to the fresh component only.
    scene().Destroy(*events);
    rt.gameObject().AddComponent<PointerEvents>().AddEntry(PointerEventKind::PointerUp,
                                                           [&] { seen.push_back("up2"); });
    Lift({600, 600});  // released elsewhere: pointer-up still goes to the pressed object
    Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"down1", "down2", "up2"}));
    EXPECT_EQ(rt.gameObject().GetComponent<PointerEvents>()->entries().size(), 1u);
}

// Puts a stick on an area 900 units high. With a range of 100 and a dead zone of 0.2, a drag of 50
// units reads 0.5 and one shorter than 20 units reads zero. The release listener reads the
// direction inside the callback, so the record holds what a subscriber sees at that moment.
class JoystickTest : public InputSystemTest {
protected:
    JoystickTest() {
        RectTransform& area = Rect("Area", {0, 0}, {1080, 900});
        _stick = &area.gameObject().AddComponent<Joystick>();
        _stick->SetHandleRange(100);
        _stick->SetDeadZone(0.2f);
        _stick->OnRelease.Subscribe([this] { _releases.push_back(_stick->Direction()); });
    }
    Joystick* _stick;
    std::vector<Vec2> _releases;
};

void ExpectVec(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST_F(JoystickTest, DirectionFollowsTheTouchWithDeadZoneAndClamp) {
    Press({500, 400});
    Step();
    EXPECT_TRUE(_stick->IsHeld());
    ExpectVec(_stick->Direction(), {0, 0});  // the stick appears under the finger
    struct Case {
        Vec2 at, direction;
    } cases[] = {
        {{550, 400}, {0.5f, 0}},    {{500, 330}, {0, -0.7f}},
        {{510, 405}, {0, 0}},        // inside the dead zone
        {{800, 800}, {0.6f, 0.8f}},  // beyond the range: length 1
        {{-1000, 400}, {-1, 0}},
    };
    // One drag without a lift, each point measured from the press at {500, 400}. {800, 800} is
    // {300, 400} away, length 500, which clamps to {0.6, 0.8}; {510, 405} is about 11 units away,
    // inside the dead zone. Beyond the dead zone values are not rescaled: 70 units read 0.7.
    for (const auto& c : cases) {
        Move(c.at);
        Step();
        Vec2 d = _stick->Direction();
        ExpectVec(d, c.direction);
        EXPECT_LE(glm::length(d), 1.0f + 1e-5f);
    }
    EXPECT_TRUE(_releases.empty());
}

TEST_F(JoystickTest, ReleaseArrivesOnceWhileTheLastDirectionIsReadable) {
    Press({500, 400});
    Move({560, 480});
    Lift({560, 480});
    // The whole gesture falls into one frame, yet the listener must still see the final drag of
    // {60, 80}, that is {0.6, 0.8}. The direction returns to zero only after the callback.
    Step();
    ASSERT_EQ(_releases.size(), 1u);
    ExpectVec(_releases[0], {0.6f, 0.8f});
    ExpectVec(_stick->Direction(), {0, 0});
    EXPECT_FALSE(_stick->IsHeld());
    Step(3);
    EXPECT_EQ(_releases.size(), 1u);
}

TEST_F(JoystickTest, RangeScalesWithTheScreen) {
    // The range of 100 units is now 50 pixels, so a drag of 25 pixels reads 0.5.
    _screen->SetScreenSize({540, 960});  // half the pixels per canvas unit
    Press({250, 200});
    Move({275, 200});
    Step();
    ExpectVec(_stick->Direction(), {0.5f, 0});
}

TEST_F(JoystickTest, FloatingStickAppearsWhereTheTouchBegins) {
    RectTransform& bg = Rect("Background", {0, 0}, {200, 200}, &_stick->gameObject());
    bg.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bg.SetPivot({0.5f, 0.5f});
    bg.SetAnchoredPosition({0, 0});
    RectTransform& handle = Rect("Handle", {0, 0}, {80, 80}, &bg.gameObject());
    // Anchored to the middle of the background, so the handle's anchored position is its offset
    // from the centre and reads {0, 0} at rest.
    handle.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    handle.SetPivot({0.5f, 0.5f});
    _stick->SetVisuals(&bg, &handle);
    EXPECT_FALSE(bg.gameObject().activeSelf());

    Press({300, 250});
    Move({350, 250});
    Step();
    ASSERT_TRUE(bg.gameObject().activeSelf());
    Vec2 c[4];
    ASSERT_TRUE(bg.GetScreenCorners(c));
    // Corners 0 and 2 are opposite each other, so their mean is the centre. It stays at the press
    // point and does not follow the move.
    ExpectVec((c[0] + c[2]) * 0.5f, {300, 250});
    ExpectVec(handle.anchoredPosition(), {50, 0});
    Lift({350, 250});
    Step();
    EXPECT_FALSE(bg.gameObject().activeSelf());
    ExpectVec(handle.anchoredPosition(), {0, 0});
}

TEST_F(JoystickTest, KeysScriptsAndGamepadDriveTheSameControl) {
    _input->InjectStick({0.6f, -0.8f});
    Step();
    ExpectVec(_stick->Direction(), {0.6f, -0.8f});
    // A scripted direction holds across steps until it is released, so a new one replaces it
    // without a release in between. {3, 4} has length 5 and becomes {0.6, 0.8}.
    _input->InjectStick({3, 4});  // clamped to length 1
    Step();
    ExpectVec(_stick->Direction(), {0.6f, 0.8f});
    EXPECT_TRUE(_releases.empty());
    _input->InjectStickRelease();
    Step();
    ASSERT_EQ(_releases.size(), 1u);
    ExpectVec(_releases[0], {0.6f, 0.8f});
    ExpectVec(_stick->Direction(), {0, 0});

    _input->SetDirectionKeys(true, false, false, true);
    Step();
    // Two keys at right angles give a diagonal of length 1, not {1, 1}: one over the square root
    // of 2 on each axis.
    ExpectVec(_stick->Direction(), {0.70710677f, 0.70710677f});
    _input->SetDirectionKeys(false, false, false, false);
    Step();
    EXPECT_EQ(_releases.size(), 2u);

    _input->SetGamepadStick({0.1f, 0.1f});  // resting stick noise: nothing
    Step();
    ExpectVec(_stick->Direction(), {0, 0});
    _input->SetGamepadStick({0, -0.9f});
    Step();
    ExpectVec(_stick->Direction(), {0, -0.9f});
    _input->SetGamepadStick({0, 0});
    Step();
    // One release each for the script, the keys and the gamepad; the resting noise never began a
    // hold and so added none.
    EXPECT_EQ(_releases.size(), 3u);
}

TEST_F(JoystickTest, ATouchTakesOverAndASecondFingerIsIgnored) {
    _input->InjectStick({1, 0});
    Step();
    Press({500, 400}, 1);
    Move({500, 460}, 1);
    Step();
    EXPECT_EQ(_releases.size(), 1u);  // the scripted hold ended when the finger landed
    ExpectVec(_stick->Direction(), {0, 0.6f});
    // The second finger lands on the same area and travels 800 units, but the stick belongs to
    // pointer 1 until that one lifts.
    Press({100, 100}, 2);
    Move({900, 100}, 2);
    Step();
    ExpectVec(_stick->Direction(), {0, 0.6f});
    Lift({900, 100}, 2);
    Step();
    EXPECT_TRUE(_stick->IsHeld());
    Lift({500, 460}, 1);
    Step();
    EXPECT_EQ(_releases.size(), 2u);
}

TEST_F(JoystickTest, DestroyingTheScreenWhileHeldIsSafe) {
    RectTransform& bg = Rect("Background", {0, 0}, {200, 200}, &_stick->gameObject());
    RectTransform& handle = Rect("Handle", {0, 0}, {80, 80}, &bg.gameObject());
    _stick->SetVisuals(&bg, &handle);
    Press({500, 400});
    Move({560, 400});
    Step();
    // The stick and its visuals go with the root, so after the next step the case reads only the
    // scene and the recorded releases, not the old pointers.
    scene().Destroy(*_root);
    Step();
    Lift({560, 400});
    Step();
    EXPECT_EQ(scene().FindByName("Area"), nullptr);
    EXPECT_TRUE(_releases.empty());
}

TEST_F(JoystickTest, HidingTheControlEndsTheHoldWithoutARelease) {
    Press({500, 400});
    Move({560, 400});
    Step();
    _stick->gameObject().SetActive(false);
    // Read without a step in between: hiding must clear the direction at once. The later lift
    // belongs to a hold that has already ended, so it reports no release either.
    ExpectVec(_stick->Direction(), {0, 0});
    EXPECT_TRUE(_releases.empty());
    Lift({560, 400});
    Step();
    EXPECT_TRUE(_releases.empty());
}

}  // namespace
}  // namespace tether
