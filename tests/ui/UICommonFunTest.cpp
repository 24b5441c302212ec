// The shared window functions over a window side with its resident windows, a data manager's
// stores and a world with or without a client player: error notices, costs, feature gates,
// tutorial starts, message boxes, formats, music and UI sounds.
#include "ui/core/UICommonFun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "data/DataManager.h"
#include "framework/ESound.h"
#include "platform/engine/Application.h"
#include "platform/ui/Toolkit.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/PanelParams.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ScratchPackage.h"
#include "tests/support/SoundScene.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using SYS = LogicDef::SYS_TYPE;

namespace {

// A view of the caller's text, not a copy, so the text has to stay alive until the table is
// loaded.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A tutorial window that writes down the steps the bus hands it.
class GuidePanel : public UIBasePanel {
public:
    GuidePanel() : UIBasePanel(UI_WND::WT_GuidePanel) {}
    // The event number says only what happened. The step is read from the bus's first argument
    // during the call, because a later event may overwrite it.
    void OnNotifyUI(int32_t evt) override {
        if (evt == EVENT_TYPE_N_OnNotifyPlayerBeginGuide) {
            steps.push_back(EventManager::Inst().m_Arg1);
        }
    }
    std::vector<int32_t> steps;
};

// Each test gets its own texts, windows, stores and world. The texts hold just the entries the
// tests expect, so a number such as 99 stands for an error without text.
class UICommonFunTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        m_Config->m_Languages[LAN_TYPE::Error] = {
            {"21", "not enough money"},       {"22", "not enough gold"},
            {"27", "not enough sweep cards"}, {"41", "no daily benefit choices left"},
            {"50", "renamed to {0}"},         {"51", "{0} sent {1}"},
        };
        m_Config->m_Languages[LAN_TYPE::UI] = {
            {"okBtn", "OK"},
            {"cancelBtn", "Cancel"},
            {"sysopencup", "opens at {0} cups"},
        };
        // A failure here skips the test body, but TearDown still runs, so UnInit must also cope
        // with a window side that did not fully start.
        ASSERT_TRUE(m_UI.Init());
        ASSERT_TRUE(m_UI.GameInit());
        m_Data = std::make_unique<DataManager>();
        m_World = std::make_unique<World>();
    }
    // Things go in the reverse order of their making: world and stores before the windows, and the
    // texts last.
    void TearDown() override {
        m_World.reset();
        m_Data.reset();
        m_UI.UnInit();
        m_Config.reset();
        zvtest::ResetGlobals();
    }
    // Takes the loader as a member pointer so that one helper serves every table. A failed load
    // marks the test as failed but leaves only this helper, so the calling test goes on.
    void LoadTable(bool (ConfigExport::*load)(const std::string&, std::span<const uint8_t>),
                   const std::string& file, std::string_view rows) {
        ASSERT_TRUE((m_Config->m_Configs.get()->*load)(file, Text(rows)));
    }
    // Gives the window's own list, not a copy. The notice window must exist, since the result of
    // the cast is used unchecked; do not call this after UnInit.
    std::vector<std::string>& Notices() {
        return dynamic_cast<UINotifyPanel*>(Windows().GetPanel(UI_WND::WT_NotifyPanel))
            ->m_ErrorNotices;
    }
    UIWndManager& Windows() { return *m_UI.m_WndMgr; }

    std::unique_ptr<ConfigManager> m_Config;
    UIManager m_UI;
    std::unique_ptr<DataManager> m_Data;
    std::unique_ptr<World> m_World;
};

// Text 51, "{0} sent {1}", takes a string and a number in one call, and 25000 comes out as plain
// digits. Number 99 adds no entry at all, not even an empty one.
TEST_F(UICommonFunTest, ShowErrorFillsTheNumbersTextOrShowsNothing) {
    UICommonFun::ShowError(50, "Fox");
    UICommonFun::ShowError(51, std::string("Fox"), 25000);
    UICommonFun::ShowError(99, "Fox");  // no text for 99
    UICommonFun::ShowError(21);
    // A filled-in argument is not read again for places.
    UICommonFun::ShowError(51, "{1}", "x");
    EXPECT_EQ(Notices(), (std::vector<std::string>{"renamed to Fox", "Fox sent 25000",
                                                   "not enough money", "{1} sent x"}));
}

