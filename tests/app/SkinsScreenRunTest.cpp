// The skins screen played headless through the shipped content: the skin button opens it, a
// drag moves the row without choosing, a tap wears an earned skin on the character at once,
// a locked one stays locked, the HUD is covered while it is open, and the choice is still
// worn in the next run.
#include "app/Host.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/player/Player.h"
#include "game/ui/SkinCatalog.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tether::app {
namespace {

class SkinsScreenRunTest : public ::testing::Test {
protected:
    SkinsScreenRunTest()
        : dir(std::filesystem::temp_directory_path() /
              ("tether_skins_run_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Prefs stored(dir);
        stored.SetInt("Coins", 120);  // enough for the second and third skins
    }
    ~SkinsScreenRunTest() override {
        host.reset();
        std::filesystem::remove_all(dir);
    }

    bool StartGame() {
        host = std::make_unique<Host>();
        const char* content = std::getenv("TETHER_CONTENT");
        host->contentDir = content ? content : "content";
        host->options.headless = true;
        host->options.scene = "game";
        host->options.prefs = dir.string();
        if (!SetupHost(*host) || !StartFirstScene(*host)) return false;
        Frames(5);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->engine->Frame(1.0f / 60.0f);
    }
    GameObject* Find(const std::string& path) { return host->engine->scene().FindByPath(path); }
    InputSystem& Input() { return *InputSystem::Of(*host->engine); }
    Vec2 Centre(GameObject& o) {
        Vec2 c[4];
        o.GetComponent<RectTransform>()->GetScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    void Tap(GameObject& o) {
        Input().InjectClick(o);
        Frames(20);
    }
    void Drag(Vec2 from, float dx) {
        Input().InjectPointer(0, from, PointerPhase::Down);
        Frames(1);
        for (int k = 1; k <= 6; ++k) {
            Input().InjectPointer(0, from + Vec2(dx * k / 6.0f, 0), PointerPhase::Move);
            Frames(1);
        }
        Input().InjectPointer(0, from + Vec2(dx, 0), PointerPhase::Up);
        Frames(20);
    }
    Color TorsoColour() {
        const game::Player* player = game::Player::Instance();
        Transform* torso = player ? player->transform().Find("Body/Pivot/Torso") : nullptr;
        return torso ? torso->gameObject().GetComponent<MeshRenderer>()->color() : Color{};
    }
    int StoredSkin() { return Prefs(dir).GetInt("Skin", -1); }

    std::filesystem::path dir;
    std::unique_ptr<Host> host;
};

TEST_F(SkinsScreenRunTest, OpensScrollsWearsAndRemembers) {
    ASSERT_TRUE(StartGame());
    GameObject* panel = Find("/UI/Start/Skins");
    GameObject* button = Find("/UI/Start/SkinButton");
    ASSERT_TRUE(panel && button);
    EXPECT_FALSE(panel->activeSelf());
    const Color firstSkin = TorsoColour();

    GameObject* hud = Find("/UI/Hud");
    ASSERT_TRUE(hud && hud->activeInHierarchy());
    Tap(*button);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_FALSE(hud->activeInHierarchy()) << "the HUD shows through (its coin total twice)";
    GameObject* row = Find("/UI/Start/Skins/Viewport/Row");
    GameObject* second = Find("/UI/Start/Skins/Viewport/Row/Skin2");
    GameObject* fourth = Find("/UI/Start/Skins/Viewport/Row/Skin4");
    ASSERT_TRUE(row && second && fourth);
    auto* catalog = game::SkinCatalog::Instance();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->SelectedIndex(), 0);

    // A drag that starts on a card moves the row and chooses nothing.
    const float before = row->GetComponent<RectTransform>()->localPosition().x;
    Drag(Centre(*second), -260.0f);
    const float after = row->GetComponent<RectTransform>()->localPosition().x;
    EXPECT_LT(after, before - 100.0f) << "the row follows the finger";
    EXPECT_EQ(catalog->SelectedIndex(), 0);

    // The fourth skin costs more than the coins earned: tapping it does nothing.
    Tap(*fourth);
    EXPECT_EQ(catalog->SelectedIndex(), 0);
    EXPECT_TRUE(Find("/UI/Start/Skins/Viewport/Row/Skin4/Lock")->activeSelf());

    Tap(*second);
    EXPECT_EQ(catalog->SelectedIndex(), 1);
    EXPECT_EQ(StoredSkin(), 1);
    const Color worn = TorsoColour();
    EXPECT_NE(worn.r, firstSkin.r) << "the character changed at once";

    Tap(*Find("/UI/Start/Skins/DoneButton"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(hud->activeInHierarchy()) << "the HUD is back with the start screen";

    // The next run wears it from the start.
    host.reset();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(TorsoColour().r, worn.r);
    EXPECT_EQ(TorsoColour().g, worn.g);
}

}  // namespace
}  // namespace tether::app
