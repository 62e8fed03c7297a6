// The windowed run and the "render" sandbox: a lit ground with shapes and shadows, a label,
// a button that counts clicks and a joystick that moves the blue capsule.
#include "app/Windowed.h"
#include "app/StopSignals.h"

#include "engine/core/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>

namespace tether::app {

// Sandbox registry

namespace {
// The map is a function-local static, built on the first call. Registrations run while
// namespace-scope variables are initialised, in an order C++ leaves open between source files, so
// a plain global map could be used before it was constructed.
std::map<std::string, SandboxBuilder>& Sandboxes() {
    static std::map<std::string, SandboxBuilder> all;
    return all;
}
}  // namespace

// Returns true only so that a namespace-scope constant can be initialised with the call, which is
// how kRenderSandbox registers itself. Registering a name again replaces the earlier builder.
bool RegisterSandbox(const std::string& name, SandboxBuilder build) {
    Sandboxes()[name] = std::move(build);
    return true;
}

// An unknown name gives false and leaves the scene untouched.
bool BuildSandbox(const std::string& name, Engine& engine) {
    auto it = Sandboxes().find(name);
    if (it == Sandboxes().end()) return false;
    // Named so that it lives until the builder has returned; an unnamed temporary would be
    // destroyed before the builder ran.
    Scene::Build build(engine.scene());
    it->second(engine);
    return true;
}

// The names come out in alphabetical order, because the map is sorted by key, whatever order the
// sandboxes were registered in.
std::vector<std::string> SandboxNames() {
    std::vector<std::string> names;
    for (auto& [name, b] : Sandboxes()) names.push_back(name);
    return names;
}

// Windowed run

bool OpenWindow(Host& host) {
    WindowOptions wo;
    wo.fullscreen = host.options.fullscreen;
    // The callback holds host by reference, so host must stay alive for as long as the callback
    // can be called.
    wo.onDisplayReady = [&host] { host.startup.Mark("display"); };
    host.window = Window::Open(wo);
    if (!host.window) {
        Log::Error("no window could be opened (is a display available?); try --headless");
        return false;
    }
    host.startup.Mark("window");
    return true;
}

// Needs OpenWindow to have succeeded first; without a window it returns false. The size callback
// keeps a raw pointer to the window, so host.window must not be replaced or released while the
// renderer can still ask for its size.
bool InstallRenderer(Host& host) {
    Window* window = host.window.get();
    if (!window) return false;
    auto renderer =
        std::make_unique<GlRenderer>([window] { return window->DrawableSize(); }, window->gles());
    // Initialised before it is handed to the engine: a renderer that fails is destroyed here, the
    // engine never holds it, and WindowedFrames::Begin then finds none and refuses to run.
    if (!renderer->Initialise()) return false;
    host.startup.Mark("renderer");
    host.engine->AddSystem(std::move(renderer));
    return true;
}

// Prepares the loop and must return true before Step is called, as Step uses the window and the
// renderer without checking them. On false, code() holds the exit code: 1 for a missing window or
// renderer, 2 for an input script that could not be loaded.
bool WindowedFrames::Begin() {
    Engine& engine = *_host.engine;
    if (!_host.window || !engine.GetSystem<GlRenderer>()) {
        Log::Error("the windowed loop needs the window and its renderer");
        _code = 1;
        return false;
    }
    const Options& o = _host.options;
    _frames = o.frames;
    // A negative count means no frame limit, and the screenshot is taken on the last counted
    // frame, so a screenshot without a count needs a limit; it gets 30 frames. A count given
    // explicitly is kept.
    if (!o.screenshot.empty() && _frames < 0) _frames = 30;

    // Scripted input plays in a window too (demos, screenshots of a held stick).
    if (!o.input.empty()) {
        std::vector<std::string> errors;
        _script = InputScript::Load(o.input, errors);
        if (!_script) {
            for (const std::string& e : errors) Log::Error(e);
            _code = 2;
            return false;
        }
    }
    _last = Clock::now();
    return true;
}

// Runs one frame and tells whether another should follow. Stop requests are looked at only on
// entry, so one that arrives in the middle of a frame lets that frame be drawn and presented, and
// the next call returns false. The last counted frame also returns false, but after it has been
// shown.
bool WindowedFrames::Step() {
    Engine& engine = *_host.engine;
    Window* window = _host.window.get();
    const Options& o = _host.options;
    if (engine.quitRequested() || StopSignal()) return false;
    if (!window->PumpEvents(engine, InputSystem::Of(engine))) return false;
    // Goes after the window's events and before engine.Frame, so the scripted input is in place
    // when this frame's updates read it.
    if (_script) _script->BeforeFrame(engine);
    BeforeFrame(_host);
    _frameStart = Clock::now();
    float real = std::chrono::duration<float>(_frameStart - _last).count();
    _last = _frameStart;
    // A given step is used for every frame, whatever the real time. Otherwise the first frame,
    // which has no frame before it to measure from, takes 1/60 s, and later ones take the time
    // between two frame starts, which includes presenting and the pacing sleep.
    float dt = o.dtGiven ? o.dt : (_frame == 0 ? 1.0f / 60.0f : real);
    engine.Frame(dt);
    // _frame counts from 0: with _frames at 30 the last frame is number 29, since 29 + 1 >= 30. A
    // count of 0 still runs one frame.
    bool lastFrame = _frames >= 0 && _frame + 1 >= _frames;
    // Written after the frame is drawn but before Present, because a buffer swap leaves the back
    // buffer's contents undefined. A failed write only sets the exit code; the frame is still
    // shown.
    if (lastFrame && !o.screenshot.empty() &&
        !engine.GetSystem<GlRenderer>()->WriteScreenshot(o.screenshot))
        _code = 1;
    window->Present();
    // Marked after Present, so the time includes showing the frame. The mark also guards
    // FinishStartup, which therefore runs once, after the first frame.
    if (!_host.startup.Has("firstFrame")) {
        _host.startup.Mark("firstFrame");
        FinishStartup(_host);
    }
    // Asked after each frame until the start screen is up; once marked, the Has test skips the
    // StartScreenShown call.
    if (!_host.startup.Has("startScreen") && StartScreenShown(_host))
        _host.startup.Mark("startScreen");
    ++_frame;
    return !lastFrame;
}

// Leaves with Begin's code when the setup fails; otherwise steps until a frame says stop and
// returns the code gathered on the way.
int RunWindowed(Host& host) {
    WindowedFrames frames(host);
    if (!frames.Begin()) return frames.code();
    Engine& engine = *host.engine;
    while (frames.Step()) {
        // Pace to the target frame rate (-1: as fast as the display's swap allows).
        int target = engine.time().targetFrameRate;
        // Read anew after each frame, so a target changed during play takes effect at once. Zero
        // is treated like a negative value: no sleep.
        if (target > 0) {
            using Clock = std::chrono::steady_clock;
            // The deadline counts from this frame's start, not from now. At 60 frames a second it
            // lies 16.7 ms after the start: a frame that took 10 ms sleeps about 6.7 ms, one that
            // took 20 ms does not sleep, and the delay is not carried over to the next frame.
            auto next = frames.frameStart() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / target));
            std::this_thread::sleep_until(next);
        }
    }
    return frames.code();
}

