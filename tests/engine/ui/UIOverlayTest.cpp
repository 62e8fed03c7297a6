// The screen layer keeps its layouts, draw list and quads between frames: after each kind of
// change the kept results must match a build made from scratch, and must differ from before.
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIOverlay.h"
#include "engine/ui/UIRaycast.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tether {
namespace {

// The main test draws the same small interface twice through one UIOverlay, applies a single
// change, draws again, and compares that frame with one computed with the caches dropped. A frame
// is captured as a Shown value, which covers quads, layout and pointer hits, so a stale cache in
// any of the three is caught. The order matters: the kept frame must be taken before the fresh
// one, because making the fresh one invalidates the shared caches. The smaller tests check
// world-space panels and screen resizes against worked pixel values.
class UIOverlayTest : public test::UiFixture {};

// What a frame of the screen layer shows and answers: the quads, each rectangle's corners on
// screen, and which graphic a pointer hits at a few points.
struct Shown {
    std::vector<OverlayVertex> vertices;
    // One entry per rectangle, in the order of Ui::rects; one with no place on the screen gets an
    // empty list, so later entries keep their index.
    std::vector<std::vector<Vec2>> corners;
    // One entry per probe point, null where nothing is hit.
    std::vector<const Graphic*> hits;
};

// Exact comparison, with no tolerance: a kept quad should hold the very numbers that a rebuild
// gives, so even a tiny difference counts as stale.
bool Same(const OverlayVertex& a, const OverlayVertex& b) {
    return a.position == b.position && a.uv == b.uv && a.local == b.local &&
           a.halfSize == b.halfSize && a.color == b.color && a.radius == b.radius &&
           a.mode == b.mode;
}

bool Same(const Shown& a, const Shown& b) {
    // Checking the vertex counts here keeps the index below within both lists.
    if (a.vertices.size() != b.vertices.size() || a.corners != b.corners || a.hits != b.hits)
        return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (!Same(a.vertices[i], b.vertices[i])) return false;
    return true;
}

// Pixels from the bottom-left, spread over the 1080 x 1920 screen used below.
const Vec2 kProbes[] = {{300, 1000}, {540, 960}, {700, 1200}, {200, 600}, {900, 1700}};

TEST_F(UIOverlayTest, KeptResultsFollowEveryChangeOnTheNextFrame) {
    if (!Font::Default(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Two canvases: the main one with a panel (a label and a box in it) and a second panel,
    // and one drawn over it with a badge.
    struct Ui {
        GameObject* root;
        GameObject* overRoot;
        RectTransform* panel;
        RectTransform* panel2;
        Text* label;
        Image* box;
        Image* badge;
        // Read again after the change, so a case must not delete any of these. The destroy case
        // passes the Image component and not its object, which leaves the rectangle in place.
        std::vector<RectTransform*> rects;
    };
    auto build = [&]() {
        Ui ui;
        ui.root = &_canvas->gameObject();
        // Width 1080 - 80 = 1000 and height 960 - 40 = 920 around (540, 580), so the panel spans
        // (40, 120) to (1040, 1040).
        ui.panel = &Rect("Panel", nullptr, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {-80, -40});
        // Pivoted at its lower-left, which sits at (20, 960 + 20); it spans (20, 980) to (1060,
        // 1900).
        ui.panel2 = &Rect("Panel2", nullptr, {0, 0.5f}, {1, 1}, {0, 0}, {20, 20}, {-40, -40});
        auto& labelRect =
            Rect("Label", &ui.panel->gameObject(), {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        ui.label = &labelRect.gameObject().AddComponent<Text>();
        ui.label->SetText("Level 3\nGo");
        ui.label->SetFontSize(60);
        ui.box = &Box("Box", {40, 40}, {300, 200}, &ui.panel->gameObject());
        ui.box->SetColor({0.2f, 0.6f, 0.9f, 1});
        ui.box->SetCornerRadius(20);
        GameObject& over = Create("Over");
        over.AddComponent<RectTransform>();
        // The sort order puts this canvas after the main one in the draw list, so its badge is
        // drawn on top and is tried first for hits.
        over.AddComponent<Canvas>().SetSortOrder(1);
        ui.overRoot = &over;
        ui.badge = &Box("Badge", {100, 500}, {400, 400}, &over);
        ui.rects = {ui.root->GetComponent<RectTransform>(),
                    ui.panel,
                    ui.panel2,
                    &labelRect,
                    ui.box->rectTransform(),
                    over.GetComponent<RectTransform>(),
                    ui.badge->rectTransform()};
        return ui;
    };
    // Shared by all cases, so its kept results also have to survive objects being destroyed and
    // built again between them.
    UIOverlay overlay(engine());
    const Vec2 screen{1080, 1920};
    // Takes the frame the normal way, using whatever the overlay, the layouts and the raycast have
    // kept.
    auto kept = [&](const Ui& ui) {
        Shown s;
        // The output list is new on each call, so unchanged graphics must be added again from kept
        // quads and not simply left in place.
        Overlay2D out;
        overlay.BuildOverlay(out, screen);
        s.vertices = out.vertices();
        for (RectTransform* rt : ui.rects) {
            Vec2 c[4];
            bool seen = rt->GetScreenCorners(c);
            s.corners.push_back(seen ? std::vector<Vec2>(c, c + 4) : std::vector<Vec2>{});
        }
        for (Vec2 p : kProbes) s.hits.push_back(RaycastUI(scene(), p));
        return s;
    };
    // The same frame from scratch: every layout dropped, the draw list walked again and each
    // graphic's quads made anew.
    auto fresh = [&](const Ui& ui) {
        // Both caches are shared beyond this overlay, so they have to be dropped explicitly before
        // anything is read. The quads need no such step, since Populate is called directly and the
        // overlay is bypassed.
        RectTransform::InvalidateAllLayouts();
        MarkDrawOrderChanged();
        Shown s;
        Overlay2D out;
        auto graphics = GraphicsInDrawOrder(scene());
        for (Graphic* g : graphics) {
            RectTransform* rt = g->rectTransform();
            UIMapping m(rt->ToCanvasMatrix(), *rt->canvas(), screen);
            // A mapping that is not visible contributes no quads.
            if (m.visible()) g->Populate(out, m);
        }
        s.vertices = out.vertices();
        for (RectTransform* rt : ui.rects) {
            Vec2 c[4];
            bool seen = rt->GetScreenCorners(c);
            s.corners.push_back(seen ? std::vector<Vec2>(c, c + 4) : std::vector<Vec2>{});
        }
        for (Vec2 p : kProbes) {
            const Graphic* hit = nullptr;
            // Walks the draw list backwards so the topmost graphic wins, skipping those that
            // ignore pointers. This is worked out separately from RaycastUI, so it can disagree
            // with it.
            for (auto it = graphics.rbegin(); it != graphics.rend() && !hit; ++it)
                if ((*it)->raycastTarget() && (*it)->rectTransform()->ContainsScreenPoint(p))
                    hit = *it;
            s.hits.push_back(hit);
        }
        return s;
    };

    struct Case {
        const char* name;
        std::function<void(Ui&)> change;
    } cases[] = {
        {"move a parent",
         [](Ui& ui) {
             ui.panel->SetAnchoredPosition({60, 180});
         }},
        {"resize a parent",
         [](Ui& ui) {
             ui.panel->SetSizeDelta({-300, 100});
         }},
        {"pivot of a parent",
         [](Ui& ui) {
             ui.panel->SetPivot({0, 1});
         }},
        {"offsets of a parent",
         [](Ui& ui) {
             ui.panel->SetOffsetMax({-200, 0});
         }},
        {"rotate a parent's transform",
         [](Ui& ui) {
             ui.panel->transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"scale a box's transform",
         [](Ui& ui) {
             ui.box->transform().SetLocalScale({1.3f, 1.3f, 1});
         }},
        {"animate a field in place",
         [](Ui& ui) {
             const ComponentType* type = TypeRegistry::Instance().Find("RectTransform");
             // Writes the field through its address, as an animation would, so no setter runs. The
             // cast is right only while the field is a Vec2.
             void* at = type->FieldAddress(*ui.panel, *type->FindField("_anchoredPosition"));
             static_cast<Vec2*>(at)->y += 250;
             // Without this call nothing reports the write, and the old layout would still be
             // used.
             ui.panel->OnFieldsChanged();
         }},
        {"change a text", [](Ui& ui) { ui.label->SetText("Level 4"); }},
        {"text size", [](Ui& ui) { ui.label->SetFontSize(90); }},
        {"text alignment", [](Ui& ui) { ui.label->SetAlignment(TextAlignment::LowerRight); }},
        {"bold text", [](Ui& ui) { ui.label->SetBold(true); }},
        {"change a colour",
         [](Ui& ui) {
             ui.box->SetColor({1, 0, 0, 1});
         }},
        {"press tint",
         [](Ui& ui) {
             ui.box->SetTint({0.5f, 0.5f, 0.5f, 1});
         }},
        {"corner radius", [](Ui& ui) { ui.box->SetCornerRadius(0); }},
        {"re-parent",
         [](Ui& ui) { ui.box->transform().SetParent(&ui.panel2->transform(), false); }},
        {"re-parent onto the other canvas",
         [](Ui& ui) { ui.box->transform().SetParent(&ui.overRoot->transform(), false); }},
        {"sibling order", [](Ui& ui) { ui.box->transform().SetSiblingIndex(0); }},
        {"disable a graphic", [](Ui& ui) { ui.box->SetEnabled(false); }},
        {"deactivate a parent", [](Ui& ui) { ui.panel->gameObject().SetActive(false); }},
        {"destroy a graphic this frame", [](Ui& ui) { ui.box->scene().Destroy(*ui.box); }},
        {"add a graphic",
         [](Ui& ui) {
             // Not listed in Ui::rects, so the new image shows in the quads rather than in the
             // corners. It goes away with its parent panel when the case is cleared.
             GameObject& o = ui.box->scene().CreateObject("Extra", &ui.panel2->transform());
             auto& rt = o.AddComponent<RectTransform>();
             rt.SetSizeDelta({500, 300});
             o.AddComponent<Image>().SetColor({0, 1, 0, 1});
         }},
        {"canvas sort order",
         [](Ui& ui) { ui.overRoot->GetComponent<Canvas>()->SetSortOrder(-1); }},
        {"canvas reference size",
         [](Ui& ui) {
             // Half the reference size on the same screen doubles the canvas scale from 1 to 2,
             // which moves everything under this canvas but not the badge on the other one.
             ui.root->GetComponent<Canvas>()->SetReferenceResolution({540, 960});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly built interface, so changes do not add up.
        Ui ui = build();
        // Two frames with nothing changed: the second is made of kept results.
        Shown before = kept(ui);
        // Guards the cache when nothing happens: reusing results must not lose, repeat or reorder
        // quads.
        EXPECT_TRUE(Same(kept(ui), before));
        c.change(ui);
        Shown after = kept(ui);
        // Without this check, a change that has no visible effect would pass the next comparison
        // trivially.
        EXPECT_FALSE(Same(after, before)) << "the change shows nowhere: the case tests nothing";
        EXPECT_TRUE(Same(after, fresh(ui))) << "a kept result is stale";
        // Back to an empty canvas for the next case.
        for (Transform* t : std::vector<Transform*>(ui.root->transform().children()))
            scene().DestroyImmediate(t->gameObject());
        // This canvas is a root object of its own, so clearing the main canvas's children does not
        // remove it.
        scene().DestroyImmediate(*ui.overRoot);
        // The main canvas lasts through all cases, so a setting changed on it would otherwise
        // carry over into the next.
        ui.root->GetComponent<Canvas>()->SetReferenceResolution({0, 0});
    }
}

TEST_F(UIOverlayTest, AWorldPanelsQuadsFollowItAcrossTheScreen) {
    GameObject& cam = Create("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetFieldOfView(90.0f);
    GameObject& panel = Create("HealthBar");
    panel.transform().SetPosition({0, 0, 10});
    panel.transform().SetLocalScale(Vec3(0.01f));
    // 200 x 100 units at a scale of 0.01 make a bar of 2 m x 1 m.
    panel.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    panel.AddComponent<Canvas>().SetMode(CanvasMode::WorldSpace);
    GameObject& fill = Create("Fill", &panel);
    auto& fillRect = fill.AddComponent<RectTransform>();
    // Anchored to the left half of the bar with no size of its own, so its width comes entirely
    // from the anchors.
    fillRect.SetAnchors({0, 0}, {0.5f, 1});
    fillRect.SetSizeDelta({0, 0});
    fill.AddComponent<Image>();
    UIOverlay overlay(engine());
    // Returns the mean x of the quad's six vertices. The two corners on the shared diagonal are
    // counted twice, but their midpoint is the quad's centre, so the mean still is too.
    auto fillCentreX = [&] {
        Overlay2D out;
        overlay.BuildOverlay(out, {1080, 1920});
        // Just the fill's quad: the panel itself has no graphic.
        EXPECT_EQ(out.vertices().size(), 6u);
        float x = 0;
        for (const auto& v : out.vertices()) x += v.position.x / 6.0f;
        return x;
    };
    // At 96 px per metre the bar reaches 96 px each side of the centre, so the middle of its left
    // half is 48 px to the left.
    EXPECT_NEAR(fillCentreX(), 540.0f - 48.0f, 0.5f);
    panel.transform().SetPosition({2, 0, 10});  // 2 m right at 10 m: 192 px on this camera
    EXPECT_NEAR(fillCentreX(), 540.0f + 192.0f - 48.0f, 0.5f);
    fillRect.SetAnchorMax({1, 1});  // the fill grows to the whole bar
    // A full-width fill is centred on the bar, so the 48 px shift disappears.
    EXPECT_NEAR(fillCentreX(), 540.0f + 192.0f, 0.5f);
}

TEST_F(UIOverlayTest, ResizedScreenLaysTheCanvasOutAgain) {
    Image& box = Box("Box", {10, 20}, {100, 50});
    // With its anchor moved to the upper-right corner, the box starts at (1080 + 10, 1920 + 20),
    // beyond the screen. Corners are still reported there, and they now depend on the screen size.
    box.rectTransform()->SetAnchors({1, 1}, {1, 1});
    Vec2 c[4];
    ASSERT_TRUE(box.rectTransform()->GetScreenCorners(c));
    EXPECT_NEAR(c[0].x, 1090.0f, 0.05f);
    _screen->SetScreenSize({540, 960});  // half the pixels: the same layout at half scale
    // No overlay is drawn in this test, so reading the corners must itself notice the new size:
    // 1090 / 2 = 545 and 1940 / 2 = 970.
    ASSERT_TRUE(box.rectTransform()->GetScreenCorners(c));
    EXPECT_NEAR(c[0].x, 545.0f, 0.05f);
    EXPECT_NEAR(c[0].y, 970.0f, 0.05f);
}

}  // namespace
}  // namespace tether
