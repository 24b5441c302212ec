// The item widget drawing reward entries into the bundled item component over small tables: its
// frame, icon, count, odds and class marks, what a tap does, the tip texts and a reward
// package's list; and the widget over every bundled card, pet, head box, box, skin and machine.
#include "ui/widgets/UIItemCom.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "platform/engine/Application.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/CaseName.h"
#include "tests/support/PanelParams.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;

namespace {

// Checks how a reward entry, given as type, param and count, becomes a drawn item, a tip text or a
// row of a list. The fixture builds the tables and texts by hand, so that each expected string can
// be worked out from a few rows; the last test draws the bundled data instead. Drawings are read
// back from the component's children by name, and UrlLog and BindLog collect what failed to
// resolve. Both logs are cleared once the setup is done, so that they hold only what a test itself
// drew.
const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// Copies nothing: the span points into the text, which must live until the loader has returned.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// What an item component shows.
struct Drawn {
    std::string frame;
    std::string icon;
    std::string count;
    // Page of the "rate" controller, 1 where the item shows odds and 0 where it doesn't.
    int ratePage = 0;
    std::string rate;  // the odds text while shown
    std::optional<std::string> classBg;
    std::optional<std::string> classIcon;
};

// The children are used without a check, so the component has to be an ItemCom with all of these
// names.
Drawn Read(platform::ui::Component& item) {
    Drawn drawn;
    drawn.frame = dynamic_cast<platform::ui::Loader*>(item.GetChild("frame"))->url();
    drawn.icon = dynamic_cast<platform::ui::Loader*>(item.GetChild("icon"))->url();
    drawn.count = dynamic_cast<platform::ui::TextField*>(item.GetChild("count"))->text();
    drawn.ratePage = item.GetController("rate")->selectedIndex();
    auto* rate = item.GetChild("rate");
    // The text is taken only while it can be seen, since a reused component may still hold the
    // odds of an earlier entry.
    if (rate->EffectiveVisible()) {
        drawn.rate = dynamic_cast<platform::ui::TextField*>(rate)->text();
    }
    for (auto [name, out] :
         {std::pair{"classBg", &drawn.classBg}, {"classIcon", &drawn.classIcon}}) {
        auto* loader = dynamic_cast<platform::ui::Loader*>(item.GetChild(name));
        // Tests the loader's own flag, so a hidden mark stays without a value even if its loader
        // still has a URL.
        if (loader->visible()) {
            *out = loader->url();
        }
    }
    return drawn;
}

// The window side with the bundled packages "common", "avatar" and "card", the stores and a
// world, over small tables.
class ItemComTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        platform::engine::Application::Instance().SetDataPath(kData);
        // The tables and texts come before the toolkit, the packages and the world, so everything
        // started later finds a ConfigManager in place.
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        m_Config->m_Languages[LAN_TYPE::UI] = {
            {"ItemCount", "x{0}"},
            {"currency4", "Sweep cards"},
            {"tip_currency4", "Skips a battle"},
            {"tiptitle_randomCard2", "Blue draw"},
            {"tip_randomCard2", "gives {0}"},
            {"tip_randomCardRate2", "{0}% for {1}"},
            {"tiptitle_randomCoreCard", "Core draw"},
            {"tip_randomCoreCard", "core {0}"},
            {"tiptitle_pet", "Pet"},
            {"tip_pet", "+{0} cups; {1}"},
            {"tiptitle_randomPet", "Lucky pet"},
            {"tip_randomPet", "{0}%: +{1} cups; {2}"},
            {"tiptitle_randomMachine", "Machine"},
            {"tip_machine", "machine: {0}"},
            {"tip_randomMachine", "{0}%: {1}"},
            {"tiptitle_headBox", "Frame"},
            {"tip_headBox", "decorates"},
            {"tiptitle_randomboxdrop", "Chest"},
            {"tip_randomboxdrop", "random rewards"},
            {"tiptitle_cardSkin", "Skin"},
        };
        // These texts are found by the number in a row's Desc or Name column: pet 1 names 11, both
        // machines name 21, skin 81 names 181, and box 2 names 2 and 12.
        m_Config->m_Languages[LAN_TYPE::PetTB] = {{"11", "drops at {0}%"}};
        m_Config->m_Languages[LAN_TYPE::MachineTB] = {{"21", "power {0}"}};
        m_Config->m_Languages[LAN_TYPE::CardSkinTB] = {{"181", "shiny"}};
        m_Config->m_Languages[LAN_TYPE::RandomBoxSettingTB] = {{"2", "Silver chest"},
                                                               {"12", "good rewards"}};
        // Card 9 has a row, but its quality 5 and occupation 9 lie beyond the frames and class
        // marks, so its icon is drawn with bare URLs around it. Card 1 serves the plain card cases
        // and card 5 the season card.
        Load(&ConfigExport::LoadCardSetting, "CardSetting.bytes",
             "CardID\tOccupation\tQuality\ticonName\n"
             "1\t2\t3\tcard_icon_1\n5\t5\t4\tcard_icon_5\n9\t9\t5\tcard_icon_9\n");
        // Season 1 gives card 5. An entry of type 48 carries no card id, so its card comes from
        // here.
        Load(&ConfigExport::LoadSeasonSpecialCard, "SeasonSpecialCard.bytes",
             "SeasonIndex\tSeasonCardID\n1\t5\n");
        Load(&ConfigExport::LoadHeadBox, "HeadBox.bytes",
             "HeadBoxID\tHeadBoxPath\tQuality\n2\tframe_2\t2\n");
        Load(&ConfigExport::LoadPetSetting, "PetSetting.bytes",
             "PetID\ticonName\tBaseAddCup\tDropRate1\tDesc\n1\tpet_fox\t2\t2500\t11\n");
        // The rate is in hundredths of a percent: 2500 is put into the text "drops at {0}%" as 25.
        Load(&ConfigExport::LoadEggMachineSetting, "EggMachineSetting.bytes",
             "MachineID\ticonName\tDesc\tLevelParam\n1\tmachine_egg\t21\t100|120\n"
             "2\tmachine_egg\t21\t\n");
        // Machine 2 has no levels on purpose, to show that the text then says power 0. Machine 1
        // has two, of which the tip uses the first, 100.
        Load(&ConfigExport::LoadRandomBoxSetting, "RandomBoxSetting.bytes",
             "Id\tShowQuality\tIconName\tName\tDesc\n2\t2\tbox_2\t2\t12\n");
        Load(&ConfigExport::LoadCardSkinSetting, "CardSkinSetting.bytes",
             "SkinID\tCardID\tSkinIcon\tDesc\n81\t1\tskin_icon_81\t181\n");
        ASSERT_TRUE(m_UI.Init());
        // The component itself comes from "common", its frames and most icons from "avatar" and
        // the class marks from "card", so all three must be there before NewItem.
        for (const char* package : {"common", "avatar", "card"}) {
            ASSERT_NE(Toolkit().GetPackages().AddBuiltIn(package), nullptr) << package;
        }
        m_Data = std::make_unique<DataManager>();
        m_World = std::make_unique<World>();
        m_Item = NewItem("item");
        // Last step of the setup, so that anything logged while the packages and the first item
        // were created isn't counted against a test.
        UrlLog::Clear();
        BindLog::Clear();
    }
    void TearDown() override {
        // Torn down in the reverse order of the setup: the world and the stores go while the
        // window side and the tables are still there.
        m_World.reset();
        m_Data.reset();
        m_UI.UnInit();
        m_Config.reset();
        platform::engine::Application::Instance().Reset();
        zvtest::ResetGlobals();
    }
    // Takes the loader as a member pointer, so the handwritten rows pass through the same parsing
    // as a table file. The first line of the rows names the columns, and a table lists only those
    // the widget needs here.
    void Load(bool (ConfigExport::*load)(const std::string&, std::span<const uint8_t>),
              const std::string& file, std::string_view rows) {
        ASSERT_TRUE((m_Config->m_Configs.get()->*load)(file, Bytes(rows))) << file;
    }
    platform::ui::Toolkit& Toolkit() { return *m_UI.GetToolkit(); }
    platform::ui::Component* NewItem(const std::string& name) {
        auto item = Toolkit().GetPackages().CreateObjectFromURL("ui://common/ItemCom");
        EXPECT_NE(item, nullptr);
        item->SetName(name);
        // The root takes over ownership; the returned pointer only refers to the item and is valid
        // as long as the root keeps it.
        return Toolkit().GetRoot().AddChild(std::move(item))->AsComponent();
    }
    // Taps the item; the ids of the windows it opened.
    std::vector<UI_WND> Tap(platform::ui::Component& item) {
        // A copy, because the click changes the manager's list. New windows are taken to be added
        // at its end, so those opened are what lies behind the old size; a window still open from
        // before would not show up, which is why the tests hide it between two taps.
        const std::vector<UI_WND> before = m_UI.m_WndMgr->m_AllEventPanels;
        platform::ui::EventContext context;
        item.onClick.Call(context);
        const std::vector<UI_WND>& after = m_UI.m_WndMgr->m_AllEventPanels;
        return {after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end()};
    }

    std::unique_ptr<ConfigManager> m_Config;
    UIManager m_UI;
    std::unique_ptr<DataManager> m_Data;
    std::unique_ptr<World> m_World;
    platform::ui::Component* m_Item = nullptr;
};

