// The reward entries' names, icons, qualities and counts over small tables, the price icons, the
// guild and shop entries, resource pictures loaded into loaders and the pets' models, with a
// window side, the stores and a world with or without a client player.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Player.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/PanelParams.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ScratchPackage.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;

namespace {

// The span only points into the text and copies nothing, so it must not outlive the text it was
// made from.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class DropFunTest : public ::testing::Test {
protected:
    // The order follows what needs what: the clock is set before the engine player runs its first
    // frame, the tables and texts are in place before the UI starts, and the stores and the world
    // come last. TearDown takes them down in reverse.
    void SetUp() override {
        zvtest::ResetGlobals();
        platform::engine::Clock::Instance().UseManual(1000);
        m_Player =
            std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
        m_Player->RunFrames(1, 1.0f / 60);
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        // Most of these keys are a fixed word followed by the entry's parameter, such as "gold1"
        // for parameter 1. Only the keys listed have a text. An entry whose key is absent gets an
        // empty name, which many rows of the case table rely on.
        m_Config->m_Languages[LAN_TYPE::UI] = {
            {"NameCount", "{0} x{1}"},
            {"money0", "Coins"},
            {"gold1", "Gem pouch"},
            {"randomCard2", "Blue draw"},
            {"currency3", "Free pick"},
            {"DropTongPassportExp", "Guild pass exp"},
            {"LoginDaysRedeem2", "Day 2 gift"},
            {"tiptitle_cupadd", "Cups"},
            {"tiptitle_SeasonChallegeScore", "Season score"},
            {"randomCoreCard", "Core draw"},
            {"sysopencup", "opens at {0} cups"},
        };
        m_Config->m_Languages[LAN_TYPE::Card] = {{"101", "Knight"}, {"102", "Season hero"}};
        m_Config->m_Languages[LAN_TYPE::CardSkinTB] = {{"81", "Gold Knight"}};
        m_Config->m_Languages[LAN_TYPE::PetTB] = {{"1", "Fox"}};
        m_Config->m_Languages[LAN_TYPE::MachineTB] = {{"1", "Egg machine"}};
        // The tables are tab-separated text with a header row. Card 101 is the ordinary card, and
        // 102 is the one the season table below points to.
        Load(&ConfigExport::LoadCardSetting, "CardSetting.bytes",
             "CardID\tOccupation\tQuality\ticonName\tName\n"
             "101\t2\t3\tcard_icon_101\t101\n102\t5\t4\tcard_icon_102\t102\n");
        Load(&ConfigExport::LoadSeasonSpecialCard, "SeasonSpecialCard.bytes",
             "SeasonIndex\tCardID1\tSeasonCardID\n1\t102\t102\n");
        // Skin 82 belongs to card 999, which has no row. It supplies the case of a skin that
        // exists while its card does not.
        Load(&ConfigExport::LoadCardSkinSetting, "CardSkinSetting.bytes",
             "SkinID\tCardID\tSkinName\tSkinIcon\n81\t101\t81\tskin_icon_81\n82\t999\t82\tskin_"
             "82\n");
        Load(&ConfigExport::LoadHeadBox, "HeadBox.bytes",
             "HeadBoxID\tHeadBoxPath\tQuality\n2\tframe_2\t3\n");
        // Pet 2 names NPC 3999, for which no template is ever loaded, so its model lookup breaks
        // off halfway.
        Load(&ConfigExport::LoadPetSetting, "PetSetting.bytes",
             "PetID\tNpcID\ticonName\tName\n1\t3001\tpet_fox\t1\n2\t3999\tpet_owl\t2\n");
        Load(&ConfigExport::LoadEggMachineSetting, "EggMachineSetting.bytes",
             "MachineID\ticonName\tName\n1\tmachine_egg\t1\n");
        Load(&ConfigExport::LoadRandomBoxSetting, "RandomBoxSetting.bytes",
             "Id\tShowQuality\tIconName\n2\t2\tbox_2\n");
        ASSERT_TRUE(m_UI.Init());
        ASSERT_TRUE(m_UI.GameInit());
        m_Data = std::make_unique<DataManager>();
        m_World = std::make_unique<World>();
    }
    void TearDown() override {
        // The hook is static and one test captures local variables in it. Left in place it would
        // be called later with references to variables that are gone.
        UICommonFun::s_ShopTab2ScrollToEnd = nullptr;
        m_World.reset();
        m_Data.reset();
        m_UI.UnInit();
        m_Config.reset();
        m_Player.reset();
        zvtest::ResetGlobals();
    }
    // The loader is passed as a pointer to member, so one helper serves every table. The assertion
    // ends only this helper: the test is marked failed but carries on with the table missing.
    void Load(bool (ConfigExport::*load)(const std::string&, std::span<const uint8_t>),
              const std::string& file, std::string_view rows) {
        ASSERT_TRUE((m_Config->m_Configs.get()->*load)(file, Bytes(rows))) << file;
    }
    // A client player in the world, in a guild or not.
    void EnterPlayer(uint32_t tongID) {
        // The client id and the id given to NewPlayer must be the same 7, or the world would hold
        // a player that is not the client's own. Player here is the game's class, not the engine
        // player that the fixture keeps.
        m_World->m_ClientPlayerID = 7;
        Player* player = m_World->NewPlayer(7);
        ASSERT_NE(player, nullptr);
        player->m_TongID = tongID;
    }
    UIWndManager& Windows() { return *m_UI.m_WndMgr; }
    // The list belongs to the notify panel and is returned by reference, so it is valid only while
    // the UI is up.
    std::vector<std::string>& Notices() {
        return dynamic_cast<UINotifyPanel*>(Windows().GetPanel(UI_WND::WT_NotifyPanel))
            ->m_ErrorNotices;
    }