// The render sandbox

namespace {

// Text that is not a colour gives a default Color instead of failing.
Color Hex(const char* hex) {
    return Color::FromHex(hex).value_or(Color{});
}

/// Moves its object on the ground plane where a joystick points.
class SandboxStickMover : public Component {
public:
    Ref<Joystick> stick;
    float speed = 5.0f;
    void Update() override {
        Joystick* j = stick.Get();
        if (!j) return;
        Vec2 d = j->Direction();
        // The stick's y is laid on the ground's z, and height stays out of it. Scaling by
        // deltaTime makes the speed independent of the frame rate: a direction of (0, 1) at 1/60 s
        // moves 5 / 60, about 0.083 units.
        transform().Translate(Vec3(d.x, 0.0f, d.y) * speed * time().deltaTime);
        // A centred stick has no heading to look along, so the object keeps the way it last faced.
        if (d != Vec2(0.0f)) transform().SetRotation(math::LookRotation({d.x, 0.0f, d.y}));
    }
};

/// Stretches an arrow sprite back and forth, as the aim arrow does while the stick is held.
class SandboxArrowPulse : public Component {
public:
    void Update() override {
        // Used unchecked: the object must also carry a SpriteRenderer, which BuildRenderSandbox
        // adds before this component.
        auto* s = GetComponent<SpriteRenderer>();
        // The sine runs from -1 to 1, so the size swings between 1.1 and 1.8, once in about 2.1
        // seconds.
        float w = 1.1f + 0.35f * (1.0f + std::sin(static_cast<float>(time().time) * 3.0f));
        s->SetSize({w, w});
        Vec3 p = transform().localPosition();
        // Moves the centre by half the size, so the near edge stays at z 2.4 while the tip travels
        // between 3.5 and 4.2.
        transform().SetLocalPosition({p.x, p.y, 2.4f + w * 0.5f});
    }
};

// Position and scale are local: under a scaled parent both are multiplied by the parent's scale,
// which the player's eyes have to allow for.
GameObject& Shape(Scene& scene, const char* name, MeshKind mesh, const char* color, Vec3 pos,
                  Vec3 scale, Transform* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(mesh);
    r.SetColor(Hex(color));
    return o;
}

// With equal anchors, size is the box's own size. With anchors apart, the box stretches with its
// parent and size is added to that span, so zero fills it exactly and a negative value insets it.
RectTransform& UiBox(Scene& scene, const char* name, Transform* parent, Vec2 anchorMin,
                     Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject& o = scene.CreateObject(name, parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

Text& Label(Scene& scene, const char* name, Transform* parent, const std::string& text, float size,
            const Color& color, bool bold) {
    RectTransform& rt = UiBox(scene, name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& t = rt.gameObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetBold(bold);
    return t;
}

void BuildRenderSandbox(Engine& engine) {
    Scene& scene = engine.scene();

    // Camera and sun, as the game's action view frames the player.
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 13.0f, -8.0f});
    cam.transform().SetEulerAngles({58.0f, 0.0f, 0.0f});
    auto& camera = cam.AddComponent<Camera>();
    camera.SetFieldOfView(50.0f);
    camera.SetBackgroundColor(Hex("#F3E9DC"));
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    sun.AddComponent<Light>();

    // Sand ground with tiles.
    GameObject& level = scene.CreateObject("Level");
    Shape(scene, "Ground", MeshKind::Plane, "#F3E9DC", {0, 0, 4}, {30, 1, 50}, &level.transform());
    // Lays a tile on every second cell of a 7 by 12 grid, 42 in all. The test also holds for
    // negative sums, as an even number leaves remainder 0 whatever its sign. The height of 0.005
    // keeps the tiles from flickering against the ground plane at 0.
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 8; ++z)
            if ((x + z) % 2 == 0)
                Shape(scene, "Tile", MeshKind::Plane, "#E8DCCB", {x * 2.0f, 0.005f, z * 2.0f},
                      {2, 1, 2}, &level.transform())
                    .GetComponent<MeshRenderer>()
                    ->SetCastShadows(false);

    // Walls, enemies, mechanisms.
    Shape(scene, "Wall", MeshKind::Cube, "#7A8BA6", {-2.5f, 0.6f, 8.0f}, {5.0f, 1.2f, 0.6f},
          &level.transform());
    Shape(scene, "Wall", MeshKind::Cube, "#7A8BA6", {5.0f, 0.6f, 4.0f}, {0.6f, 1.2f, 6.0f},
          &level.transform());
    GameObject& enemy = Shape(scene, "Enemy", MeshKind::Cube, "#F25C54", {-2.5f, 0.5f, 4.5f},
                              {0.9f, 1.0f, 0.9f}, &level.transform());
    Shape(scene, "Enemy", MeshKind::Cube, "#F25C54", {2.2f, 0.5f, 6.0f}, {0.9f, 1.0f, 0.9f},
          &level.transform());
    Shape(scene, "Shooter", MeshKind::Cylinder, "#FF8C42", {3.0f, 0.6f, 1.5f}, {0.8f, 0.6f, 0.8f},
          &level.transform());
    Shape(scene, "Boss", MeshKind::Cone, "#9B5DE5", {-3.2f, 0.9f, 0.5f}, {1.6f, 1.8f, 1.6f},
          &level.transform());
    Shape(scene, "Debris", MeshKind::Cube, "#F4A259", {1.2f, 0.3f, 9.5f}, {0.6f, 0.6f, 0.6f},
          &level.transform());
    Shape(scene, "Gate", MeshKind::Cube, "#4A5060", {2.0f, 0.8f, 8.0f}, {2.0f, 1.6f, 0.3f},
          &level.transform());
    Shape(scene, "Finish", MeshKind::Cylinder, "#2EC4B6", {0.0f, 0.03f, 11.0f}, {2.4f, 0.03f, 2.4f},
          &level.transform());

    // The player (capsule with eyes) and the ball with its aim arrow.
    GameObject& player = Shape(scene, "Player", MeshKind::Capsule, "#2F9BFF", {0.0f, 0.55f, -2.0f},
                               {0.7f, 0.55f, 0.7f});
    player.transform().SetEulerAngles({0.0f, 200.0f, 0.0f});
    // The eyes inherit the player's uneven scale of (0.7, 0.55, 0.7), so their size is divided by
    // it: 0.22 / 0.55 * 0.55 gives 0.22 again, and the spheres stay round. Change the player's
    // scale and these divisors must follow.
    for (float side : {-0.18f, 0.18f})
        Shape(scene, "Eye", MeshKind::Sphere, "#FFFFFF", {side / 0.7f, 0.55f, 0.42f},
              {0.22f / 0.7f, 0.22f / 0.55f, 0.22f / 0.7f}, &player.transform());
    GameObject& ball =
        Shape(scene, "Ball", MeshKind::Sphere, "#FFC83D", {0.0f, 0.5f, 1.8f}, {1, 1, 1});
    GameObject& arrow = scene.CreateObject("AimArrow");
    arrow.transform().SetLocalPosition({0.0f, 0.02f, 2.8f});
    // Turned a quarter about x, the upright sprite lies flat on the ground, just above the tiles.
    arrow.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    auto& sprite = arrow.AddComponent<SpriteRenderer>();
    sprite.SetShape(SpriteShape::Arrow);
    sprite.SetColor(Color{1, 1, 1, 0.8f});
    arrow.AddComponent<SandboxArrowPulse>();
    (void)ball;

    // Screen layer: title, counter, a button and the joystick.
    GameObject& canvasObj = scene.CreateObject("UI");
    canvasObj.AddComponent<RectTransform>();
    canvasObj.AddComponent<Canvas>();
    Transform* root = &canvasObj.transform();
    const Color ink = Hex("#1E2A3A");

    RectTransform& title = UiBox(scene, "Title", root, {0.5f, 1}, {0.5f, 1}, {0, -150}, {640, 130});
    auto& titleImg = title.gameObject().AddComponent<Image>();
    // Half the height of 130, which makes the ends full half circles; the other rounded boxes
    // follow the same rule, so a new height needs a new radius.
    titleImg.SetCornerRadius(65);
    titleImg.SetColor(Color{1, 1, 1, 0.92f});
    Label(scene, "Text", &title.transform(), "Level 1", 64, ink, true);

    RectTransform& coins = UiBox(scene, "Coins", root, {1, 1}, {1, 1}, {-170, -150}, {240, 100});
    coins.gameObject().AddComponent<Image>().SetCornerRadius(50);
    coins.gameObject().GetComponent<Image>()->SetColor(Color{1, 1, 1, 0.92f});
    RectTransform& coinDot =
        UiBox(scene, "Dot", &coins.transform(), {0, 0.5f}, {0, 0.5f}, {50, 0}, {60, 60});
    auto& dot = coinDot.gameObject().AddComponent<Image>();
    dot.SetCircle(true);
    dot.SetColor(Hex("#FFC83D"));
    Text& coinText = Label(scene, "Count", &coins.transform(), "250", 52, ink, true);
    coinText.SetAlignment(TextAlignment::MiddleRight);
    coinText.GetComponent<RectTransform>()->SetOffsetMax({-30, 0});

    RectTransform& button =
        UiBox(scene, "TapButton", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {560, 160});
    auto& buttonImg = button.gameObject().AddComponent<Image>();
    buttonImg.SetCornerRadius(80);
    buttonImg.SetColor(Hex("#FF7A00"));
    auto& btn = button.gameObject().AddComponent<Button>();
    Text& btnText =
        Label(scene, "Text", &button.transform(), "TAP TO PLAY", 60, {1, 1, 1, 1}, true);
    // Keeps the label, which covers the whole button, from taking the pointer in place of the
    // button's image.
    btnText.SetRaycastTarget(false);
    RectTransform& countBox =
        UiBox(scene, "Clicks", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 70});
    Text& clicks = Label(scene, "Text", &countBox.transform(), "Clicks: 0", 44, ink, false);
    // The listener outlives this function, so the count lives on the heap and is shared by every
    // copy of the lambda. The text is held through a Ref and checked at each click; once it is
    // gone, clicks are no longer counted.
    auto counter = std::make_shared<int>(0);
    Ref<Text> clicksRef(&clicks);
    btn.onClick.AddListener(&btn, [counter, clicksRef] {
        if (Text* t = clicksRef.Get()) t->SetText("Clicks: " + std::to_string(++*counter));
    });