// The frame is an item name but the icon a whole URL, as the cups icon lies in "common" and not in
// "avatar". For the class marks null means hidden, while "" means shown with nothing behind the
// prefix.
struct ItemCase {
    const char* name;
    int32_t type;
    int32_t param;
    int32_t count;
    const char* frame;  // item of "avatar"
    const char* icon;   // whole URL
    const char* countText;
    int ratePage;
    const char* rate;
    const char* classBg = nullptr;  // items of "card"; none: hidden
    const char* classIcon = nullptr;
};

class ItemEntryTest : public ItemComTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemEntryTest, DrawsFrameIconCountOddsAndClass) {
    const ItemCase& c = GetParam();
    UIItemCom::RefreshItemCom(m_Item, c.type, c.param, c.count, true);
    const Drawn drawn = Read(*m_Item);
    EXPECT_EQ(drawn.frame, std::string("ui://avatar/") + c.frame);
    EXPECT_EQ(drawn.icon, c.icon);
    EXPECT_EQ(drawn.count, c.countText);
    EXPECT_EQ(drawn.ratePage, c.ratePage);
    EXPECT_EQ(drawn.rate, c.rate);
    const auto cardUrl = [](const char* item) {
        return item != nullptr ? std::optional<std::string>(std::string("ui://card/") + item)
                               : std::nullopt;
    };
    EXPECT_EQ(drawn.classBg, cardUrl(c.classBg));
    EXPECT_EQ(drawn.classIcon, cardUrl(c.classIcon));
    EXPECT_TRUE(BindLog::Entries().empty());
}