    std::unique_ptr<platform::engine::Player> m_Player;
    std::unique_ptr<ConfigManager> m_Config;
    UIManager m_UI;
    std::unique_ptr<DataManager> m_Data;
    std::unique_ptr<World> m_World;
};

// One reward entry with its four expected readings. The quest variant is written to the store
// before the readings and matters only to the challenge experience, type 44, where it selects one
// of two icons.
struct DropCase {
    const char* name;
    int32_t type;
    int32_t param;
    int32_t count;
    const char* dropName;
    const char* icon;
    int32_t quality;
    const char* countText;
    int32_t questVariant = 0;
};

class DropEntryTest : public DropFunTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropEntryTest, NameIconQualityAndCount) {
    const DropCase& c = GetParam();
    // This is set for every case, not only for type 44, so each row states the whole input it
    // depends on.
    m_Data->m_Quest.m_CurActivityQuestIndex = c.questVariant;
    EXPECT_EQ(UICommonFun::GetDropName(c.type, c.param, c.count, false), c.dropName);
    EXPECT_EQ(UICommonFun::GetDropIcon(c.type, c.param), c.icon);
    EXPECT_EQ(UICommonFun::GetDropQuality(c.type, c.param), c.quality);
    EXPECT_EQ(UICommonFun::GetDropShowCount(c.type, c.param, c.count), c.countText);
}

