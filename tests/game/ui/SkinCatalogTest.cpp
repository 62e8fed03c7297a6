// The worn skin and its preference: what a stored "Skin" reads as, what choosing one stores,
// and that the other preferences are left as they were.
#include "engine/core/Prefs.h"
#include "game/ui/SkinCatalog.h"
#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace tether::test {
namespace {

using game::SkinCatalog;

// Checks how a catalog of three priced skins turns the stored index and coins into the skin worn,
// and what Select writes back. Each test fills the preferences first and calls Build afterwards,
// because the catalog is meant to meet them as they were left by an earlier run. The derived
// fixture runs a table of stored values, and the later tests cover choosing a skin and reading a
// damaged store file. catalog stays null until Build has run.
class SkinCatalogTest : public GameFixture {
protected:
    /// Three skins at 0, 50 and 100 coins.
    void Build() {
        Scene::Build build(scene());
        BuildGameScene(scene(), *loader, 1, 1);
        catalog = &Create("Skins").AddComponent<SkinCatalog>();
        // The index follows the price order: 60 coins open index 1 but not 2, 99 still leave index
        // 2 locked, and 100 open it.
        for (int price : {0, 50, 100}) {
            game::SkinInfo skin;
            skin._price = price;
            catalog->_skins.push_back(skin);
        }
    }
    // The skin key is left untouched, so a case can start with it missing.
    void Store(int level, int coins, bool haptics) {
        prefs->SetInt("Level", level);
        prefs->SetInt("Coins", coins);
        prefs->SetInt("HapticEnabled", haptics ? 1 : 0);
    }
    SkinCatalog* catalog = nullptr;
};

struct StoredSkin {
    const char* name;
    std::optional<int> stored;  // none: the key is missing
    int coins;
    int worn;
    friend void PrintTo(const StoredSkin& c, std::ostream* os) { *os << c.name; }
};

class StoredSkinTest : public SkinCatalogTest, public ::testing::WithParamInterface<StoredSkin> {};

TEST_P(StoredSkinTest, ReadsAsTheSkinWorn) {
    const StoredSkin& c = GetParam();
    Store(4, c.coins, false);
    if (c.stored) prefs->SetInt(SkinCatalog::SkinKey, *c.stored);
    Build();
    EXPECT_EQ(catalog->SelectedIndex(), c.worn);
    EXPECT_EQ(catalog->SelectedSkin(), catalog->Skin(c.worn));
}

// 99 coins with index 2 stored fall back to 0, not to index 1, although 99 would cover its price
// of 50. Index 3 equals the number of skins, so it is the first value past the end.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredSkinTest,
    ::testing::Values(StoredSkin{"Missing", std::nullopt, 500, 0}, StoredSkin{"Stored", 2, 500, 2},
                      StoredSkin{"PastTheEnd", 3, 500, 0}, StoredSkin{"Negative", -1, 500, 0},
                      StoredSkin{"Huge", 2147483647, 500, 0},
                      StoredSkin{"NotYetEarned", 2, 99, 0}, StoredSkin{"JustEarned", 2, 100, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinCatalogTest, ChoosingStoresTheIndexAndLeavesTheOtherPreferencesAlone) {
    Store(4, 60, false);
    Build();
    int changes = 0;
    Subscription counting = catalog->OnSkinChanged.Subscribe([&] { ++changes; });
    EXPECT_FALSE(catalog->Select(2)) << "100 coins not yet earned";
    EXPECT_FALSE(catalog->Select(7));
    EXPECT_FALSE(prefs->HasKey(SkinCatalog::SkinKey));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(catalog->Select(1));
    EXPECT_EQ(changes, 1);

    // Read back from the file, as the next run does.
    Prefs reread(_dir);
    // The default of -1 differs from all the stored values, so a lost key cannot pass as a kept
    // one.
    EXPECT_EQ(reread.GetInt(SkinCatalog::SkinKey, -1), 1);
    EXPECT_EQ(reread.GetInt("Level", -1), 4);
    EXPECT_EQ(reread.GetInt("Coins", -1), 60) << "a skin costs no coins";
    EXPECT_EQ(reread.GetInt("HapticEnabled", -1), 0);
    // The handler holds a reference to the local counter, so it has to go before that counter
    // does.
    catalog->OnSkinChanged.Unsubscribe(counting);
}

TEST_F(SkinCatalogTest, ADamagedStoreWearsTheFirstSkin) {
    Store(4, 500, false);
    // A valid index at first: if Reload kept the old value, 2 would still be worn and the check
    // for 0 would fail.
    prefs->SetInt(SkinCatalog::SkinKey, 2);
    {
        // Leaving the block closes the stream, so the text is in the file before Reload reads it.
        std::ofstream damaged(prefs->file(), std::ios::trunc);
        damaged << "tether-prefs 1\nCoins=500\nSkin=two\n";
    }
    prefs->Reload();
    Build();
    EXPECT_EQ(catalog->SelectedIndex(), 0);
    EXPECT_EQ(prefs->GetInt("Coins", -1), 500) << "a damaged skin costs only its own key";
    // Index 2 is affordable here, so the fallback comes from the unreadable value and not from a
    // locked skin.
    EXPECT_TRUE(catalog->IsUnlocked(2));
}

}  // namespace
}  // namespace tether::test