// Odds below 10000 are hundredths of a percent: 250 reads "2.5%" and 9999 "99.99%", with the count
// shown as "x1". From 10000 on the entry shows a range and no odds: 15000 with a count of 2 reads
// "x2~4". Random cards carry the odds in param, where 0 leaves the plain count. Random pets and
// machines carry them in count, as their param names the row: 30000 reads "x0~3".
const ItemCase kItemCases[] = {
    {"random card odds", 5, 2500, 0, "i_djk_lan", "ui://avatar/i_cards_lan", "x1", 1, "25%"},
    {"random card range", 7, 15000, 2, "i_djk_jin", "ui://avatar/i_cards_jin", "x2~4", 0, ""},
    {"random card count without a range", 6, 0, 3, "i_djk_zi", "ui://avatar/i_cards_zi", "x3", 0,
     ""},
    {"random core card odds", 50, 250, 0, "i_djk_zi", "ui://avatar/i_cards_capt", "x1", 1, "2.5%"},
    {"random pet odds", 35, 1, 9999, "i_djk_zi", "ui://avatar/pet_fox", "x1", 1, "99.99%"},
    {"random pet range", 35, 1, 30000, "i_djk_zi", "ui://avatar/pet_fox", "x0~3", 0, ""},
    {"random machine without a row", 39, 9, 5000, "i_djk_jin", "ui://avatar/", "x1", 1, "50%"},
    {"money variant past 3", 1, 7, 100, "i_djk_lv", "ui://avatar/icon_item_gold0", "x100", 0, ""},
    {"money variant 3", 1, 3, 100, "i_djk_lv", "ui://avatar/icon_item_gold3", "x100", 0, ""},
    {"gold variant 6", 2, 6, 10, "i_djk_lan", "ui://avatar/icon_item_zs6", "x10", 0, ""},
    {"gold variant past 6", 2, 7, 10, "i_djk_lan", "ui://avatar/icon_item_zs0", "x10", 0, ""},
    {"card with its class", 3, 1, 2, "i_djk_zi", "ui://avatar/card_icon_1", "x2", 0, "", "i_txk_zi",
     "icon_zy_qs"},
    {"card beyond the tables", 3, 9, 1, "", "ui://avatar/card_icon_9", "x1", 0, "", "", ""},
    {"season card", 48, 0, 1, "i_djk_jin", "ui://avatar/card_icon_5", "x1", 0, "", "i_txk_jin",
     "icon_zy_fs"},
    {"currency", 8, 4, 3, "i_djk_lan", "ui://avatar/icon_item_sweep", "x3", 0, ""},
    {"head box", 11, 2, 1, "i_djk_lan", "ui://avatar/frame_2", "", 0, ""},
    {"unknown head box", 11, 9, 1, "i_djk_lv", "ui://avatar/", "x1", 0, ""},
    {"guild red packet", 37, 0, 5, "i_djk_jin", "ui://avatar/i_gh_hongbao3", "", 0, ""},
    {"passport experience 3", 14, 3, 100, "i_djk_lan", "ui://avatar/i_dfdj_icon2", "x100", 0, ""},
    {"passport experience 6", 19, 6, 100, "i_djk_lan", "ui://avatar/", "x100", 0, ""},
    {"box", 42, 2, 1, "i_djk_lan", "ui://avatar/box_2", "x1", 0, ""},
    {"unknown box", 42, 9, 1, "i_djk_jin", "ui://avatar/i_xt_chest1", "x1", 0, ""},
    {"skin", 41, 81, 1, "i_djk_zi", "ui://avatar/skin_icon_81", "x1", 0, ""},
    {"cups", 46, 0, 30, "i_djk_lan", "ui://common/icon_xt_rank", "x30", 0, ""},
    {"challenge experience", 44, 0, 5, "i_djk_zi", "ui://avatar/icon_item_mftz", "x5", 0, ""},
    {"unknown type", 9, 0, 5, "i_djk_lv", "ui://avatar/", "x5", 0, ""},
};
// The variants stand on both sides of their bounds: money 3 has its own icon and 7 falls back to
// icon 0, gold 6 has its own and 7 falls back likewise. Unknown ids are paired with known ones in
// the same way: box 2 has its own picture, box 9 gets a general chest.
INSTANTIATE_TEST_SUITE_P(Types, ItemEntryTest, ::testing::ValuesIn(kItemCases), zvtest::CaseName{});