// For random entries the parameter can carry a range, which is added and not multiplied: 15000
// turns a count of 3 into "x3 ~ 5" and a count of 1 into "x1 ~ 3", two more each time. A parameter
// of 0 or below gives no range and just "x3". The same 15000 on plain gold, type 2, is no range.
// Ids without a row leave name and icon empty, but their quality depends on the type: 1 for a
// card, 3 for a pet, 4 for a skin or a box. The season card ignores its 555 and shows card 102.
const DropCase kDropCases[] = {
    {"invalid", 0, 0, 5, "", "", 1, "5"},
    {"money", 1, 0, 100, "Coins", "ui://avatar/icon_item_gold0", 1, "100"},
    {"gold variant", 2, 1, 50, "Gem pouch", "ui://avatar/icon_item_zs0", 2, "50"},
    {"gold is no range", 2, 15000, 3, "", "ui://avatar/icon_item_zs0", 2, "3"},
    {"card", 3, 101, 2, "Knight", "ui://avatar/card_icon_101", 3, "2"},
    {"unknown card", 3, 999, 5, "", "", 1, "5"},
    {"random card two", 5, 0, 1, "Blue draw", "ui://avatar/i_cards_lan", 2, "x1"},
    {"random card four with a range", 7, 15000, 3, "", "ui://avatar/i_cards_jin", 4, "x3 ~ 5"},
    {"select card currency", 8, 3, 2, "Free pick", "ui://avatar/i_czsc_zx", 4, "2"},
    {"sweep card currency", 8, 4, 1, "", "ui://avatar/icon_item_sweep", 2, "1"},
    {"currency without icon", 8, 0, 1, "", "", 2, "1"},
    {"currency outside the fifteen", 8, 20, 1, "", "", 2, "1"},
    {"player experience", 9, 0, 30, "", "", 1, "30"},
    {"head box", 11, 2, 1, "", "", 3, "1"},
    {"unknown head box", 11, 9, 1, "", "", 1, "1"},
    {"passport", 13, 0, 1, "", "ui://avatar/i_passport_gold", 4, "1"},
    {"passport experience", 14, 1, 100, "", "", 2, "100"},
    {"forced passport experience", 19, 1, 100, "", "", 2, "100"},
    {"random money", 17, 0, 7, "", "ui://avatar/icon_item_gold0", 1, "x7"},
    {"random gold with a range", 18, 15000, 3, "", "ui://avatar/icon_item_zs0", 1, "x3 ~ 5"},
    {"random gold without a range", 18, 0, 3, "", "ui://avatar/icon_item_zs0", 1, "x3"},
    {"random gold with a negative range", 18, -20000, 3, "", "ui://avatar/icon_item_zs0", 1, "x3"},
    {"guild passport", 25, 0, 10, "Guild pass exp", "ui://avatar/icon_item_gonghuibi2", 4, "10"},
    {"guild passport limit", 28, 0, 10, "Guild pass exp", "ui://avatar/icon_item_gonghuibi2", 4,
     "10"},
    {"pet", 27, 1, 1, "Fox", "ui://avatar/pet_fox", 3, "1"},
    {"unknown pet", 27, 9, 1, "", "", 3, "1"},
    {"free ads", 30, 0, 1, "", "", 4, "1"},
    {"random pet", 35, 1, 5000, "Fox", "", 3, "5000"},
    {"daily benefit count", 36, 0, 1, "", "", 1, "1"},
    {"guild red packet", 37, 0, 1, "", "ui://avatar/i_gh_hongbao3", 4, "1"},
    {"machine", 38, 1, 1, "Egg machine", "ui://avatar/machine_egg", 4, "1"},
    {"unknown machine", 38, 9, 1, "", "", 4, "1"},
    {"random machine", 39, 1, 5000, "", "", 4, "5000"},
    {"login days", 40, 2, 1, "Day 2 gift", "ui://avatar/i_passport_gold", 4, "1"},
    {"skin", 41, 81, 1, "Gold Knight", "ui://avatar/skin_icon_81", 3, "1"},
    {"unknown skin", 41, 99, 1, "", "", 4, "1"},
    {"skin of an unknown card", 41, 82, 1, "", "ui://avatar/skin_82", 4, "1"},
    {"box", 42, 2, 1, "", "", 2, "1"},
    {"unknown box", 42, 9, 1, "", "", 4, "1"},
    {"challenge experience, first variant", 44, 0, 5, "", "ui://avatar/icon_item_mftz", 3, "5", 0},
    {"challenge experience, second variant", 44, 0, 5, "", "ui://avatar/icon_item_lltz", 3, "5", 1},
    {"unlock challenge", 45, 0, 1, "", "ui://avatar/i_passport_gold", 4, "1"},
    {"cups", 46, 0, 30, "Cups", "ui://common/icon_xt_rank", 2, "30"},
    {"season score", 47, 0, 30, "Season score", "ui://avatar/i_hd_sjtz", 2, "30"},
    {"season card", 48, 555, 1, "Season hero", "ui://avatar/card_icon_102", 4, "1"},
    {"daily benefit count two", 49, 0, 1, "", "", 1, "1"},
    {"random core card", 50, 15000, 1, "Core draw", "ui://avatar/i_cards_capt", 3, "x1 ~ 3"},
    {"beyond the types", 51, 0, 1, "", "", 1, "1"},
};
INSTANTIATE_TEST_SUITE_P(Types, DropEntryTest, ::testing::ValuesIn(kDropCases), zvtest::CaseName{});