// Covers both forms, by number and with ready text, once UnInit has taken the windows away.
// TearDown then calls UnInit a second time, which has to be harmless.
TEST_F(UICommonFunTest, ShowErrorWithoutTheNoticeWindowShowsNothing) {
    m_UI.UnInit();
    UICommonFun::ShowError(21);
    UICommonFun::ShowError(std::string("ready text"));
    SUCCEED() << "no notice window and no crash";
}

struct CostCase {
    const char* name;
    int32_t costType;
    int32_t costParam;
    int32_t costCount;
    bool showError;
    bool canPay;
    const char* notice;  // "" for none
};

class CheckCostTest : public UICommonFunTest, public ::testing::WithParamInterface<CostCase> {};

// The balances are fixed for all rows and each row varies only the cost, so the rows can sit
// exactly on the limit or one past it.
TEST_P(CheckCostTest, ComparesTheBalanceOfTheCostType) {
    const CostCase& c = GetParam();
    m_Data->m_Player.m_Money = 99;
    m_Data->m_Player.m_Gold = 5;
    // Slot 4 is the only currency filled here. The rows of cost type 8 pick the slot with
    // costParam, which the other types leave at 0.
    m_Data->m_Player.SetCurrency(4, 10);
    // The two daily counts differ so that a mix-up shows: type 36 reads the first, where a cost of
    // 1 is too much for 0, and type 49 reads the second, where 2 is still enough.
    m_Data->m_Rebate.m_DailyBenefitCount = 0;
    m_Data->m_Rebate.m_DailyBenefitCount2 = 2;
    EXPECT_EQ(UICommonFun::CheckCost(c.costType, c.costParam, c.costCount, c.showError), c.canPay);
    // No notice means an empty list, so a notice with empty text would fail the test too.
    const std::vector<std::string> expected =
        *c.notice != '\0' ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
    EXPECT_EQ(Notices(), expected);
}

// A cost equal to the balance can be paid: 99 of 99 passes, 100 of 99 does not. A currency slot of
// -1, 15 or 20 is refused without a notice even when errors are wanted. Types 27 and 0 compare
// nothing, so even a cost of 1000 passes.
const CostCase kCostCases[] = {
    {"money short", 1, 0, 100, true, false, "not enough money"},
    {"money short quietly", 1, 0, 100, false, false, ""},
    {"money enough", 1, 0, 99, true, true, ""},
    {"gold short", 2, 0, 6, true, false, "not enough gold"},
    {"gold enough", 2, 0, 5, true, true, ""},
    {"currency short", 8, 4, 11, true, false, "not enough sweep cards"},
    {"currency enough", 8, 4, 10, true, true, ""},
    {"currency outside the fifteen", 8, 15, 1, true, false, ""},
    {"negative currency", 8, -1, 1, true, false, ""},
    {"currency index twenty", 8, 20, 1, true, false, ""},
    {"daily benefit short", 36, 0, 1, true, false, "no daily benefit choices left"},
    {"daily benefit two enough", 49, 0, 2, true, true, ""},
    {"daily benefit two short", 49, 0, 3, true, false, "no daily benefit choices left"},
    {"pet always", 27, 0, 1000, true, true, ""},
    {"invalid type always", 0, 0, 1000, true, true, ""},
};
INSTANTIATE_TEST_SUITE_P(Types, CheckCostTest, ::testing::ValuesIn(kCostCases), zvtest::CaseName{});