    RectTransform& area = UiBox(scene, "JoystickArea", root, {0, 0}, {1, 0.45f}, {0, 0}, {0, 0});
    // Fully transparent, yet still a raycast target: it makes the lower 45% of the screen respond
    // to touch. The background and handle drawn over it have their raycasts turned off so they
    // don't get in the way.
    area.gameObject().AddComponent<Image>().SetColor(Color{1, 1, 1, 0});
    auto& stick = area.gameObject().AddComponent<Joystick>();
    RectTransform& bg = UiBox(scene, "Background", &area.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0, 0}, {340, 340});
    auto& bgImg = bg.gameObject().AddComponent<Image>();
    bgImg.SetCircle(true);
    bgImg.SetColor(Color{0.12f, 0.16f, 0.23f, 0.18f});
    bgImg.SetRaycastTarget(false);
    RectTransform& handle =
        UiBox(scene, "Handle", &bg.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& handleImg = handle.gameObject().AddComponent<Image>();
    handleImg.SetCircle(true);
    handleImg.SetColor(Color{1, 1, 1, 0.95f});
    handleImg.SetRaycastTarget(false);
    stick.SetVisuals(&bg, &handle);
    player.AddComponent<SandboxStickMover>().stick = &stick;

    // A world-space health bar over the first enemy.
    GameObject& barObj = scene.CreateObject("HealthBar", &enemy.transform());
    barObj.transform().SetLocalPosition({0.0f, 1.1f, 0.0f});
    // Set once to the camera's rotation so the bar faces the view; that is enough because nothing
    // in this scene turns the camera or the enemy.
    barObj.transform().SetRotation(cam.transform().rotation());
    // Dividing by the enemy's scale cancels what the bar inherits, leaving 0.01 world units for
    // each screen unit: the 120 by 18 bar is about 1.2 by 0.18 in the world.
    barObj.transform().SetLocalScale(Vec3(0.01f) / enemy.transform().localScale());
    auto& barRect = barObj.AddComponent<RectTransform>();
    barRect.SetSizeDelta({120, 18});
    barObj.AddComponent<Canvas>().SetMode(CanvasMode::WorldSpace);
    auto& barBg = barObj.AddComponent<Image>();
    barBg.SetColor(Color{1, 1, 1, 0.9f});
    barBg.SetCornerRadius(9);
    RectTransform& fill =
        UiBox(scene, "Fill", &barObj.transform(), {0, 0}, {1, 1}, {0, 0}, {-6, -6});
    auto& fillImg = fill.gameObject().AddComponent<Image>();
    fillImg.SetColor(Hex("#F25C54"));
    fillImg.SetCornerRadius(6);
    auto& slider = barObj.AddComponent<Slider>();
    slider.SetFillRect(&fill);
    slider.SetValue(0.65f);

    // The debug layer (F1) shows the leash around the ball.
    struct Leash : Component {
        void Update() override {
            // Looked up by name every frame, so the ball must keep the name "Ball"; when none is
            // found, nothing is drawn.
            if (auto* b = scene().FindByName("Ball"))
                engine().debugDraw().DrawWireSphere(b->transform().position(), 4.0f,
                                                    {0.2f, 0.8f, 0.3f, 1});
        }
    };
    scene.CreateObject("Leash").AddComponent<Leash>();
}

// Exists for its initialiser, which registers the builder before the sandbox can be asked for by
// name; nothing is built until BuildSandbox is called.
const bool kRenderSandbox = RegisterSandbox("render", BuildRenderSandbox);

}  // namespace
}  // namespace tether::app