TEST_F(ItemComTest, ChallengeExperienceFollowsTheQuestVariant) {
    // The same entry as in the table above, where the index is untouched and the icon is
    // icon_item_mftz. The picture depends on the quest store and not on param.
    m_Data->m_Quest.m_CurActivityQuestIndex = 1;
    UIItemCom::RefreshItemCom(m_Item, 44, 0, 5, false);
    EXPECT_EQ(Read(*m_Item).icon, "ui://avatar/icon_item_lltz");
}

// Taps open the card's detail window or nothing; the tips themselves come from the tooltip.
TEST_F(ItemComTest, TapsOpenACardsDetailOnly) {
    UIItemCom::RefreshItemCom(m_Item, 3, 1, 2, true);
    EXPECT_EQ(Tap(*m_Item), std::vector<UI_WND>{UI_WND::WT_CardDetail});
    // The card's id is the first show parameter and the other three stay 0.
    EXPECT_EQ(zvtest::ShowParams(m_UI.m_WndMgr->GetPanel(UI_WND::WT_CardDetail)),
              (std::array<int32_t, 4>{1, 0, 0, 0}));
    m_UI.m_WndMgr->HidePanel(UI_WND::WT_CardDetail);

    // param is 0, so the 5 checked below can only come from the season table.
    UIItemCom::RefreshItemCom(m_Item, 48, 0, 1, true);
    EXPECT_EQ(Tap(*m_Item), std::vector<UI_WND>{UI_WND::WT_CardDetail});
    EXPECT_EQ(m_UI.m_WndMgr->GetPanel(UI_WND::WT_CardDetail)->m_ShowParam1, 5) << "season card";
    m_UI.m_WndMgr->HidePanel(UI_WND::WT_CardDetail);

    // The component reused for another entry keeps no handler of the card.
    UIItemCom::RefreshItemCom(m_Item, 9, 0, 5, true);
    // One handler and not two: a drawing replaces what the one before attached. The handler stays
    // in place for a type without a window, and the tap then opens nothing.
    EXPECT_EQ(m_Item->onClick.Count(), 1u);
    EXPECT_TRUE(Tap(*m_Item).empty());
    // Without the flag even a card, which otherwise opens its detail, is left with no handler.
    UIItemCom::RefreshItemCom(m_Item, 3, 1, 2, false);
    EXPECT_TRUE(m_Item->onClick.IsEmpty()) << "a drawing without taps";
    EXPECT_FALSE(Read(*m_Item).classBg == std::nullopt) << "drawn all the same";
}