// With no data manager a balance counts as 0, so a cost of 1 fails and a cost of 0 still passes.
// Type 27 has no balance to compare and passes as before.
TEST_F(UICommonFunTest, WithoutStoresOnlyCostsOfNoBalancePass) {
    m_Data.reset();
    EXPECT_FALSE(UICommonFun::CheckCost(1, 0, 1, false));
    EXPECT_TRUE(UICommonFun::CheckCost(1, 0, 0, false));
    EXPECT_TRUE(UICommonFun::CheckCost(27, 0, 1, false));
}

// One row sets the player's progress, the feature asked for and the answer. An empty notice means
// that none may appear, whether the feature is open or the refusal is silent.
struct SysOpenCase {
    const char* name;
    SYS feature;
    std::optional<int32_t> cup;  // none: no client player
    int32_t finishGuideCount;
    int32_t mainLineQuestID;
    bool showErr;
    bool open;
    const char* notice;
};

class IsSysOpenTest : public UICommonFunTest, public ::testing::WithParamInterface<SysOpenCase> {};

TEST_P(IsSysOpenTest, ChecksCupsThenTutorialThenMainLine) {
    const SysOpenCase& c = GetParam();
    // Tong: 1000 cups; Cooperate: 1000 cups, the tutorial and a main line past quest 105.
    LoadTable(&ConfigExport::LoadSysOpenSetting, "SysOpenSetting.bytes",
              "Id\tOpenCup\tFinishGuide\tFinishQuestID\n7\t1000\t0\t0\n9\t1000\t1\t105\n");
    // Without a cup value no player is made, so the cup check has nobody to ask and the feature
    // must stay closed.
    if (c.cup) {
        // The player's number and the client player's number must agree, or the world would not
        // find this player as its own.
        m_World->m_ClientPlayerID = 7;
        Player* player = m_World->NewPlayer(7);
        ASSERT_NE(player, nullptr);
        player->m_Cup = *c.cup;
    }
    m_Data->m_Player.m_FinishGuideCount = c.finishGuideCount;
    m_Data->m_Quest.m_MainLineQuestID = c.mainLineQuestID;
    EXPECT_EQ(UICommonFun::IsSysOpen(c.feature, c.showErr), c.open);
    const std::vector<std::string> expected =
        *c.notice != '\0' ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
    EXPECT_EQ(Notices(), expected);
}

// Cups count from the limit itself: 1000 of 1000 opens. The quest must be past its limit: 105
// stays closed, 106 opens. A feature without a row is closed whatever the progress. Only missing
// cups give a notice, with the row's limit filled in for {0}. The last row fails all three checks
// and still gets the cup notice, which fixes the order.
const SysOpenCase kSysOpenCases[] = {
    {"999 of 1000 cups", SYS::Tong, 999, 0, 0, true, false, "opens at 1000 cups"},
    {"999 of 1000 cups quietly", SYS::Tong, 999, 0, 0, false, false, ""},
    {"1000 of 1000 cups", SYS::Tong, 1000, 0, 0, true, true, ""},
    {"no client player", SYS::Tong, std::nullopt, 0, 0, true, false, ""},
    {"no row", SYS::Rank, 5000, 1, 500, true, false, ""},
    {"tutorial not finished", SYS::Cooperate, 1000, 0, 106, true, false, ""},
    {"main line at 105", SYS::Cooperate, 1000, 1, 105, true, false, ""},
    {"main line at 106", SYS::Cooperate, 1000, 1, 106, true, true, ""},
    {"cups first", SYS::Cooperate, 999, 0, 0, true, false, "opens at 1000 cups"},
};
INSTANTIATE_TEST_SUITE_P(Rows, IsSysOpenTest, ::testing::ValuesIn(kSysOpenCases),
                         zvtest::CaseName{});

