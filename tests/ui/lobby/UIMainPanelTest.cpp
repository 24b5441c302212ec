// The lobby on the bundled data and the bundled account (120 cups, no guild): the routes of its
// controls by real taps, the side offers and the side column, the folding of event bursts, the
// red dots, and the lobby as the login shows it.
#include "ui/lobby/UIMainPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/SysOpenSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "services/SdkHost.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIBattleManager.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

using SYS = LogicDef::SYS_TYPE;

// The version server's purchase flag, switched by the test.
class RedeemHost : public SdkHost {
public:
    // The host registers itself for exactly as long as it lives, so a test that ends takes its
    // purchase flag with it and the next fixture registers a fresh one.
    RedeemHost() { Register(this); }
    ~RedeemHost() override { Unregister(this); }
    bool IsAudit() const override { return false; }
    bool IsIOSRedeem() const override { return m_Redeem; }
    uint32_t GetServerID() const override { return 0; }
    std::string GetServerName() const override { return {}; }
    // Errors raised through the host are handed on to the interface, so they still reach the
    // screen; the remaining overrides return fixed neutral values, since the tests here steer only
    // the purchase flag.
    void ShowError(const std::string& text) override { UICommonFun::ShowError(text); }
    std::string GetRedeemName(uint32_t) const override { return {}; }
    void SetMUTE(bool) override {}
    void SetPlatform(platform::engine::RuntimePlatform) override {}

    // Purchases are allowed unless a test says otherwise. IsIOSRedeem reads the flag on each call,
    // so a test can switch it at any time, but a lobby already drawn shows the change only after a
    // redraw.
    bool m_Redeem = true;
};

// Shared ground for the suites below. SetUp starts the harness and closes the optional offers, the
// test then changes stores or configuration, and Show builds the lobby from that state. A store
// changed after Show needs an event, a direct Refresh call or a new show before the controls
// reflect it.
class LobbyTest : public ::testing::Test {
public:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once, before the singletons below are dereferenced,
        // and googletest then skips the test body.
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The world's clock starts with its first frame.
        m_Harness.Advance(0.1f);
        // The notice flags start lit, so a test can watch a click clear one, or clear one itself
        // and see just that dot go dark.
        UIManager::Inst->m_RunFlags.m_ShowInviteRed = true;
        UIManager::Inst->m_RunFlags.m_ShowFirstRedeemRed = true;
        UIManager::Inst->m_RunFlags.m_ShowNewbieBenefitRed = true;
        UIManager::Inst->m_RunFlags.m_ShowDailyBenefitRed = true;
        DataManager::Inst->m_Rebate.m_ShowSpecialTriggerRed = true;
        DataManager::Inst->m_Rebate.m_ShowAccumulativeTopupRed = true;
        DataManager::Inst->m_Rebate.m_ShowSevendaysGoldRed = true;
        // The bundled data opens the top-up and benefit offers; each test opens what it shows.
        for (SYS type : {SYS::FirstRedeem, SYS::NewbieBenefit, SYS::DailyBenefit, SYS::SevenDay,
                         SYS::AccmRebate}) {
            // With these features and the advert gifts closed, the draw offer, index 2 in the
            // first list, is what remains in the side lists. The case NothingOpenButTheDraw checks
            // this baseline, and the other cases add to it.
            SetSys(type, false);
        }
        // The bundled data opens the advert gifts; a test that shows them opens them itself.
        SetSys(SYS::AdsGift, false);
    }

    // Also used to show the lobby again after a hide. The 0.1 seconds cover the first redraws, but
    // not the longer delayed call of a show; tests that need a quiet lobby advance another 1.5
    // seconds. The result can be null, so callers assert on it before using it.
    UIMainPanel* Show() {
        m_Harness.Open(UI_WND::WT_Main);
        m_Harness.Advance(0.1f);
        return Lobby();
    }
    // Works on a hidden lobby too: HideEndsTheFightAndDropsPendingRedraws reads a label through it
    // after the hide.
    UIMainPanel* Lobby() const { return m_Harness.Window<UIMainPanel>(UI_WND::WT_Main); }
    DataManager& Data() const { return m_Harness.Data(); }
    RebateData& Rebate() const { return Data().m_Rebate; }
    Player& Me() const { return *m_Harness.GetWorld().GetClientPlayer(); }
    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }

    // Opens the feature for everyone, or closes it behind a cup count no one has.
    static void SetSys(SYS type, bool open) {
        // This is the live configuration table, not a copy, so the change applies to whatever asks
        // about the feature from now on.
        auto& rows = ConfigManager::Inst->m_Configs->m_SysOpenSettings;
        const auto id = static_cast<int32_t>(type);
        if (rows.Find(id) == nullptr) {
            rows.Insert(id, SysOpenSetting{id});
        }
        // Looked up again because the first lookup gave null when the row was missing. The row is
        // then replaced whole, which also zeroes its other conditions: an open feature asks for 0
        // cups, a closed one for 1000000, against the account's 120.
        SysOpenSetting* row = rows.Find(id);
        *row = SysOpenSetting{id, open ? 0 : 1000000, 0, 0};
    }
    static int32_t Config(CONST_CONFIG_KEY key) { return ConfigManager::Inst->GetConfig(key); }

    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // Leaves out the lobby and the layers that live beside it, so that comparing the result before
    // and after a tap tells of real windows, and a tap that merely raises a notice can still
    // compare equal.
    std::vector<UI_WND> ShownOtherThanLobby() const {
        std::vector<UI_WND> shown = m_Harness.ShownWindows();
        std::erase_if(shown, [](UI_WND wnd) {
            return wnd == UI_WND::WT_Main || wnd == UI_WND::WT_NotifyPanel ||
                   wnd == UI_WND::WT_TipPanel || wnd == UI_WND::WT_HeadNamePanel;
        });
        return shown;
    }
    // Returns the four show parameters in order. A window without a panel gives an empty vector,
    // which differs from every four-value expectation, so the comparison fails cleanly instead of
    // dereferencing null.
    std::vector<int32_t> Params(UI_WND wnd) const {
        const UIBasePanel* panel = m_Harness.UI().m_WndMgr->GetPanel(wnd);
        if (panel == nullptr) {
            return {};
        }
        return {panel->m_ShowParam1, panel->m_ShowParam2, panel->m_ShowParam3, panel->m_ShowParam4};
    }
    // The path is relative to the lobby's view. A failed ASSERT leaves just this helper: the test
    // is marked as failed but goes on with its next line. The frames afterwards give the click
    // time to open its window or switch its page.
    void Tap(const std::string& path) {
        ASSERT_TRUE(Driver().Tap("WT_Main." + path)) << Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // The visibility of a control's own dot, whatever its ancestors show.
    static bool Dot(const platform::ui::Component* btn, const char* child = "notice") {
        // A null control, a missing child and a child that is not an image all read as an unlit
        // dot. A false result therefore does not prove that the dot exists; tests that depend on
        // its existence look it up themselves.
        const auto* dot = btn != nullptr
                              ? dynamic_cast<const platform::ui::Image*>(btn->GetChild(child))
                              : nullptr;
        return dot != nullptr && dot->visible();
    }

    // Declared before the harness on purpose: members are built in order and destroyed in reverse,
    // so the host is registered before the harness is built and stays registered until the harness
    // is gone.
    RedeemHost m_Redeem;
    // googletest builds a new fixture for each test, so each one starts its own harness on the
    // data folder of the source tree.
    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// ---------------------------------------------------------------------------------------------
// Routes

struct RouteCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    // Store and configuration state before the lobby is shown.
    std::function<void(LobbyTest&)> setup;
    // Tapped under the lobby's view; a control of the pop-up menu opens the menu first.
    std::string control;
    // When set, the control is looked up under popBtns after a tap on moreBtn; otherwise it is
    // tapped directly on the lobby.
    bool inMenu;
    // The window opened and its parameters; WT_Main for none.
    UI_WND opened;
    // The four values in the order Params returns them. It stays empty where nothing opens,
    // because the comparison is skipped there.
    std::vector<int32_t> params;
    // A closed feature shows its notice.
    bool notice;
};