TEST_F(DropFunTest, NameWithCountFillsTheNameCountText) {
    // The empty name is still put into "{0} x{1}", so the leading blank before "x5" is expected.
    EXPECT_EQ(UICommonFun::GetDropName(3, 999, 5, true), " x5") << "an unknown card";
    EXPECT_EQ(UICommonFun::GetDropName(1, 0, 100, true), "Coins x100");
}

TEST_F(DropFunTest, CostIconBesideAPrice) {
    const std::tuple<int32_t, int32_t, const char*> cases[] = {
        {1, 5, "ui://common/icon_xt_money"},
        {2, 0, "ui://common/icon_xt_diamond"},
        {8, 7, "ui://common/icon_xt_yjdb"},
        {8, 8, "ui://common/icon_xt_lvlup"},
        {8, 9, "ui://common/icon_xt_jjc"},
        {8, 4, "ui://avatar/icon_item_sweep"},
        {8, 13, "ui://avatar/icon_item_loop4"},
        {8, 14, "ui://avatar/i_hd_sjtz_hb"},
        {8, 15, "ui://avatar/"},
        {14, 1, "ui://avatar/icon_item_rytxz"},
        {14, 2, "ui://"},
        {19, 1, "ui://avatar/icon_item_rytxz"},
        {25, 0, "ui://common/icon_xt_honghuibi"},
        {28, 3, "ui://common/icon_xt_honghuibi"},
        {3, 101, "ui://"},
    };
    for (const auto& [type, param, icon] : cases) {
        EXPECT_EQ(UICommonFun::GetCostIcon(type, param), icon) << type << " " << param;
    }
}

// Two kinds of absence are kept apart. A guild id of 0 is a client player without a guild, while
// no value means there is no client player. In the same way an empty panel means that nothing may
// open.
struct TongCase {
    const char* name;
    int32_t openCup;
    std::optional<uint32_t> tongID;  // none: no client player
    std::optional<UI_WND> opened;
    const char* notice;
};

class TongEntryTest : public DropFunTest, public ::testing::WithParamInterface<TongCase> {};

TEST_P(TongEntryTest, OpensTheGuildOrTheGuildsToJoin) {
    const TongCase& c = GetParam();
    // The row sets how many cups the feature asks for. With 1000 the panel stays closed even for a
    // player in guild 9, so this check takes precedence over guild membership, and the notice
    // carries the number.
    Load(&ConfigExport::LoadSysOpenSetting, "SysOpenSetting.bytes",
         "Id\tOpenCup\n7\t" + std::to_string(c.openCup) + "\n");
    if (c.tongID) {
        EnterPlayer(*c.tongID);
    }
    UICommonFun::ShowTongPanel();
    // Both panels are checked every time, so opening the wrong one beside the right one would
    // fail. An empty expected value equals neither panel, which then requires both to be hidden.
    for (UI_WND wnd : {UI_WND::WT_TongMain, UI_WND::WT_RecommendTong}) {
        EXPECT_EQ(Windows().IsPanelShow(wnd), c.opened == wnd) << static_cast<int32_t>(wnd);
    }
    if (c.opened) {
        EXPECT_EQ(zvtest::ShowParams(Windows().GetPanel(*c.opened)),
                  (std::array<int32_t, 4>{0, 0, 0, 0}));
    }
    // An empty notice string stands for no notice at all, so it becomes an empty list and not a
    // list with one empty text. Without a client player nothing opens and nothing is said.
    const std::vector<std::string> expected =
        *c.notice != '\0' ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
    EXPECT_EQ(Notices(), expected);
}