// An empty desc doesn't imply a missing title: an unknown pet still has its title, while a
// currency without texts has neither.
struct TipCase {
    const char* name;
    int32_t type;
    int32_t param;
    int32_t count;
    std::optional<std::string> title;  // none: the tap shows nothing
    const char* desc;
};

class ItemTipTest : public ItemComTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(ItemTipTest, TitleAndDescriptionOfTheTap) {
    const TipCase& c = GetParam();
    // The description comes first, since GetItemTipTitle takes it as an argument.
    const std::string desc = UIItemCom::GetItemTipDesc(c.type, c.param, c.count);
    EXPECT_EQ(desc, c.desc);
    EXPECT_EQ(UIItemCom::GetItemTipTitle(c.type, c.param, desc), c.title);
}

// The pet's text is put together from its row: 2 cups, and rate 2500 as "drops at 25%", giving "+2
// cups; drops at 25%". As a random pet with count 2500 it gets its own odds in front. Tip odds for
// the machine are whole percents: 5099 reads "50%". Param 15000 with a count of 2 reads "gives
// x2~4", and param 0 with a count of 3 "gives 3".
const TipCase kTipCases[] = {
    {"random card odds", 5, 2500, 0, "Blue draw", "25% for 1"},
    {"random card range", 5, 15000, 2, "Blue draw", "gives x2~4"},
    {"random card count", 5, 0, 3, "Blue draw", "gives 3"},
    {"random core card range", 50, 10000, 1, "Core draw", "core x1~2"},
    {"currency", 8, 4, 1, "Sweep cards", "Skips a battle"},
    {"currency without a tip", 8, 0, 1, std::nullopt, ""},
    {"pet", 27, 1, 1, "Pet", "+2 cups; drops at 25%"},
    {"unknown pet still tips", 27, 9, 1, "Pet", ""},
    {"random pet", 35, 1, 2500, "Lucky pet", "25%: +2 cups; drops at 25%"},
    {"machine", 38, 1, 1, "Machine", "machine: power 100"},
    {"machine without levels", 38, 2, 1, "Machine", "machine: power 0"},
    {"random machine", 39, 1, 5099, "Machine", "50%: power 100"},
    {"skin", 41, 81, 1, "Skin", "shiny"},
    {"box", 42, 2, 1, "Silver chest", "good rewards"},
    {"unknown box", 42, 9, 1, "Chest", "random rewards"},
    {"head box", 11, 2, 1, "Frame", "decorates"},
    {"card opens its window instead", 3, 1, 1, std::nullopt, ""},
    {"unknown type", 9, 0, 1, std::nullopt, ""},
};
// Box 2 takes title and text from its own row, box 9 the general chest texts. Cards have no tip,
// because their tap opens a window.
INSTANTIATE_TEST_SUITE_P(Types, ItemTipTest, ::testing::ValuesIn(kTipCases), zvtest::CaseName{});

TEST_F(ItemComTest, PresentListShowsOnlyTheRewardEntries) {
    // Package 201 has three entries: 500 of type 1, one of type 36, and card 1 twice. Type 36 is
    // no reward to list, so two rows remain and the second row is the third entry.
    Load(&ConfigExport::LoadPresentSetting, "PresentSetting.bytes",
         "PresentID\tDropType1\tDropType2\tDropType3\tDropParam1\tDropParam2\tDropParam3\t"
         "DropCount1\tDropCount2\tDropCount3\n"
         "201\t1\t36\t3\t0\t0\t1\t500\t1\t2\n");
    auto made = std::make_unique<platform::ui::List>();
    // The default item has to be known before the list is filled, as the rows are made from it.
    made->SetDefaultItem("ui://common/ItemCom");
    auto* list = static_cast<platform::ui::List*>(Toolkit().GetRoot().AddChild(std::move(made)));
    UIItemCom::FullPresentItemList(201, list);
    ASSERT_EQ(list->numItems(), 2);
    const Drawn money = Read(*list->GetChildAt(0)->AsComponent());
    EXPECT_EQ(money.icon, "ui://avatar/icon_item_gold0");
    EXPECT_EQ(money.count, "x500");
    auto* cardRow = list->GetChildAt(1)->AsComponent();
    EXPECT_EQ(Read(*cardRow).icon, "ui://avatar/card_icon_1");
    EXPECT_EQ(Tap(*cardRow), std::vector<UI_WND>{UI_WND::WT_CardDetail}) << "rows take taps";

    // Past the entries the renderer draws nothing; a missing package gives no rows.
    UIItemCom::OnPresentItemRender(2, cardRow);
    UIItemCom::OnPresentItemRender(-1, cardRow);
    EXPECT_EQ(Read(*cardRow).icon, "ui://avatar/card_icon_1");
    // Starts from a filled list, so the 0 also shows that the old rows are cleared.
    UIItemCom::FullPresentItemList(999, list);
    EXPECT_EQ(list->numItems(), 0);
}