class LobbyRouteTest : public LobbyTest, public ::testing::WithParamInterface<RouteCase> {
public:
    // A real function stands in for "no preparation" because the tests call setup without checking
    // it, and calling an empty std::function throws. The offer cases share it.
    static void NoSetup(LobbyTest&) {}
};

TEST_P(LobbyRouteTest, TapOpensItsWindowWithItsParameters) {
    const RouteCase& c = GetParam();
    // Runs before the show, so that the lobby is built from the prepared state and no redraw event
    // is needed.
    c.setup(*this);
    ASSERT_NE(Show(), nullptr);
    // Lets the show's own delayed work finish first, so that whatever it brings up lands in the
    // snapshot below and is not blamed on the tap.
    m_Harness.Advance(1.5f);
    const std::vector<UI_WND> before = ShownOtherThanLobby();
    const std::size_t notices = m_Harness.Notices().size();
    if (c.inMenu) {
        Tap("moreBtn");
        // The menu is hidden while closed, so a real tap on one of its controls can only land once
        // the open page is set.
        ASSERT_EQ(Driver().Page("WT_Main", "groupBtn"), UIMainPanel::kMenuOpen);
        Tap("popBtns." + c.control);
    } else {
        Tap(c.control);
    }

    std::vector<UI_WND> now = ShownOtherThanLobby();
    if (c.opened == UI_WND::WT_Main) {
        // Comparing with the snapshot, rather than with an empty list, keeps windows that were
        // already up from failing the case.
        EXPECT_EQ(now, before) << "nothing opens";
    } else {
        ASSERT_TRUE(Shown(c.opened)) << Driver().Dump("WT_Main");
        EXPECT_EQ(Params(c.opened), c.params);
    }
    // Checks both directions: a closed feature must add a notice, and any other route fails if a
    // notice appears during its taps.
    EXPECT_EQ(m_Harness.Notices().size() > notices, c.notice);
}

const auto kCoopOpen = [](LobbyTest&) { LobbyTest::SetSys(SYS::Cooperate, true); };

// Some routes differ only in their parameters: fight and coFightBtn both open WT_PrematchPanel,
// the first with 0 and the second with 1. A closed feature opens nothing and expects a notice,
// while serviceBtn opens nothing and expects none.
INSTANTIATE_TEST_SUITE_P(
    Controls, LobbyRouteTest,
    ::testing::Values(RouteCase{"Fight",
                                LobbyRouteTest::NoSetup,
                                "fight",
                                false,
                                UI_WND::WT_PrematchPanel,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"CoFightClosedShowsItsNotice",
                                [](LobbyTest&) { LobbyTest::SetSys(SYS::Cooperate, false); },
                                "coFightBtn",
                                false,
                                UI_WND::WT_Main,
                                {},
                                true},
                      RouteCase{"CoFightWithPlaysLeft",
                                kCoopOpen,
                                "coFightBtn",
                                false,
                                UI_WND::WT_PrematchPanel,
                                {1, 0, 0, 0},
                                false},
                      RouteCase{"Cards",
                                LobbyRouteTest::NoSetup,
                                "tabHero",
                                false,
                                UI_WND::WT_CardMain,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"Shop",
                                LobbyRouteTest::NoSetup,
                                "tabShop",
                                false,
                                UI_WND::WT_ShopPanel,
                                {3, 0, 0, 0},
                                false},
                      RouteCase{"CardDraw",
                                LobbyRouteTest::NoSetup,
                                "tabDraw",
                                false,
                                UI_WND::WT_BuyCardPanel,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"Season",
                                LobbyRouteTest::NoSetup,
                                "seasonBtn",
                                false,
                                UI_WND::WT_RankSeasonMain,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"Passport",
                                LobbyRouteTest::NoSetup,
                                "passportBtn",
                                false,
                                UI_WND::WT_PassportMain,
                                {1, 0, 0, 0},
                                false},
                      RouteCase{"GuildClosed",
                                [](LobbyTest&) { LobbyTest::SetSys(SYS::Tong, false); },
                                "tabTong",
                                false,
                                UI_WND::WT_Main,
                                {},
                                true},
                      RouteCase{"GuildOpenWithoutAGuild",
                                [](LobbyTest&) { LobbyTest::SetSys(SYS::Tong, true); },
                                "tabTong",
                                false,
                                UI_WND::WT_RecommendTong,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"GuildOpenInAGuild",
                                [](LobbyTest& t) {
                                    LobbyTest::SetSys(SYS::Tong, true);
                                    // The guild id decides between the two guild windows once the
                                    // feature is open: the account as bundled lands in
                                    // WT_RecommendTong, and with an id set the same tap leads to
                                    // WT_TongMain.
                                    t.Me().m_TongID = 7;
                                },
                                "tabTong",
                                false,
                                UI_WND::WT_TongMain,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"Quests",
                                LobbyRouteTest::NoSetup,
                                "questBtn",
                                false,
                                UI_WND::WT_QuestPanel,
                                {3, 0, 0, 0},
                                false},
                      RouteCase{"ActivitiesOpen",
                                [](LobbyTest&) { LobbyTest::SetSys(SYS::Activity, true); },
                                "tabActivity",
                                false,
                                UI_WND::WT_ActivityMain,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"ActivitiesClosed",
                                [](LobbyTest&) { LobbyTest::SetSys(SYS::Activity, false); },
                                "tabActivity",
                                false,
                                UI_WND::WT_Main,
                                {},
                                true},
                      RouteCase{"Rank",
                                LobbyRouteTest::NoSetup,
                                "rankBtn",
                                true,
                                UI_WND::WT_RankMain,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"RankClosed",
                                [](LobbyTest&) { LobbyTest::SetSys(SYS::Rank, false); },
                                "rankBtn",
                                true,
                                UI_WND::WT_Main,
                                {},
                                true},
                      RouteCase{"Mail",
                                LobbyRouteTest::NoSetup,
                                "mailBtn",
                                true,
                                UI_WND::WT_PrizePanel,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"Announcements",
                                LobbyRouteTest::NoSetup,
                                "announceBtn",
                                true,
                                UI_WND::WT_AnnouncePanel,
                                {1, 0, 0, 0},
                                false},
                      RouteCase{"Friends",
                                LobbyRouteTest::NoSetup,
                                "friendBtn",
                                true,
                                UI_WND::WT_FriendPanel,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"GameCircle",
                                LobbyRouteTest::NoSetup,
                                "circleBtn",
                                true,
                                UI_WND::WT_GameCirclePanel,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"CustomerServiceOpensNoWindow",
                                LobbyRouteTest::NoSetup,
                                "serviceBtn",
                                true,
                                UI_WND::WT_Main,
                                {},
                                false},
                      RouteCase{"Chat",
                                LobbyRouteTest::NoSetup,
                                "chatBtn",
                                false,
                                UI_WND::WT_ChatPanel,
                                {1, 2, 0, 0},
                                false},
                      RouteCase{"TowerSkins",
                                LobbyRouteTest::NoSetup,
                                "changeSkin",
                                false,
                                UI_WND::WT_ChangeSkinPanel,
                                {0, 0, 0, 0},
                                false},
                      RouteCase{"Avatar",
                                LobbyRouteTest::NoSetup,
                                "avatarTemp",
                                false,
                                UI_WND::WT_PlayerInfo,
                                {0, 0, 0, 0},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, FreePickOpensTheChoiceOnlyWithAPick) {
    m_Harness.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSelectCard4), 0);
    UIMainPanel* lobby = Show();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(Driver().Visible("WT_Main.freepickBtn")) << "no pick, no button";
    // FireClick delivers the click although the button is hidden, where a real tap could not reach
    // it. This exercises the check inside the click handler and not just the button's visibility.
    ASSERT_TRUE(Driver().FireClick("WT_Main.freepickBtn"));
    m_Harness.Advance(0.1f);
    EXPECT_FALSE(Shown(UI_WND::WT_AwardsBoxPanel)) << "a hidden button's click opens nothing";

    m_Harness.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSelectCard4), 2);
    // Setting the currency does not redraw the button by itself, so the refresh is called directly
    // here. The label then reads the picks held over the one that a choice costs: 2 picks give
    // "2/1".
    lobby->RefreshAward();
    EXPECT_EQ(Driver().Text("WT_Main.freepickBtn.value"), "2/1");
    Tap("freepickBtn");
    ASSERT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));
    EXPECT_EQ(Params(UI_WND::WT_AwardsBoxPanel),
              (std::vector<int32_t>{1, Config(CONST_CONFIG_KEY::cksSelectCard4RebateID), 1, 0}));
}