TEST_F(UICommonFunTest, BeginGuideForwardsToTheShownTutorialOrOpensIt) {
    // Differs from the step passed below, so the window's 40 can only come from the argument.
    // Beginning a tutorial also clears this waiting step.
    DataManager::Inst->m_Quest.m_NextGuideID = 33;
    UICommonFun::BeginGuide(40);
    UIBasePanel* guide = Windows().GetPanel(UI_WND::WT_GuidePanel);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->IsShow());
    EXPECT_EQ(guide->m_ShowParam1, 40);
    EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, 0);

    // A shown tutorial window takes the step up from the bus and is not shown again.
    auto* shown = dynamic_cast<GuidePanel*>(Windows().AddPanel(std::make_unique<GuidePanel>()));
    // Shown with 40 on purpose: had BeginGuide(43) shown the window again, the parameter would now
    // be 43 instead of 40.
    Windows().ShowPanel(UI_WND::WT_GuidePanel, 40);
    DataManager::Inst->m_Quest.m_NextGuideID = 37;
    UICommonFun::BeginGuide(43);
    // The step arrives once, through the bus, while the show parameter keeps its old value. The
    // waiting step is cleared on this path as well.
    EXPECT_EQ(shown->steps, (std::vector<int32_t>{43}));
    EXPECT_EQ(shown->m_ShowParam1, 40);
    EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, 0);
}

// One goal type with the day's co-op state, and the window it should lead to along with its four
// show parameters.
struct GotoCase {
    const char* name;
    int32_t type;
    // Today's co-op plays used, and whether the extra play of the advert was taken.
    int32_t coPlays;
    bool extraPlayUsed;
    // None means that the goal leads nowhere, and the parameters are then not looked at.
    std::optional<UI_WND> opened;
    std::array<int32_t, 4> params;
};

class GotoAchieveTest : public UICommonFunTest, public ::testing::WithParamInterface<GotoCase> {};

// The server list is a queue window, the rule window is not; the co-op feature opens at once and
// gives three plays a day.
TEST_P(GotoAchieveTest, ClosesTheQueueWindowsThenOpensTheGoalsWindow) {
    const GotoCase& c = GetParam();
    // Every window of the test on the message box's view of the bundled package "common".
    platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    // Window 2 is the only one flagged as a queue window. The others get 0, so closing the queue
    // must pass them by.
    std::string rows = "WndType\tComName\tPackage\tIsQueueWnd\n2\tMessageBox\tcommon\t1\n";
    for (int32_t id : {13, 21, 23, 28, 47, 49, 51, 58, 74}) {
        rows += std::to_string(id) + "\tMessageBox\tcommon\t0\n";
    }
    LoadTable(&ConfigExport::LoadUIWndSetting, "UIWndSetting.bytes", rows);
    LoadTable(&ConfigExport::LoadSysOpenSetting, "SysOpenSetting.bytes",
              "Id\tOpenCup\tFinishGuide\tFinishQuestID\n9\t0\t0\t0\n");
    // This row holds the daily number of co-op plays: with 2 used the match still opens, with 3 it
    // does not.
    LoadTable(&ConfigExport::LoadConfigSetting, "ConfigSetting.bytes", "Id\tvalue\n35\t3\n");
    LoadTable(&ConfigExport::LoadRebateSetting, "RebateSetting.bytes",
              "RebateID\tGroup\tLimitCount\n104\t5\t1\n");
    m_World->m_ClientPlayerID = 7;
    ASSERT_NE(m_World->NewPlayer(7), nullptr);
    m_Data->m_Rebate.m_DayLimitCounts[dlcCooperateCount] = c.coPlays;
    // One use reaches the limit of 1 in the rebate table, so the advert's extra play is then gone.
    m_Data->m_Rebate.m_RebateCounts[RebateData::ADD_COCOUNT_REBATE_ID] = c.extraPlayUsed ? 1 : 0;
    // One window of each kind is open before the call, so the checks can tell closing the queue
    // from closing everything.
    Windows().ShowPanel(UI_WND::WT_ServerList);
    Windows().ShowPanel(UI_WND::WT_RulePanel);
    // Counted after both windows exist, so any growth comes from GotoAchieve alone.
    const std::size_t before = Windows().m_AllPanels.size();

    UICommonFun::GotoAchieve(c.type);

    // Checked before the early return below: the queue windows close even when the goal opens
    // nothing.
    EXPECT_FALSE(Windows().IsPanelShow(UI_WND::WT_ServerList));
    EXPECT_TRUE(Windows().IsPanelShow(UI_WND::WT_RulePanel));
    if (!c.opened) {
        EXPECT_EQ(Windows().m_AllPanels.size(), before) << "no window opened";
        return;
    }
    // The goal's window must be the last in the list, so it came up after the rule window that
    // stays open.
    EXPECT_EQ(Windows().m_AllEventPanels.back(), *c.opened);
    EXPECT_EQ(zvtest::ShowParams(Windows().GetPanel(*c.opened)), c.params);
}