const TongCase kTongCases[] = {
    {"in a guild", 0, 9u, UI_WND::WT_TongMain, ""},
    {"without a guild", 0, 0u, UI_WND::WT_RecommendTong, ""},
    {"feature closed", 1000, 9u, std::nullopt, "opens at 1000 cups"},
    {"no client player", 0, std::nullopt, std::nullopt, ""},
};
INSTANTIATE_TEST_SUITE_P(Players, TongEntryTest, ::testing::ValuesIn(kTongCases),
                         zvtest::CaseName{});

TEST_F(DropFunTest, PlusButtonsOpenTheStoreTabThenHandTheShopToItsHook) {
    // With no hook set the call must still open the shop and must not call an empty function. Both
    // plus buttons pass 3 as the first parameter.
    UICommonFun::OnGoldAddBtnClick();
    ASSERT_TRUE(Windows().IsPanelShow(UI_WND::WT_ShopPanel)) << "nothing else until a hook";
    EXPECT_EQ(zvtest::ShowParams(Windows().GetPanel(UI_WND::WT_ShopPanel)),
              (std::array<int32_t, 4>{3, 0, 0, 0}));

    // The shop is hidden again so that the second button really has to show it. Otherwise the
    // hook's check could pass on the panel left from the first call.
    Windows().HidePanel(UI_WND::WT_ShopPanel);
    std::vector<int32_t> scrolled;
    UICommonFun::s_ShopTab2ScrollToEnd = [&](UIBasePanel& shop) {
        scrolled.push_back(static_cast<int32_t>(shop.m_WndType));
        EXPECT_TRUE(shop.IsShow()) << "the hook runs once the shop is shown";
        EXPECT_EQ(shop.m_ShowParam1, 3);
    };
    UICommonFun::OnMoneyAddBtnClick();
    // One entry means the hook ran once, and its value is the type number of the panel it was
    // handed.
    EXPECT_EQ(scrolled, (std::vector<int32_t>{14}));
}

// The lookup takes three steps: pet 1 names NPC 3001, whose template names represent 7, whose row
// holds "model/fox". A break at any step gives null and not a default model, so callers have to
// check.
TEST_F(DropFunTest, PetModelThroughItsTemplate) {
    Load(&ConfigExport::LoadNpcRepresent, "NpcRepresent.bytes", "id\tpath\n7\tmodel/fox\n");
    Load(&ConfigExport::LoadNpcTemplate, "NpcTemplate.bytes", "Id\tRepresentID\n3001\t7\n");
    const NpcRepresent* fox = UICommonFun::GetPetRepresent(1);
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(fox->path, "model/fox");
    EXPECT_EQ(UICommonFun::GetPetRepresent(2), nullptr) << "a pet whose template is missing";
    EXPECT_EQ(UICommonFun::GetPetRepresent(9), nullptr) << "an unknown pet";
}

// Resource pictures: 131 has a texture, 132 names a path with no asset, 133 has no row.
class LoaderImgTest : public DropFunTest {
protected:
    // The base fixture comes first, because the tables and the toolkit used here are created
    // there. The loader is owned by the toolkit's root and only borrowed by the test.
    void SetUp() override {
        DropFunTest::SetUp();
        m_Package = std::make_unique<zvtest::ScratchPackage>();
        m_Package->Add("texture/machine_bg", "textures/machine_bg.png",
                       R"({"width": 828, "height": 1470, "mips": 1})");
        Load(&ConfigExport::LoadUIResSetting, "UIResSetting.bytes",
             "Id\tPath\n131\ttexture/machine_bg\n132\ttexture/missing\n");
        m_Loader = m_UI.GetToolkit()->GetRoot().AddChild(std::make_unique<platform::ui::Loader>());
    }
    // Loads still under way are finished before the package they read from is removed and before
    // the UI and the tables go.
    void TearDown() override {
        zvtest::PumpUntilIdle();
        m_Package.reset();
        DropFunTest::TearDown();
    }