// Odd indexes open the PvP window and even ones the boss window. The parameter separates the first
// pair from the second: indexes 1 and 2 pass 0, while 3 and 4 pass 1.
struct LoopCase {
    int32_t index;
    UI_WND opened;
    int32_t p1;
};

class LobbyLoopRouteTest : public LobbyTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LobbyLoopRouteTest, RotatingEventButtonOpensTheEventOfItsIndex) {
    const LoopCase& c = GetParam();
    SetSys(SYS::Activity_Loop, true);
    World& world = m_Harness.GetWorld();
    world.m_RecurActivityIndex = c.index;
    // The button is shown only while the finish time lies ahead, so an hour is left for the test
    // to run in.
    world.m_RecurActivityFinishTime = world.GetServerTime() + 3600;
    // Set first, so that the cleared flag at the end can be put down to the tap.
    DataManager::Inst->m_Rebate.m_IsShowLoopActivityRed = true;
    ASSERT_NE(Show(), nullptr);
    // The activity index counts from 1 and the controller's pages from 0, so index 3 shows page 2.
    EXPECT_EQ(Driver().Page("WT_Main", "loopIndex"), c.index - 1);

    Tap("loopActivityBtn");

    ASSERT_TRUE(Shown(c.opened));
    EXPECT_EQ(Params(c.opened), (std::vector<int32_t>{c.p1, 0, 0, 0}));
    EXPECT_FALSE(DataManager::Inst->m_Rebate.m_IsShowLoopActivityRed);
}

INSTANTIATE_TEST_SUITE_P(Indexes, LobbyLoopRouteTest,
                         ::testing::Values(LoopCase{1, UI_WND::WT_LoopPvPMainPanel, 0},
                                           LoopCase{2, UI_WND::WT_LoopBossMainPanel, 0},
                                           LoopCase{3, UI_WND::WT_LoopPvPMainPanel, 1},
                                           LoopCase{4, UI_WND::WT_LoopBossMainPanel, 1}),
                         [](const auto& info) {
                             return "Index" + std::to_string(info.param.index);
                         });

TEST_F(LobbyTest, GuildTabArmsTheHistoryPollAtThreeSecondsEvenWhileClosed) {
    SetSys(SYS::Tong, false);
    UIMainPanel* lobby = Show();
    ASSERT_NE(lobby, nullptr);
    // A value well above three seconds: the few frames of the tap could not bring 9.0 down into
    // the range checked below, so a value in that range means the tap set the timer anew.
    lobby->_nextCheckTongChatTime = 9.0f;
    Tap("tabTong");
    EXPECT_FALSE(Shown(UI_WND::WT_RecommendTong));
    // The tap's own frames have run down a little of it.
    EXPECT_GT(lobby->_nextCheckTongChatTime, 2.8f);
    // Tap advances 0.1 seconds after the click, which leaves about 2.9 of the 3.0 seconds; the
    // bounds allow for a few extra frames.
    EXPECT_LE(lobby->_nextCheckTongChatTime, 3.0f);
}

TEST_F(LobbyTest, MenuOpensWithItsTransitionAndClosesOnEveryShowAndOnTheCloseBox) {
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Driver().Page("WT_Main", "groupBtn"), UIMainPanel::kMenuClosed);
    EXPECT_FALSE(Driver().Visible("WT_Main.popBtns"));
    Tap("moreBtn");
    EXPECT_EQ(Driver().Page("WT_Main", "groupBtn"), UIMainPanel::kMenuOpen);
    // The plays are counted from the start of the test: one after opening, and still one after
    // closing, because only opening runs the transition.
    EXPECT_EQ(Driver().TransitionPlays("WT_Main", "t0").size(), 1u);
    Tap("moreBtn");
    EXPECT_EQ(Driver().Page("WT_Main", "groupBtn"), UIMainPanel::kMenuClosed);
    EXPECT_EQ(Driver().TransitionPlays("WT_Main", "t0").size(), 1u) << "closing plays nothing";

    Tap("moreBtn");
    // This point must lie outside the menu and the moreBtn for the tap to reach the close box. If
    // the layout moves either of them there, the coordinates need to move as well.
    ASSERT_TRUE(Driver().TapAt(300, 300)) << Driver().LastFailure();
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Driver().Page("WT_Main", "groupBtn"), UIMainPanel::kMenuClosed)
        << "a tap beside the menu closes it";

    Tap("moreBtn");
    // The menu is left open at the hide, so the closed page after the next show comes from the
    // panel's own reset and not from a tap.
    m_Harness.Hide(UI_WND::WT_Main);
    m_Harness.Advance(0.3f);
    Show();
    EXPECT_EQ(Driver().Page("WT_Main", "groupBtn"), UIMainPanel::kMenuClosed);
}

// ---------------------------------------------------------------------------------------------
// Side offers and the side column

struct OfferCase {
    const char* name;
    std::function<void(LobbyTest&)> setup;
    // The lists hold offer indexes, which also index UIMainPanel::BTN_ICONS. List 2 takes the
    // first four shown offers from 3 to 7 and list 3 takes the one left over: with all five shown
    // they are {3, 4, 5, 6} and {7}.
    std::vector<int32_t> list1;
    std::vector<int32_t> list2;
    std::vector<int32_t> list3;
};