// The three co-op rows walk through one choice. With 2 of 3 plays used the match window opens,
// with parameter 1. With 3 used the advert box offers another play, with parameter 2. Once that is
// taken too, the battle room opens with 4 and 1. The types 27, 28 and 29 differ, so the rows also
// show that they share this path.
const GotoCase kGotoCases[] = {
    {"cups to the 1v1 match", 6, 0, false, UI_WND::WT_PrematchPanel, {0, 0, 0, 0}},
    {"battles to the 1v1 match", 63, 0, false, UI_WND::WT_PrematchPanel, {0, 0, 0, 0}},
    {"card levels to the cards", 64, 0, false, UI_WND::WT_CardMain, {0, 0, 0, 0}},
    {"points to the achievements", 21, 0, false, UI_WND::WT_QuestPanel, {2, 0, 0, 0}},
    {"co-op with plays left", 27, 2, false, UI_WND::WT_PrematchPanel, {1, 0, 0, 0}},
    {"co-op with the plays used", 28, 3, false, UI_WND::WT_AdMessageBox, {2, 0, 0, 0}},
    {"co-op with the extra play used", 29, 3, true, UI_WND::WT_BattleRoom, {4, 1, 0, 0}},
    {"ten-card draws to the draw", 57, 0, false, UI_WND::WT_BuyCardPanel, {0, 0, 0, 0}},
    {"season rewards to the season", 59, 0, false, UI_WND::WT_RankSeasonMain, {0, 0, 0, 0}},
    {"friends to the friends", 65, 0, false, UI_WND::WT_FriendPanel, {0, 0, 0, 0}},
    {"login days open nothing", 16, 0, false, std::nullopt, {}},
};
INSTANTIATE_TEST_SUITE_P(Types, GotoAchieveTest, ::testing::ValuesIn(kGotoCases),
                         zvtest::CaseName{});

// The gate sits inside ShowCoPreMatchPanel, so a caller need not check it first. The new player is
// given no cups and stays below 1000.
TEST_F(UICommonFunTest, CoPreMatchStaysShutWhileTheFeatureIsClosed) {
    LoadTable(&ConfigExport::LoadSysOpenSetting, "SysOpenSetting.bytes",
              "Id\tOpenCup\tFinishGuide\tFinishQuestID\n9\t1000\t0\t0\n");
    m_World->m_ClientPlayerID = 7;
    ASSERT_NE(m_World->NewPlayer(7), nullptr);
    UICommonFun::ShowCoPreMatchPanel();
    // The window must not even be created, which is stricter than not being shown.
    EXPECT_EQ(Windows().GetPanel(UI_WND::WT_PrematchPanel), nullptr);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"opens at 1000 cups"}));
}