// The widget over the bundled tables, packages and texts, as the windows will draw them.
TEST(ItemComBundledTest, EveryBundledEntryDrawsWithoutADanglingUrl) {
    zvtest::WindowHarness harness(kData);
    ASSERT_TRUE(harness.Start()) << "failed at " << harness.Failure();
    platform::ui::Toolkit& toolkit = *harness.UI().GetToolkit();
    auto made = toolkit.GetPackages().CreateObjectFromURL("ui://common/ItemCom");
    ASSERT_NE(made, nullptr);
    auto* item = toolkit.GetRoot().AddChild(std::move(made))->AsComponent();
    // Starting the harness may log as well; from here on the logs belong to the loop below.
    UrlLog::Clear();
    BindLog::Clear();
    const ConfigExport& tables = *ConfigManager::Inst->m_Configs;
    // Each entry is type, param and count, in the order RefreshItemCom takes them.
    std::vector<std::array<int32_t, 3>> entries;
    // Uses the id of each row as the param. The random pets get a count of 2500, which makes them
    // draw odds and not a range.
    const auto add = [&](LogicDef::DROP_TYPE type, const auto& rows, int32_t count = 1) {
        for (const auto& [id, row] : rows) {
            entries.push_back({static_cast<int32_t>(type), id, count});
        }
    };
    using DT = LogicDef::DROP_TYPE;
    add(DT::dtCard, tables.m_CardSettings);
    add(DT::dtPet, tables.m_PetSettings);
    add(DT::dtRandomPetCount, tables.m_PetSettings, 2500);
    add(DT::dtHeadBox, tables.m_HeadBoxs);
    add(DT::dtRandomBoxDrop, tables.m_RandomBoxSettings);
    add(DT::dtCardSkin, tables.m_CardSkinSettings);
    add(DT::dtEggMachine, tables.m_EggMachineSettings);
    // Runs over every number up to and including dtTotal, so types without a table, and params
    // that name no row, have to draw without a dangling URL too.
    for (int32_t type = 0; type <= static_cast<int32_t>(DT::dtTotal); ++type) {
        for (int32_t param : {0, 1, 3}) {
            entries.push_back({type, param, 2});
        }
    }
    for (const auto& [id, present] : tables.m_PresentSettings) {
        // The three columns of a package may differ in length; a missing param or count reads as 0
        // and not past the end.
        const auto at = [](const std::vector<int32_t>& values, std::size_t i) {
            return i < values.size() ? values[i] : 0;
        };
        for (std::size_t i = 0; i < present.droptype.size(); ++i) {
            entries.push_back(
                {present.droptype[i], at(present.dropparam, i), at(present.dropcount, i)});
        }
    }
    // With an empty card table the loop would pass without having drawn a single bundled card.
    ASSERT_GT(tables.m_CardSettings.Size(), 0u);
    for (const auto& [type, param, count] : entries) {
        // One component serves all entries, so each drawing also has to overwrite what the entry
        // before left on it.
        UIItemCom::RefreshItemCom(item, type, param, count, true);
        // The message is built only when the check fails, so front() is never called on an empty
        // log.
        EXPECT_TRUE(UrlLog::Entries().empty())
            << type << " " << param << ": " << UrlLog::Entries().front();
        // Cleared for every entry, so that a bad URL is reported for its own entry and not again
        // for those after it.
        UrlLog::Clear();
        const std::string name = UICommonFun::GetDropName(type, param, count, true);
        EXPECT_FALSE(name.empty()) << type << " " << param << " has no NameCount text";
    }
    // BindLog is not cleared in the loop, so one check covers all drawings.
    EXPECT_TRUE(BindLog::Entries().empty());
    harness.Stop();
}

}  // namespace