class LobbyOfferTest : public LobbyTest, public ::testing::WithParamInterface<OfferCase> {
public:
    // Every offer of lists 2 and 3 shown: the first purchase, the newbie benefit, the daily
    // benefit, a live timed offer and the accumulated top-up.
    static void AllOfList2(LobbyTest& t) {
        for (SYS type :
             {SYS::FirstRedeem, SYS::NewbieBenefit, SYS::DailyBenefit, SYS::AccmRebate}) {
            SetSys(type, true);
        }
        // The setting is edited in place and the lookup is not checked, so the bundled
        // configuration must contain this key.
        ConfigManager::Inst->m_Configs->m_ConfigSettings
            .Find(static_cast<int32_t>(CONST_CONFIG_KEY::cskDailyRedeemCountOpenDay))
            ->value = 0;
        // Replaces whatever timed offers the store held with one that ends in 3600 seconds.
        // OfferItemsShowTheirValuesAndDots relies on that number for the remaining time in the
        // row.
        t.Rebate().m_SpecialTriggerEndTimes = {{1, t.m_Harness.GetWorld().GetServerTime() + 3600}};
    }
};

TEST_P(LobbyOfferTest, ListsHoldTheShownOffersInOrder) {
    const OfferCase& c = GetParam();
    c.setup(*this);
    UIMainPanel* lobby = Show();
    ASSERT_NE(lobby, nullptr);
    // Both the panel's index lists and the item counts of the drawn lists are checked, so a list
    // that was computed but not handed to its control is noticed.
    EXPECT_EQ(lobby->_showBtns1, c.list1);
    EXPECT_EQ(lobby->_showBtns2, c.list2);
    EXPECT_EQ(lobby->_showBtns3, c.list3);
    EXPECT_EQ(Driver().NumItems("WT_Main.btnList1"), static_cast<int>(c.list1.size()));
    EXPECT_EQ(Driver().NumItems("WT_Main.btnList2"), static_cast<int>(c.list2.size()));
    EXPECT_EQ(Driver().NumItems("WT_Main.btnList3"), static_cast<int>(c.list3.size()));
    // Each row shows the icon and title of its own offer.
    for (std::size_t i = 0; i < c.list2.size(); ++i) {
        // The row number is the position in the list, not the offer index. In the case {3, 5, 6,
        // 7}, row 1 must carry the icon and title of offer 5.
        auto* row = dynamic_cast<platform::ui::Button*>(
            Driver().Find("WT_Main.btnList2", static_cast<int>(i)));
        ASSERT_NE(row, nullptr);
        // The same key names both the icon in the main package and the title in the text table, so
        // one entry of BTN_ICONS has to exist in both places.
        const std::string key = UIMainPanel::BTN_ICONS[c.list2[i]];
        EXPECT_EQ(row->icon(), "ui://main/" + key);
        EXPECT_EQ(row->title(), UICommonFun::GetUIStr(key));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, LobbyOfferTest,
    ::testing::Values(
        OfferCase{"NothingOpenButTheDraw", LobbyRouteTest::NoSetup, {2}, {}, {}},
        OfferCase{
            "FiveOffersOverflowIntoListThree", LobbyOfferTest::AllOfList2, {2}, {3, 4, 5, 6}, {7}},
        OfferCase{"WithTheNewbieBenefitHiddenListThreeIsEmpty",
                  [](LobbyTest& t) {
                      // The order matters: AllOfList2 opens the newbie benefit, so closing it
                      // first would be undone. Without offer 4 the remaining four fit in list 2,
                      // and offer 7 moves up from list 3.
                      LobbyOfferTest::AllOfList2(t);
                      LobbyTest::SetSys(SYS::NewbieBenefit, false);
                  },
                  {2},
                  {3, 5, 6, 7},
                  {}},
        OfferCase{"PurchasesHiddenHideEveryPurchase",
                  [](LobbyTest& t) {
                      LobbyOfferTest::AllOfList2(t);
                      // The features all stay open here. The purchase flag alone empties lists 2
                      // and 3, while the draw offer in list 1 does not depend on it.
                      t.m_Redeem.m_Redeem = false;
                  },
                  {2},
                  {},
                  {}},
        OfferCase{"InviteNeverShowsOnThisPlatform",
                  [](LobbyTest&) {
                      // Opening the feature is not enough for this offer: index 1 stays out of the
                      // list, although the other two features opened here bring in 0 and 8 around
                      // the draw offer.
                      LobbyTest::SetSys(SYS::Invite, true);
                      LobbyTest::SetSys(SYS::AdsGift, true);
                      LobbyTest::SetSys(SYS::SevenDay, true);
                  },
                  {0, 2, 8},
                  {},
                  {}},
        OfferCase{"DrawOfferGoneOnceItsGroupIsCollected",
                  [](LobbyTest& t) {
                      // The five ids make up the draw offer's group. A count of 1 marks a reward
                      // as collected, and the offer goes once the whole group is.
                      for (int32_t id : {91, 92, 93, 94, 95}) {
                          t.Rebate().m_RebateCounts[id] = 1;
                      }
                  },
                  {},
                  {},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, OfferItemsShowTheirValuesAndDots) {
    LobbyOfferTest::AllOfList2(*this);
    SetSys(SYS::AdsGift, true);
    // Cleared before the show while the other flags stay lit from SetUp, so one drawing holds both
    // a dark and a lit dot in the same list.
    UIManager::Inst->m_RunFlags.m_ShowDailyBenefitRed = false;
    UIMainPanel* lobby = Show();
    ASSERT_NE(lobby, nullptr);
    // These are assertions because the rows below are addressed by position: in list 2, row 0 is
    // offer 3, row 1 offer 4, row 2 offer 5 and row 3 offer 6.
    ASSERT_EQ(lobby->_showBtns1, (std::vector<int32_t>{0, 2}));
    ASSERT_EQ(lobby->_showBtns2, (std::vector<int32_t>{3, 4, 5, 6}));
    auto row = [&](const char* list, int index) {
        return dynamic_cast<platform::ui::Component*>(
            Driver().Find(std::string("WT_Main.") + list, index));
    };
    // Returns marker strings in place of a text, so a missing row fails its comparison with a
    // readable message instead of a null access. A value field that is absent and one that is
    // hidden both give "<hidden>".
    auto text = [](platform::ui::Component* item) {
        if (item == nullptr) {
            return std::string("<no row>");
        }
        auto* value = dynamic_cast<platform::ui::TextField*>(item->GetChild("value"));
        return value != nullptr && value->visible() ? value->text() : std::string("<hidden>");
    };
    EXPECT_EQ(text(row("btnList1", 0)), "0/10") << "no advert watched today";
    EXPECT_EQ(text(row("btnList1", 1)), UICommonFun::FormatStr2(LAN_TYPE::UI, "wincount", 0, 10));
    EXPECT_EQ(text(row("btnList2", 1)), "<hidden>") << "the newbie benefit has no value";
    EXPECT_FALSE(Dot(row("btnList2", 2))) << "the daily benefit's flag is cleared";
    EXPECT_TRUE(Dot(row("btnList2", 0))) << "the first purchase's flag is set";
    EXPECT_NE(text(row("btnList2", 0)), "00:00") << "the first purchase runs for 7 days";
    EXPECT_EQ(text(row("btnList2", 2)), "<hidden>");
    // The timed offer was set to end 3600 seconds after the server time, so the row must show the
    // text for that remaining time.
    EXPECT_EQ(text(row("btnList2", 3)), UICommonFun::GetNearTime(3600));
}

TEST_F(LobbyTest, OfferClickOpensItsWindowClearsItsFlagAndRedraws) {
    LobbyOfferTest::AllOfList2(*this);
    UIMainPanel* lobby = Show();
    ASSERT_NE(lobby, nullptr);
    // The tap below goes to the first row, so the first purchase has to be the one in it.
    ASSERT_EQ(lobby->_showBtns2.front(), 3);
    ASSERT_TRUE(Dot(dynamic_cast<platform::ui::Component*>(Driver().Find("WT_Main.btnList2", 0))));
    // The offer's own rule no longer holds once the player has bought it.
    SetSys(SYS::FirstRedeem, false);

    // Closing the feature did not redraw anything, so row 0 is still the first purchase. One click
    // therefore has to open its window, clear its flag and rebuild the lists from the new state.
    ASSERT_TRUE(Driver().TapItem("WT_Main.btnList2", 0)) << Driver().LastFailure();
    m_Harness.Advance(0.1f);

    EXPECT_TRUE(Shown(UI_WND::WT_InitialTopup));
    EXPECT_FALSE(UIManager::Inst->m_RunFlags.m_ShowFirstRedeemRed);
    // With offer 3 gone, the four offers left fit in list 2: offer 7 moves up and list 3 becomes
    // empty.
    EXPECT_EQ(lobby->_showBtns2, (std::vector<int32_t>{4, 5, 6, 7})) << "the lists are redrawn";
    EXPECT_TRUE(lobby->_showBtns3.empty());
}

TEST_F(LobbyTest, DrawOfferTapOnlyRedraws) {
    UIMainPanel* lobby = Show();
    ASSERT_EQ(lobby->_showBtns1, (std::vector<int32_t>{2}));
    // The group is collected after the show, without an event, so the draw offer is still drawn
    // and can be tapped. The empty list afterwards shows that the tap caused a redraw, while the
    // unchanged windows show that it opened nothing.
    for (int32_t id : {91, 92, 93, 94, 95}) {
        Rebate().m_RebateCounts[id] = 1;
    }
    const std::vector<UI_WND> before = ShownOtherThanLobby();
    ASSERT_TRUE(Driver().TapItem("WT_Main.btnList1", 0)) << Driver().LastFailure();
    m_Harness.Advance(0.1f);
    EXPECT_EQ(ShownOtherThanLobby(), before);
    EXPECT_TRUE(lobby->_showBtns1.empty());
}

// The column starts at y 192 and each shown button takes 120, giving 192, 312 and 432. A hidden
// button leaves no gap: with the season closed, the rotating event moves up from 432 to 312.
struct ColumnCase {
    const char* name;
    bool redeem;
    bool season;
    bool loop;
    // The y of passport, season and rotating event; -1 for hidden.
    std::vector<float> ys;
};

class LobbyColumnTest : public LobbyTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(LobbyColumnTest, ShownButtonsStackFromTheTop) {
    const ColumnCase& c = GetParam();
    m_Redeem.m_Redeem = c.redeem;
    // Kept open in every case, so the passport's visibility depends on the purchase flag alone.
    SetSys(SYS::BattlePass, true);
    SetSys(SYS::Season, c.season);
    SetSys(SYS::Activity_Loop, c.loop);
    World& world = m_Harness.GetWorld();
    // The feature switch is not enough for the rotating event: its finish time must lie ahead as
    // well, or the button would be hidden in every case.
    world.m_RecurActivityFinishTime = world.GetServerTime() + 60;
    ASSERT_NE(Show(), nullptr);
    std::vector<float> ys;
    // The order must match that of the expected positions: passport, season, rotating event.
    for (const char* name : {"passportBtn", "seasonBtn", "loopActivityBtn"}) {
        const std::string path = std::string("WT_Main.") + name;
        ys.push_back(Driver().Visible(path) ? Driver().Pos(path).y : -1.0f);
    }
    EXPECT_EQ(ys, c.ys);
}

// Switching purchases off hides the rotating event along with the passport, although its feature
// is open and its time has not run out; the season button is then alone at the top.
INSTANTIATE_TEST_SUITE_P(
    Columns, LobbyColumnTest,
    ::testing::Values(ColumnCase{"AllThree", true, true, true, {192, 312, 432}},
                      ColumnCase{
                          "PassportHiddenWithoutPurchases", false, true, true, {-1, 192, -1}},
                      ColumnCase{"SeasonClosed", true, false, true, {192, -1, 312}},
                      ColumnCase{"OnlySeason", true, true, false, {192, 312, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, RotatingEventButtonGoesAtItsFinishTimeExactly) {
    SetSys(SYS::Activity_Loop, true);
    World& world = m_Harness.GetWorld();
    world.m_RecurActivityFinishTime = world.GetServerTime() + 1;
    UIMainPanel* lobby = Show();
    EXPECT_TRUE(Driver().Visible("WT_Main.loopActivityBtn"));
    // The limit itself counts as finished: with one second left the button shows, and with none
    // left it is gone. RefreshBtns is called directly because changing the time raises no event.
    world.m_RecurActivityFinishTime = world.GetServerTime();
    lobby->RefreshBtns();
    EXPECT_FALSE(Driver().Visible("WT_Main.loopActivityBtn"));
}

TEST_F(LobbyTest, ChestColumnFollowsItsFeature) {
    SetSys(SYS::RandomBox, false);
    UIMainPanel* lobby = Show();
    // Page 1 is the state without the chest column and page 0 the state with it, so the page
    // number runs opposite to the feature switch.
    EXPECT_EQ(Driver().Page("WT_Main", "randomBox"), 1);
    SetSys(SYS::RandomBox, true);
    lobby->RefreshBtns();
    EXPECT_EQ(Driver().Page("WT_Main", "randomBox"), 0);
}

struct CoopCase {
    const char* name;
    int32_t used;
    bool extraCollected;
    // A function rather than a string, because the parameters are made when the tests are
    // registered, before a fixture has started its harness; the text is looked up when the test
    // compares it.
    std::function<std::string()> title;
};

class LobbyCoopTitleTest : public LobbyTest, public ::testing::WithParamInterface<CoopCase> {};

TEST_P(LobbyCoopTitleTest, TitleFollowsTheCoopState) {
    const CoopCase& c = GetParam();
    // Fixes the day's base count at 3. With the one added play below, the limit is 3 + 1 = 4, so 2
    // used leaves plays and 4 used leaves none.
    ConfigManager::Inst->m_Configs->m_ConfigSettings
        .Find(static_cast<int32_t>(CONST_CONFIG_KEY::cksCooperateDayCount))
        ->value = 3;
    auto& rebates = ConfigManager::Inst->m_Configs->m_RebateSettings;
    // The extra play needs a rebate row to be offered at all. It is added only if the data lacks
    // one, with a limit of 1, so a single collection uses it up.
    if (rebates.Find(RebateData::ADD_COCOUNT_REBATE_ID) == nullptr) {
        RebateSetting extra;
        extra.rebateid = RebateData::ADD_COCOUNT_REBATE_ID;
        extra.limitcount = 1;
        rebates.Insert(RebateData::ADD_COCOUNT_REBATE_ID, extra);
    }
    Rebate().m_DayLimitCounts[dlcCooperateAddCount] = 1;
    Rebate().m_DayLimitCounts[dlcCooperateCount] = c.used;
    // With all plays used, this count chooses between the last two titles: 0 means that the extra
    // play can still be collected (coFight2), 1 that it has been (coFight3).
    Rebate().m_RebateCounts[RebateData::ADD_COCOUNT_REBATE_ID] = c.extraCollected ? 1 : 0;
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Driver().Text("WT_Main.coFightBtn"), c.title());
}

INSTANTIATE_TEST_SUITE_P(
    States, LobbyCoopTitleTest,
    ::testing::Values(
        CoopCase{"PlaysLeft", 2, false,
                 [] { return UICommonFun::FormatStr2(LAN_TYPE::UI, "coFight1", 2, 4); }},
        CoopCase{"PlaysUsed", 4, false, [] { return UICommonFun::GetUIStr("coFight2"); }},
        CoopCase{"ExtraPlayUsed", 4, true, [] { return UICommonFun::GetUIStr("coFight3"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Events

std::size_t Pending(const UIMainPanel& lobby) {
    // The number of delayed calls still queued on the panel. The burst test uses it to see that
    // repeated events share a queued redraw instead of adding more.
    return lobby.m_DelayCallInfos.size();
}

TEST_F(LobbyTest, RebateBurstRebuildsTheListsEachTimeAndFoldsTheDotsIntoOneRedraw) {
    const auto picks = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSelectCard4);
    m_Harness.SetCurrency(picks, 1);
    UIMainPanel* lobby = Show();
    // The show queues a delayed call of its own; unless it has run, the counts of pending redraws
    // below would include it.
    m_Harness.Advance(1.5f);
    ASSERT_EQ(Pending(*lobby), 0u) << "the show's own delayed call has run";
    ASSERT_EQ(Driver().Text("WT_Main.freepickBtn.value"), "1/1");

    for (int i = 0; i < 10; ++i) {
        // Each event redraws the lists at once: the draw offer follows its group every time.
        for (int32_t id : {91, 92, 93, 94, 95}) {
            // Even events leave the group uncollected and odd ones collect it, so the first list
            // has to alternate between one entry and none, which a postponed rebuild would miss.
            Rebate().m_RebateCounts[id] = i % 2;
        }
        // The picks go from 2 up to 11 over the ten events, while the label keeps its first value
        // until the delayed redraw runs.
        m_Harness.SetCurrency(picks, 2 + i);
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo);
        EXPECT_EQ(lobby->_showBtns1.size(), i % 2 == 0 ? 1u : 0u) << "event " << i;
        EXPECT_EQ(Pending(*lobby), 2u) << "one award and one quest-dot redraw pending";
        m_Harness.Frames(1);
        EXPECT_EQ(Driver().Text("WT_Main.freepickBtn.value"), "1/1") << "not yet, event " << i;
    }
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Pending(*lobby), 0u);
    // The redraw reads the store when it runs and not when it was queued, so it shows the last
    // value, 2 + 9 = 11, and skips those in between.
    EXPECT_EQ(Driver().Text("WT_Main.freepickBtn.value"), "11/1");
}

TEST_F(LobbyTest, TwoDeckChangesRestartTheLobbyFightOnce) {
    ASSERT_NE(Show(), nullptr);
    m_Harness.Advance(0.5f);
    UIBattleManager& fight = UIBattleManager::Ins();
    ASSERT_TRUE(fight.IsBattleBegin());
    // Building the lobby fight moves this id forward, so the distance it travels serves as a
    // measure of how many times the fight was rebuilt.
    const int32_t start = fight._battleNpcBeginID;
    m_Harness.Fire(EVENT_TYPE_N_OnChangeBattleCard);
    m_Harness.Advance(0.2f);
    // Measured from a single restart rather than written as a number, so the test does not depend
    // on how many fighters a fight makes.
    const int32_t perRestart = fight._battleNpcBeginID - start;
    ASSERT_GT(perRestart, 0) << "a restart makes the tower and the fighters anew";

    const int32_t before = fight._battleNpcBeginID;
    // Two different events arrive before any frame runs. Both ask for a restart, but the id may
    // move by only one restart's worth, which shows that they share one delayed call.
    m_Harness.Fire(EVENT_TYPE_N_OnChangeBattleCard);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPetUseID);
    EXPECT_EQ(fight._battleNpcBeginID, before) << "delayed";
    m_Harness.Advance(0.2f);
    EXPECT_EQ(fight._battleNpcBeginID - before, perRestart);
}

TEST_F(LobbyTest, HideEndsTheFightAndDropsPendingRedraws) {
    const auto picks = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSelectCard4);
    m_Harness.SetCurrency(picks, 1);
    ASSERT_NE(Show(), nullptr);
    m_Harness.Advance(1.5f);
    // The event queues a redraw that would turn the label into "5/1", and the hide comes before
    // any frame could run it.
    m_Harness.SetCurrency(picks, 5);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerCurrency);
    m_Harness.Hide(UI_WND::WT_Main);
    EXPECT_FALSE(UIBattleManager::Ins().IsBattleBegin());
    // Longer than the 0.1 seconds in which the award redraw completes in the burst test, so a call
    // that survived the hide would have changed the label by now.
    m_Harness.Advance(0.3f);
    auto* value = dynamic_cast<platform::ui::TextField*>(Lobby()->_selectCard->GetChild("value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), "1/1") << "the redraw due after the hide never ran";
}

TEST_F(LobbyTest, JoinQueueAnswerClosesTheMessageBoxOnlyOnSuccess) {
    ASSERT_NE(Show(), nullptr);
    // Result 1 is a refusal and leaves the box open; result 0 is the success that closes it. The
    // box is shown anew for each round, and checked, so the second round does not lean on the
    // first.
    for (const auto& [result, open] : {std::pair{1, true}, std::pair{0, false}}) {
        UICommonFun::ShowMsgBoxOk("waiting", nullptr);
        m_Harness.Advance(0.1f);
        ASSERT_TRUE(m_Harness.MessageBox().shown);
        m_Harness.Fire(EVENT_TYPE_N_OnJoinMatchQueueResponse, result);
        m_Harness.Advance(0.5f);
        EXPECT_EQ(m_Harness.MessageBox().shown, open) << "result " << result;
    }
}

TEST_F(LobbyTest, OnlyPrivateChatLinesTouchTheChatDot) {
    UIMainPanel* lobby = Show();
    ASSERT_NE(lobby->_chatRed, nullptr);
    // An unread private message waits from the start, and no event has told the lobby yet. If a
    // world or social line refreshed the dot, it would light up, so a dark dot shows that these
    // lines are ignored.
    Data().m_Chat.m_SingleChatDatas[1001].msgCount = 1;
    for (CHAT_TYPE type : {CHAT_TYPE::World, CHAT_TYPE::Social}) {
        m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewChatMsg, static_cast<int32_t>(type));
        EXPECT_FALSE(lobby->_chatRed->visible()) << static_cast<int>(type);
    }
    m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewChatMsg, static_cast<int32_t>(CHAT_TYPE::Single));
    EXPECT_TRUE(lobby->_chatRed->visible());
    Tap("chatBtn");
    EXPECT_FALSE(lobby->_chatRed->visible()) << "the tap hides it";
}

TEST_F(LobbyTest, HeaderFollowsThePlayerAndItsCurrencies) {
    Me().m_NickName = "Keeper";
    Me().m_Cup = 321;
    m_Harness.SetMoney(1234);
    m_Harness.SetGold(56);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Driver().Text("WT_Main.name"), "Keeper");
    EXPECT_EQ(Driver().Text("WT_Main.rankValue"), "321");
    EXPECT_EQ(Driver().Text("WT_Main.moneyBtn"), "1234");
    EXPECT_EQ(Driver().Text("WT_Main.goldBtn"), "56");

    // No frames run between the events and the checks: money, gold and name are redrawn inside the
    // event itself, unlike the award button, whose redraw is delayed.
    m_Harness.SetMoney(7);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerMoney);
    m_Harness.SetGold(8);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerGold);
    Me().m_NickName = "Renamed";
    m_Harness.Fire(EVENT_TYPE_N_OnPlayerNickNameChanged);
    EXPECT_EQ(Driver().Text("WT_Main.moneyBtn"), "7");
    EXPECT_EQ(Driver().Text("WT_Main.goldBtn"), "8");
    EXPECT_EQ(Driver().Text("WT_Main.name"), "Renamed");
}

// ---------------------------------------------------------------------------------------------
// Red dots

struct DotCase {
    // Each case names one dot and the store change that lights it. Mail and friends appear twice
    // with the same change, because they light both their own dot inside the menu and the one on
    // the button that opens it.
    const char* name;
    // The dot under the lobby's view.
    std::string dot;
    std::function<void(LobbyTest&)> turnOn;
    // What keeps the dot off on the bundled account before the first show, when it needs more
    // than the bundled data.
    std::function<void(LobbyTest&)> turnOff = nullptr;
};

class LobbyDotTest : public LobbyTest, public ::testing::WithParamInterface<DotCase> {};

TEST_P(LobbyDotTest, DotFollowsItsStoreQueryOnShow) {
    const DotCase& c = GetParam();
    // Most dots are dark on the bundled account as it is, so the preparation is optional; an empty
    // std::function must not be called.
    if (c.turnOff) {
        c.turnOff(*this);
    }
    ASSERT_NE(Show(), nullptr);
    auto dotShown = [&] {
        // Reads the dot's own flag, which matters for the dots inside popBtns: the menu is closed
        // at this point, so a check that included the ancestors would find them hidden.
        const platform::ui::Object* dot = Driver().Find("WT_Main." + c.dot);
        return dot != nullptr && dot->visible();
    };
    // Asserted separately, since dotShown also gives false for a missing dot and a wrong path
    // would otherwise pass the check that follows.
    ASSERT_NE(Driver().Find("WT_Main." + c.dot), nullptr) << Driver().Dump("WT_Main");
    EXPECT_FALSE(dotShown()) << "off on the bundled account";
    c.turnOn(*this);
    // The store is changed behind the lobby's back, with no event. Hiding and showing it again is
    // what must bring the dot up, so this covers the refresh done on show.
    m_Harness.Hide(UI_WND::WT_Main);
    m_Harness.Advance(0.3f);
    ASSERT_NE(Show(), nullptr);
    EXPECT_TRUE(dotShown());
}

INSTANTIATE_TEST_SUITE_P(
    Dots, LobbyDotTest,
    ::testing::Values(DotCase{"Mail", "popBtns.mailBtn.notice",
                              [](LobbyTest& t) { t.Data().m_Prize.m_HaveNewMsg = true; }},
                      DotCase{"MenuFromMail", "moreBtn.notice",
                              [](LobbyTest& t) { t.Data().m_Prize.m_HaveNewMsg = true; }},
                      DotCase{"Friends", "popBtns.friendBtn.notice",
                              [](LobbyTest& t) { t.Data().m_Friend.m_ShowLoginRedHot = true; }},
                      DotCase{"MenuFromFriends", "moreBtn.notice",
                              [](LobbyTest& t) { t.Data().m_Friend.m_ShowLoginRedHot = true; }},
                      DotCase{"PrivateChat", "chatBtn.red",
                              [](LobbyTest& t) {
                                  t.Data().m_Chat.m_SingleChatDatas[1001].msgCount = 2;
                              }},
                      // The bundled account's guild has news of its own (a red packet, the
                      // auction) once the feature is open.
                      DotCase{"Guild", "tabTong.notice",
                              [](LobbyTest& t) {
                                  LobbyTest::SetSys(SYS::Tong, true);
                                  t.Data().m_Tong.m_TongApplyInfoList = {1001};
                              },
                              [](LobbyTest&) { LobbyTest::SetSys(SYS::Tong, false); }},
                      DotCase{"Pet", "avatarNotice",
                              [](LobbyTest& t) {
                                  t.Data().m_Card.m_PetInfos[1] = CardData::PetInfo{1, 1, false};
                              }},
                      DotCase{"TowerMachine", "changeSkinRed",
                              [](LobbyTest& t) { t.Data().m_Card.UpdateMachineInfo(3, 1, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike DotCase, these dots are driven by the rebate event while the lobby stays open, and each
// case can switch its store both ways.
struct RebateDotCase {
    const char* name;
    // A pointer to member, because no lobby exists yet when the cases are made; the test applies
    // it to the panel that it has opened.
    platform::ui::Button* UIMainPanel::*button;
    std::function<bool(LobbyTest&)> query;
    // Puts the store in the state where the query holds, or where it does not.
    std::function<void(LobbyTest&, bool)> set;
};

class LobbyRebateDotTest : public LobbyTest, public ::testing::WithParamInterface<RebateDotCase> {};

TEST_P(LobbyRebateDotTest, DotFollowsItsStoreQueryThroughTheRebateRedraw) {
    const RebateDotCase& c = GetParam();
    // The season and passport buttons belong to features that can be closed; opening both keeps
    // the cases apart from the bundled opening rules.
    SetSys(SYS::Season, true);
    SetSys(SYS::BattlePass, true);
    UIMainPanel* lobby = Show();
    // Going back to on after off shows that the dot is worked out anew on each event and does not
    // stick in its last state.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        c.set(*this, on);
        // Checks the store's own query before looking at the dot, so that a set function that
        // missed its state fails here and not as a lobby error.
        ASSERT_EQ(c.query(*this), on) << "the fixture";
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo);
        // The event only queues the dot redraw, so the dot is read after the delay has passed.
        m_Harness.Advance(0.1f);
        EXPECT_EQ(Dot(lobby->*c.button), on);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dots, LobbyRebateDotTest,
    ::testing::Values(
        RebateDotCase{"SeasonRoad", &UIMainPanel::_seasonBtn,
                      [](LobbyTest& t) { return t.Rebate().IsRebateGroupCanCollect(1); },
                      [](LobbyTest& t, bool on) {
                          // The group's steps ask for 1, 2 and 7 of their achievement (kind 1);
                          // the top three's cheers and the season challenge, which light the
                          // same dot, are kept shut.
                          LobbyTest::SetSys(SYS::Rank, false);
                          LobbyTest::SetSys(SYS::SeasonChallege, false);
                          // A count of 7 meets all three steps, so whether a reward waits depends
                          // only on the collected counts set below.
                          t.Rebate().m_AchieveCounts[static_cast<SACHIEVE_TYPE>(1)] = 7;
                          for (int32_t id : {1, 2, 3}) {
                              if (on) {
                                  t.Rebate().m_RebateCounts.erase(id);
                              } else {
                                  t.Rebate().m_RebateCounts[id] = 1;
                              }
                          }
                      }},
        RebateDotCase{
            "Passport", &UIMainPanel::_passportBtn,
            [](LobbyTest& t) { return t.Rebate().IsPassportShowNotice(1); },
            [](LobbyTest& t, bool on) { t.Rebate().GetPassportInfo(1).exp = on ? 1000000 : 0; }},
        RebateDotCase{"RotatingEvent", &UIMainPanel::_loopActivityBtn,
                      [](LobbyTest& t) { return t.Rebate().IsShowLoopMainBtnRed(); },
                      [](LobbyTest& t, bool on) {
                          // Battles left today on the PvP event, and its mark not yet
                          // seen.
                          t.Data().m_Activity.m_DayLoopBattleCount = 0;
                          DataManager::Inst->m_Rebate.m_IsShowLoopActivityRed = on;
                      }},
        RebateDotCase{"Quests", &UIMainPanel::_questBtn,
                      [](LobbyTest& t) { return t.Data().m_Quest.IsShowQuestRed(0); },
                      [](LobbyTest& t, bool on) {
                          // The day's gift box: its time has come, or not yet; no achievement
                          // reward waits (groups 200 to 400), which light the same dot.
                          for (int32_t group = QuestData::ACHIEVE_POINT_GROUP; group <= 400;
                               ++group) {
                              // The loop walks through all the numbers in the range, and not each
                              // of them needs to be a group; a null result is skipped.
                              if (const auto* ids = ConfigManager::Inst->GetRebateGroup(group)) {
                                  for (int32_t id : *ids) {
                                      t.Rebate().m_RebateCounts[id] = 1;
                                  }
                              }
                          }
                          t.Rebate().m_DayGiftBoxTime =
                              on ? 0 : std::numeric_limits<int32_t>::max();
                      }},
        RebateDotCase{"Shop", &UIMainPanel::_shopBtn,
                      [](LobbyTest& t) { return t.Data().m_Shop.IsShowShopNotice(); },
                      [](LobbyTest& t, bool on) {
                          // A monthly card whose day's claim (its goal met) waits,
                          // or the card has run out.
                          t.Rebate().m_MonthlyCardEndTime =
                              on ? std::numeric_limits<int32_t>::max() : 0;
                          // The goal is taken from the table so that the claim's achievement is
                          // met whatever the data asks for. It is met in both states, which leaves
                          // the card's end time as the only difference between on and off.
                          const RebateSetting* day = ConfigManager::Tables()->GetRebateSetting(
                              ShopData::MONTHLY_CARD_DAY_ID);
                          t.Rebate().m_AchieveCounts[static_cast<SACHIEVE_TYPE>(day->achievetype)] =
                              day->achievecount;
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyTest, CardDrawDotShowsWhileAFreeDrawCanBeClaimed) {
    UIMainPanel* lobby = Show();
    ASSERT_TRUE(lobby->IsShowBuyCardNotice()) << "the bundled free draws are unclaimed";
    EXPECT_TRUE(Dot(lobby->_buyCardBtn));
    // Rebates 51 and 52 are the two free draws, and a count of 1 marks one as claimed. The dot
    // stays while either is open, and two different events are used to show that both of them
    // redraw it.
    Rebate().m_RebateCounts[51] = 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncActivityAllData);
    EXPECT_TRUE(Dot(lobby->_buyCardBtn)) << "the second one still waits";
    Rebate().m_RebateCounts[52] = 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncShopBoxInfo);
    EXPECT_FALSE(Dot(lobby->_buyCardBtn));
}

TEST_F(LobbyTest, MenuDotIgnoresTheGameCircleOnThisPlatform) {
    UIMainPanel* lobby = Show();
    ASSERT_EQ(UIManager::GetPlatformIndex(), 1);
    auto* circleDot = dynamic_cast<platform::ui::Image*>(lobby->_circleBtn->GetChild("notice"));
    ASSERT_NE(circleDot, nullptr);
    // The circle's dot is forced on so that RefreshMoreRed has something to pick up; on platform
    // index 1 the menu button has to stay dark all the same.
    circleDot->SetVisible(true);
    lobby->RefreshMoreRed();
    EXPECT_FALSE(Dot(lobby->_moreBtn));
    EXPECT_FALSE(Dot(lobby->_announceBtn));
    EXPECT_FALSE(Dot(lobby->_rankBtn));
    EXPECT_FALSE(Dot(lobby->_serviceBtn));
    EXPECT_FALSE(Dot(lobby->_heroBtn));
}

TEST_F(LobbyTest, ClosedGuildAndActivityTabsAreGreyedWithoutDots) {
    SetSys(SYS::Tong, false);
    SetSys(SYS::Activity, false);
    // An applicant is already waiting while the guild feature is closed, so the dark dot is due to
    // the closed feature and not to a lack of news.
    Data().m_Tong.m_TongApplyInfoList = {1001};
    UIMainPanel* lobby = Show();
    EXPECT_TRUE(Driver().Grayed("WT_Main.tabTong"));
    EXPECT_TRUE(Driver().Grayed("WT_Main.tabActivity"));
    EXPECT_FALSE(Dot(lobby->_tongBtn));
    SetSys(SYS::Tong, true);
    SetSys(SYS::Activity, true);
    // The two events reach the guild and the activity tab without a new show, and the checks
    // follow with no frames between, so the greying and the dot are updated at once.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncApplyJoinListData);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncDayLimitCount);
    EXPECT_FALSE(Driver().Grayed("WT_Main.tabTong"));
    EXPECT_FALSE(Driver().Grayed("WT_Main.tabActivity"));
    EXPECT_TRUE(Dot(lobby->_tongBtn));
}

// ---------------------------------------------------------------------------------------------
// The lobby at login

TEST_F(LobbyTest, LoginShowsTheLobbyWithTheHeaderAndItsNoticesThenTheFightTapOpensThePrematch) {
    ASSERT_TRUE(m_Harness.RichAccount()) << m_Harness.Failure();
    // Nothing here opens the lobby by hand: the login flow itself has to bring it up, which is why
    // Show is not used.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Shown(UI_WND::WT_Main); }))
        << "a player past the first login lands in the lobby";
    EXPECT_EQ(Driver().Text("WT_Main.name"), Me().m_NickName);
    EXPECT_EQ(Driver().Text("WT_Main.rankValue"), std::to_string(Me().m_Cup));
    EXPECT_EQ(Driver().Text("WT_Main.moneyBtn"), std::to_string(Data().m_Player.m_Money));
    EXPECT_EQ(Driver().Text("WT_Main.goldBtn"), std::to_string(Data().m_Player.m_Gold));

    // The role notices come up one after another on the notice layer's banner.
    std::vector<std::string> banners;
    ASSERT_TRUE(m_Harness.RunUntil(
        [&] {
            // Evaluated on each poll, with the text empty while the banner is hidden. A text is
            // recorded only when it differs from the last one, so a banner that stays up for many
            // polls counts once and two entries mean two notices in succession.
            const std::string text = Driver().Visible("WT_NotifyPanel.topNotify")
                                         ? Driver().Text("WT_NotifyPanel.topNotify.content")
                                         : std::string();
            if (!text.empty() && (banners.empty() || banners.back() != text)) {
                banners.push_back(text);
            }
            return banners.size() >= 2;
        },
        std::chrono::seconds(20)))
        << "banners seen: " << banners.size();

    // From here on the bundled player does the tapping. It gets one step for each poll, with the
    // harness's frame length, so its own timing keeps pace with the game's.
    BundledPlayer player;
    // Emptied so that the tap line searched for below can only come from this stretch of the run.
    m_Harness.ClearLog();
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        player.FrameLoop(zvtest::WindowHarness::kFrame);
        return Shown(UI_WND::WT_PrematchPanel);
    }));
    const std::vector<std::string> log = m_Harness.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "player: tap \"fight\" on the lobby"), log.end());
    // The match button is the pre-match window's, a moment after the window shows.
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        // The player keeps being stepped after the window has opened, because the request goes out
        // only once it has pressed the match button there.
        player.FrameLoop(zvtest::WindowHarness::kFrame);
        return !m_Harness.Sent(c2s_request_match_battle).empty();
    }));
    EXPECT_EQ(m_Harness.Sent(c2s_request_match_battle).front().m_Body,
              (std::vector<uint8_t>{0, 1}));
}

}  // namespace