TEST_F(UICommonFunTest, OkOrCancelBoxHasTwoButtonsAndNoCloseButton) {
    // The callbacks hold this list by reference, so it has to outlive the box's use of them.
    std::vector<std::string> pressed;
    UICommonFun::ShowMsgBoxOkOrCancel(
        "leave the queue?", [&] { pressed.push_back("ok"); }, [&] { pressed.push_back("cancel"); });
    auto* box = dynamic_cast<UIMessageBox*>(Windows().GetPanel(UI_WND::WT_MessageBox));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsShow());
    EXPECT_EQ(box->m_Content, "leave the queue?");
    EXPECT_FALSE(box->m_HaveCloseBtn);
    EXPECT_EQ(box->GetButtonCount(), 2);
    EXPECT_EQ(box->m_BtnName1, "OK");
    EXPECT_EQ(box->m_BtnName2, "Cancel");
    // The second button is the cancel one. Pressing it closes the box and runs that callback
    // alone, once.
    box->OnClickBtn2();
    EXPECT_FALSE(box->IsShow());
    EXPECT_EQ(pressed, (std::vector<std::string>{"cancel"}));
}

// The page travels as the first show parameter, and the other three stay 0.
TEST_F(UICommonFunTest, RulePanelOpensOnItsPage) {
    UICommonFun::ShowRulePanel(6);
    EXPECT_TRUE(Windows().IsPanelShow(UI_WND::WT_RulePanel));
    EXPECT_EQ(zvtest::ShowParams(Windows().GetPanel(UI_WND::WT_RulePanel)),
              (std::array<int32_t, 4>{6, 0, 0, 0}));
}

TEST(UICommonFunFormatTest, EmojiNumberBetweenTheMarkers) {
    // Everything between the markers must be digits, so "3a" gives 0 and not 3. An end marker
    // before the start marker is skipped, as in the row that gives 2. The last number is above
    // 2147483647, the largest int32_t, and gives 0 instead of a wrapped value.
    const std::pair<const char*, int32_t> cases[] = {
        {"{emoji='3'}", 3},   {"hi {emoji='5'} there", 5},
        {"{emoji='a'}", 0},   {"{emoji='3a'}", 0},
        {"{emoji=''}", 0},    {"{emoji='3'", 0},
        {"emoji='3'}", 0},    {"", 0},
        {"'}{emoji='2'}", 2}, {"{emoji='99999999999'}", 0},
    };
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(UICommonFun::GetEmojiID(text), id) << text;
    }
}