    std::unique_ptr<zvtest::ScratchPackage> m_Package;
    platform::ui::Loader* m_Loader = nullptr;
    // Counts the callbacks, so that a callback that runs twice is noticed as well as one that
    // never runs.
    int m_Finished = 0;
};

TEST_F(LoaderImgTest, TextureArrivesLaterWithItsGridThenTheCallback) {
    // The texture is still missing right after the call, because loading finishes only when the
    // pump runs. Code that needs the picture has to wait for the callback.
    UICommonFun::FullLoaderImg(m_Loader, 131, UICommonFun::Scale9Grid{10, 20, 30, 40},
                               [this] { ++m_Finished; });
    EXPECT_EQ(m_Loader->texture(), nullptr) << "returns at once";
    ASSERT_TRUE(zvtest::PumpUntil([&] { return m_Finished > 0; }));
    EXPECT_EQ(m_Finished, 1);
    // The callback comes last: by the time it has run, the texture and the nine-slice grid are
    // both on the loader. The size is the one given in the package entry, 828 by 1470.
    ASSERT_NE(m_Loader->texture(), nullptr);
    EXPECT_EQ(m_Loader->texture()->GetWidth(), 828);
    EXPECT_EQ(m_Loader->texture()->GetHeight(), 1470);
    EXPECT_EQ(m_Loader->Scale9(), (UICommonFun::Scale9Grid{10, 20, 30, 40}));
    EXPECT_EQ(m_UI.m_ResMgr->m_LoadedRefCount.at(131), 1) << "the texture is counted";

    // Without a grid and a callback the picture still comes; the same texture is shown again.
    auto* second = m_UI.GetToolkit()->GetRoot().AddChild(std::make_unique<platform::ui::Loader>());
    // Waiting has to watch the texture itself this time, since there is no callback to count. The
    // pointer equals the first loader's, so both share one texture, and leaving out the grid
    // leaves the loader without one.
    UICommonFun::FullLoaderImg(second, 131, std::nullopt, nullptr);
    ASSERT_TRUE(zvtest::PumpUntil([&] { return second->texture() != nullptr; }));
    EXPECT_EQ(second->texture(), m_Loader->texture());
    EXPECT_FALSE(second->Scale9().has_value());
}

TEST_F(LoaderImgTest, NoTextureLeavesTheLoaderAndSkipsTheCallback) {
    // The loader gets a URL beforehand so that a failed load can be seen to leave it alone.
    m_Loader->SetURL("ui://avatar/");
    // The two ids fail at different points: 132 has a row but no asset behind its path, and 133
    // has no row at all. The result must be the same.
    for (int32_t id : {132, 133}) {
        UICommonFun::FullLoaderImg(m_Loader, id, UICommonFun::Scale9Grid{1, 1, 1, 1},
                                   [this] { ++m_Finished; });
    }
    // Neither failure is reported to the caller, so there is no event to wait for. The test runs
    // until no work is left and only then checks that nothing happened.
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(m_Finished, 0);
    EXPECT_EQ(m_Loader->texture(), nullptr);
    EXPECT_EQ(m_Loader->url(), "ui://avatar/");
    EXPECT_FALSE(m_Loader->Scale9().has_value());
}

TEST_F(LoaderImgTest, LoaderDisposedBeforeTheTextureIsLeftAlone) {
    // The load is under way when the loader goes. Its completion must notice this and neither
    // write to the freed object nor run the callback.
    UICommonFun::FullLoaderImg(m_Loader, 131, UICommonFun::Scale9Grid{1, 1, 1, 1},
                               [this] { ++m_Finished; });
    m_Loader->Dispose();
    // The root deletes the loader in the update below, so the borrowed pointer is cleared before
    // it dangles.
    m_Loader = nullptr;
    m_UI.GetToolkit()->Update(0);  // frees the disposed loader
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(m_Finished, 0);
    // A null loader is accepted too: the call does nothing visible and the callback stays silent,
    // although 131 has a texture.
    UICommonFun::FullLoaderImg(nullptr, 131, std::nullopt, [this] { ++m_Finished; });
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(m_Finished, 0);
}

}  // namespace