TEST(UICommonFunFormatTest, DurationInWordsUsesTheLongestPart) {
    zvtest::ResetGlobals();
    // FormatTimeCn is not handed this manager; it finds the texts through shared state, which is
    // why the globals are reset before and after.
    ConfigManager config;
    config.m_Languages[LAN_TYPE::UI] = {
        {"formatTimeCnAll", "{0}d{1}h{2}m{3}s"}, {"formatTimeCn", "{0}d{1}h"},
        {"formatTimeCnHAll", "{0}h{1}m{2}s"},    {"formatTimeCnH", "{0}h{1}m"},
        {"formatTimeCnM", "{0}m{1}s"},           {"formatTimeCnS", "{0}s"},
    };
    struct Case {
        int32_t seconds;
        bool showAll, forceShowMin;
        const char* expected;
    };
    // The length picks the format. Normally the two largest parts are shown: 3600 is "1h0m" and
    // 86400 is "1d0h". With showAll every part down to seconds appears: 90061 = 86400 + 3600 + 60
    // + 1 gives "1d1h1m1s". Below a minute showAll starts at hours, forceShowMin at minutes, and
    // with neither only seconds are left. Zero and negative times give a bare "0" without a unit.
    const Case cases[] = {
        {0, true, true, "0"},          {-5, false, false, "0"},
        {59, false, false, "59s"},     {59, false, true, "0m59s"},
        {61, false, false, "1m1s"},    {3600, false, false, "1h0m"},
        {3661, true, false, "1h1m1s"}, {86399, false, false, "23h59m"},
        {86400, false, false, "1d0h"}, {90061, true, false, "1d1h1m1s"},
        {59, true, false, "0h0m59s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UICommonFun::FormatTimeCn(c.seconds, c.showAll, c.forceShowMin), c.expected)
            << c.seconds << " " << c.showAll << " " << c.forceShowMin;
    }
    zvtest::ResetGlobals();
}

TEST(UICommonFunFormatTest, UnixTimeInLocalTimeWithTwoDigits) {
    zvtest::ResetGlobals();
    // The zone is copied at once, because setenv may invalidate the pointer from getenv. The
    // pointer itself is later only compared with null, to tell an unset zone from an empty one.
    const char* oldZone = std::getenv("TZ");
    const std::string saved = oldZone != nullptr ? oldZone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ConfigManager config;
    // The five places are month, day, hour, minute and second. The year is not shown.
    config.m_Languages[LAN_TYPE::UI] = {{"linuxTime", "{0}-{1} {2}:{3}:{4}"}};
    // Each part is a single digit here, so the padding shows in all five. The next time has the
    // highest month, day, hour, minute and second, which would reveal a month counted from 0.
    EXPECT_EQ(UICommonFun::FormatLinuxTime(1704164645), "01-02 03:04:05");  // 2024-01-02
    EXPECT_EQ(UICommonFun::FormatLinuxTime(1735689599), "12-31 23:59:59");  // 2024-12-31
    // Zero and negative times count as no time and give an empty text, not a date in 1970 or
    // before.
    EXPECT_EQ(UICommonFun::FormatLinuxTime(0), "");
    EXPECT_EQ(UICommonFun::FormatLinuxTime(-1), "");
    // The time zone belongs to the whole process, so it is put back for the tests that run later.
    if (oldZone != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    zvtest::ResetGlobals();
}

TEST_F(UICommonFunTest, MusicOfAResourceAtThePlayersSetting) {
    LoadTable(&ConfigExport::LoadUIResSetting, "UIResSetting.bytes",
              "Id\tPath\n93\tsound/lobby_bgm\n94\t\n");
    zvtest::ScratchPackage package;
    package.Add("sound/lobby_bgm", "sound/lobby_bgm.ogg", "{\"length\": 2}");
    zvtest::SoundScene sound;
    // The setting runs in hundredths: 40 becomes a volume of 0.4.
    m_Data->m_MusicValue = 40;
    EXPECT_TRUE(UICommonFun::PlayBGM(93));
    // PlayBGM returns true before the clip has to be there, so frames are run until the music
    // source plays.
    ASSERT_TRUE(sound.RunUntil([&] { return sound.Music().IsPlaying(); }));
    EXPECT_EQ(sound.Music().GetClip()->GetName(), "sound/lobby_bgm");
    EXPECT_TRUE(sound.Music().GetLoop());
    EXPECT_FLOAT_EQ(sound.Music().GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), 0.4f);
    // Forgets the start of the first music, so the check for no music actions below sees only what
    // the two refused calls did.
    platform::engine::AudioSource::ClearHistory();

    // An empty path or a missing row leaves the music playing as it was.
    m_Data->m_MusicValue = 90;
    // The setting is 90 by now, so a refused call that still touched the volume would show as 0.9
    // instead of 0.4.
    EXPECT_FALSE(UICommonFun::PlayBGM(94));
    EXPECT_FALSE(UICommonFun::PlayBGM(95));
    // The condition is never met, so this runs to its limit and gives a wrongly started load time
    // to show itself.
    sound.RunUntil([] { return false; }, 3);
    EXPECT_TRUE(sound.MusicActions().empty());
    EXPECT_TRUE(sound.Music().IsPlaying());
    EXPECT_FLOAT_EQ(ESound::GetBGMVolume(), 0.4f);

    // Resource 93 played before, so the refusal can only come from the missing data manager.
    m_Data.reset();
    EXPECT_FALSE(UICommonFun::PlayBGM(93)) << "no stores, no music setting";
}

// Follows two chains through the tables. Card 101 leads to template 5, then row 7, the plain
// knight. With skin 201 the skin's own template 6 is taken instead, leading to row 8, the gold
// one.
TEST_F(UICommonFunTest, CardModelThroughItsTemplateOrItsSkin) {
    LoadTable(&ConfigExport::LoadNpcRepresent, "NpcRepresent.bytes",
              "id\tpath\n7\tmodel/knight\n8\tmodel/knight_gold\n");
    LoadTable(&ConfigExport::LoadNpcTemplate, "NpcTemplate.bytes", "Id\tRepresentID\n5\t7\n6\t8\n");
    LoadTable(&ConfigExport::LoadCardSetting, "CardSetting.bytes",
              "CardID\tNpcTemplateID\n101\t5\n");
    LoadTable(&ConfigExport::LoadCardSkinSetting, "CardSkinSetting.bytes",
              "SkinID\tCardID\tSkinNpcID\n201\t101\t6\n");
    // A skin of 0 means the card's own look.
    const NpcRepresent* plain = UICommonFun::GetCardRepresent(101, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->path, "model/knight");
    const NpcRepresent* skinned = UICommonFun::GetCardRepresent(101, 201);
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->path, "model/knight_gold");
    // A card without a row gives null, so callers must check before they read the path.
    EXPECT_EQ(UICommonFun::GetCardRepresent(102, 0), nullptr);
}

TEST(UICommonFunSoundTest, SoundPlaysOnceLoadedAndIsListedOnce) {
    zvtest::ResetGlobals();
    {
        // The inner block ends the life of the UI root, the toolkit and the folders, in that
        // order, before the last reset of the globals.
        zvtest::ScratchFolders folders;
        platform::ui::Toolkit toolkit;
        const platform::ui::Sounds& sounds = toolkit.GetSounds();
        // The UI root keeps the list of the sounds played.
        UIManager ui;
        Loader::Ins().Init();
        folders.Write("package/click.wav", "wav");
        folders.Write("package/long.wav", "{\"length\": 2}");
        UICommonFun::PlaySoundPath("click.wav");
        // PlaySoundPath only starts the load. Nothing is logged until frames are pumped, even for
        // a file that is on disk.
        EXPECT_TRUE(sounds.Log().empty()) << "the sound comes in a later frame";
        ASSERT_TRUE(zvtest::PumpUntilIdle());
        // The clip is loaded by now, so this ask plays it again, unlike an ask made while the load
        // is still running.
        UICommonFun::PlaySoundPath("click.wav");
        // A missing file must not keep the loader busy for ever, nor leave a play or a name
        // behind.
        UICommonFun::PlaySoundPath("missing.wav");
        ASSERT_TRUE(zvtest::PumpUntilIdle());
        // Asked for only after the others are done, so its place at the end of the log does not
        // depend on which load finishes first.
        UICommonFun::PlaySoundPath("long.wav");
        ASSERT_TRUE(zvtest::PumpUntilIdle());
        std::vector<std::string> clips;
        std::vector<double> lengths;
        for (const auto& play : sounds.Log()) {
            clips.push_back(play.clip);
            // The length played is worked out from start and end: the file with plain text gets
            // 0.5 and the one that states its length gets 2.
            lengths.push_back(play.endTime - play.startTime);
            EXPECT_FLOAT_EQ(play.volumeScale, 1.0f);
        }
        EXPECT_EQ(clips, (std::vector<std::string>{"click.wav", "click.wav", "long.wav"}));
        EXPECT_EQ(lengths, (std::vector<double>{0.5, 0.5, 2.0})) << "a clip plays for its length";
        // Names are listed once per clip and not per play: click.wav was played twice and appears
        // once.
        EXPECT_EQ(UIManager::Inst->m_LoadedAudioAssistNames,
                  (std::vector<std::string>{"click.wav", "long.wav"}));

        // Releasing has to empty both sides, the names kept by the UI root and the clips held by
        // the loader. Clearing one alone would leave them disagreeing about what is loaded.
        UICommonFun::ReleaseAllLoadedAudio();
        EXPECT_TRUE(UIManager::Inst->m_LoadedAudioAssistNames.empty());
        EXPECT_TRUE(Loader::Ins().m_LoadedUIAudioClipAsset.empty());
        Loader::Ins().Init();
    }
    zvtest::ResetGlobals();
}

}  // namespace
