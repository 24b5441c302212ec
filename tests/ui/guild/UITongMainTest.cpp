// The guild home with its five tabs against the bundled server: the tab a show opens, what a show
// asks for, the header, the menus and the leave steps, the rooms a tab switch closes, and the
// member tab's sorts and rows.
#include "ui/guild/UITongMain.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/guild/UITongMemberTemp.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_TongMain";

// Each test starts from a running guild home world whose own roster entry has already arrived. A
// test that writes its own roster calls SilenceRoster before SetRoster and then shows the window,
// because the requests made around a show could otherwise bring the server's members back over the
// fixture.
class TongMainTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        // A fatal assertion inside the base SetUp ends that function but not this one, so without
        // the check the lines below would run on a harness that did not start.
        if (HasFatalFailure()) {
            return;
        }
        // The server names the player's own roster entry in its information answer: it is let
        // in first, so that fixtures written afterwards stay.
        Tong().ApplyTongInfo();
        // Waits for the entry itself instead of a fixed time, so a slow answer cannot arrive after
        // a test has written its roster.
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().GetMember(Self()) != nullptr; }))
            << "the own roster entry did not come";
        // The welcome flag below is cleared after this wait, so whatever the information answer
        // did to it does not last into the tests.
        m_Harness.Advance(0.3f);
        // The bundled player has just joined; only the welcome's own test wants its box.
        Tong().m_IsShowWelcome = false;
    }
    // Opens the window with p1 as its first show parameter and lets 0.2 s pass so that the show
    // can take effect. The result may be null, so the tests assert it before they read any
    // element.
    UITongMain* Show(int32_t p1 = 0) {
        m_Harness.Open(UI_WND::WT_TongMain, p1);
        m_Harness.Advance(0.2f);
        return m_Harness.UI().m_WndMgr->GetPanel<UITongMain>(UI_WND::WT_TongMain);
    }
    // Makes a driver path from one relative to the window: "guildBtns" becomes
    // "WT_TongMain.guildBtns".
    static std::string At(const std::string& path) { return std::string(kView) + "." + path; }
    platform::ui::TestDriver& D() { return m_Harness.Driver(); }
    uint32_t Self() const { return m_Harness.GetWorld().m_ClientPlayerID; }
    // The roster made of these members (id, group, donation, cups), nothing else.
    void SetRoster(const std::vector<TongData::TongMemberInfo>& members) {
        // Clearing destroys the old entries, the player's own included, so a pointer taken from
        // GetMember before this call dangles afterwards. The player stays a member only when
        // Self() is among the given ones.
        Tong().m_Rosters.clear();
        for (const TongData::TongMemberInfo& m : members) {
            Tong().m_Rosters.push_back(std::make_unique<TongData::TongMemberInfo>(m));
        }
    }
    static TongData::TongMemberInfo Member(uint32_t id, int32_t group, int32_t donate = 0,
                                           uint32_t cup = 0) {
        // Fields that are not set here keep the defaults of the type. The groups used in this
        // suite are 0 for a member, 3 for an elder and 4 for the master.
        TongData::TongMemberInfo m;
        m.id = id;
        m.groupID = group;
        m.donate = donate;
        m.cup = cup;
        return m;
    }
    // Nothing more from the server for these requests, so that a fixture stays.
    void Silence(SCLIENT_SERVER_PROTOCOL id) { m_Harness.Server().SetRule({id, {}, {{}}}); }
    // The roster and the own entry the information answer brings: a fixture's roster stays.
    void SilenceRoster() {
        // Both requests have to be covered: the roster request would bring the whole list, the
        // information request the player's own entry.
        Silence(c2s_update_tong_roster_request);
        // The bundled rule of the information at its version answers with the own entry.
        m_Harness.Server().SetRule({c2s_apply_tong_info_request, {6, 0, 0, 0}, {{}}});
    }
    std::size_t SentCount(SCLIENT_SERVER_PROTOCOL id) {
        // Requests still waiting to go out are flushed first, or they would be missing from the
        // count. The count runs on over the whole test, so callers compare a value from before a
        // step with one from after it.
        m_Harness.Flush();
        return m_Harness.SentBodies(id).size();
    }
};

// ---- Home ----

TEST_F(TongMainTest, TheFirstParameterPicksTheTabAndRefreshesIt) {
    // A parameter from 1 to 5 selects the page one below it, so 3 opens page 2, the shop.
    // Parameter 0 names no tab and falls to page 4, the chat, just as 5 does.
    const struct {
        int32_t p1;
        int page;
        const char* list;  // the selected tab's list, drawn by its refresh
    } cases[] = {{0, 4, "guildChat.msgList"},        {1, 0, "guildBattle.RankList"},
                 {2, 1, "guildBox.awardsTemp.list"}, {3, 2, "guildShop.shopList"},
                 {4, 3, "guildMember.memberList"},   {5, 4, "guildChat.msgList"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p1);
        ASSERT_NE(Show(c.p1), nullptr);
        // The page controller and the tab buttons are checked separately, since a show has to set
        // both to the same index for the lit button to match the content.
        EXPECT_EQ(D().Page(kView, "guild"), c.page);
        EXPECT_EQ(D().Selected(At("guildBtns")), c.page);
        EXPECT_TRUE(D().Visible(At(c.list)));
        EXPECT_GT(D().NumItems(At(c.list)), 0);
        // The window is closed between the cases so that the next parameter arrives with a real
        // show; the pause lets the hide finish first.
        m_Harness.Hide(UI_WND::WT_TongMain);
        m_Harness.Advance(0.5f);
    }
}

// The rights are taken from the group index on the client player, not from the roster, so the
// roster is left alone here. Groups 3 and 4 may see applications, group 0 may not.
TEST_F(TongMainTest, AShowAsksApplicationsOnlyWithRightsAndTheBattleStateAfterItsWait) {
    Player* me = m_Harness.GetWorld().GetClientPlayer();
    ASSERT_NE(me, nullptr);
    const struct {
        int32_t group;
        std::size_t applications;
    } cases[] = {{0, 0}, {3, 1}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        me->m_TongGroupIndex = c.group;
        const std::size_t before = SentCount(c2s_get_apply_join_list_data_request);
        ASSERT_NE(Show(1), nullptr);
        // The lobby asks for them too as it comes back, so a show with rights asks at least once.
        const std::size_t asked = SentCount(c2s_get_apply_join_list_data_request) - before;
        if (c.applications == 0) {
            EXPECT_EQ(asked, 0u);
        } else {
            EXPECT_GE(asked, c.applications);
        }
        m_Harness.Hide(UI_WND::WT_TongMain);
        m_Harness.Advance(0.3f);
    }
    // Within 5 s of the last state request (the lobby's as it came back, or a show's) a show
    // asks nothing more; once the wait has run out, it asks.
    m_Harness.Flush();
    // Operations(1) is read after a flush so that a state request still on its way is already part
    // of the starting count.
    std::size_t states = Operations(1);
    ASSERT_NE(Show(), nullptr);
    m_Harness.Flush();
    EXPECT_EQ(Operations(1), states);
    m_Harness.Hide(UI_WND::WT_TongMain);
    m_Harness.Advance(0.5f);
    // Zero moves the next permitted request into the past, which ends the wait without running the
    // clock for 5 s.
    Tong()._nextRequestTBStateTime = 0.0f;
    m_Harness.Flush();
    // The count is taken again after the flush, so the one extra request expected below belongs to
    // this show alone.
    states = Operations(1);
    ASSERT_NE(Show(), nullptr);
    m_Harness.Flush();
    EXPECT_EQ(Operations(1), states + 1);
}

// SetUp clears the flag, so it is set again here before the show. The show itself uses it up: the
// flag is already false before the close button is tapped, and the second show therefore draws no
// welcome.
TEST_F(TongMainTest, TheWelcomeShowsOnceAfterJoiningAndItsCloseHidesIt) {
    Tong().m_IsShowWelcome = true;
    ASSERT_NE(Show(), nullptr);
    EXPECT_TRUE(D().Visible(At("welcome")));
    EXPECT_TRUE(D().Visible(At("welcomeBg")));
    EXPECT_EQ(D().Text(At("welcome.guildLv")), "3");
    EXPECT_FALSE(Tong().m_IsShowWelcome);
    Tap(At("welcome.closeBtn"));
    EXPECT_FALSE(D().Visible(At("welcome")));
    EXPECT_FALSE(D().Visible(At("welcomeBg")));

    m_Harness.Hide(UI_WND::WT_TongMain);
    m_Harness.Advance(0.5f);
    ASSERT_NE(Show(), nullptr);
    EXPECT_FALSE(D().Visible(At("welcome")));
}

// At level 2 the two members read "2/30" and 500 of 3000 experience fills a sixth of the bar.
// Level 3 is the top: its maximum is 0, and the 700 points held are not drawn, so the value is 0
// as well.
TEST_F(TongMainTest, TheHeaderCountsTheRosterAndTheTopLevelBarIsEmpty) {
    SilenceRoster();
    SetRoster({Member(1001, 4), Member(Self(), 0)});
    const struct {
        int32_t level, exp;
        const char* count;
        float max, value;
    } cases[] = {{2, 500, "2/30", 3000.0f, 500.0f}, {3, 700, "2/35", 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Tong().m_Level = c.level;
        Tong().m_LevelExp = c.exp;
        // Level and experience are written before the show, because the header is drawn from them
        // as the window opens. Changing them on an open window would need an event to redraw it.
        UITongMain* home = Show();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(D().Text(At("guildlv")), std::to_string(c.level));
        EXPECT_EQ(D().Text(At("count")), c.count);
        EXPECT_EQ(D().Text(At("guildid")), "7");
        ASSERT_NE(home->_expBar, nullptr);
        EXPECT_EQ(home->_expBar->max(), c.max);
        EXPECT_EQ(home->_expBar->value(), c.value);
        m_Harness.Hide(UI_WND::WT_TongMain);
        m_Harness.Advance(0.5f);
    }
    // A level without a row shows the level and leaves the rest as it was.
    Tong().m_Level = 9;
    // Level 9 finds no row, so the capacity of 35 is still the one the level 3 case left behind.
    // This makes the check depend on the loop having ended with that case.
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(D().Text(At("guildlv")), "9");
    EXPECT_EQ(D().Text(At("count")), "2/35");
}

// The menu follows the group in the player's roster entry. Groups 3 and 4 get the manager menu,
// group 0 the member menu, and a player without an entry gets neither menu and no cover.
TEST_F(TongMainTest, TheOperateButtonOpensTheMenuOfTheOwnGroup) {
    SilenceRoster();
    const struct {
        const char* name;
        int32_t group;  // -1: no own roster entry
        bool manager, member;
    } cases[] = {{"member", 0, false, true},
                 {"elder", 3, true, false},
                 {"master", 4, true, false},
                 {"not in the roster", -1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.group >= 0) {
            SetRoster({Member(1001, 4), Member(Self(), c.group)});
        } else {
            SetRoster({Member(1001, 4)});
        }
        ASSERT_NE(Show(), nullptr);
        Tap(At("manageBtn"));
        m_Harness.Advance(0.3f);
        EXPECT_EQ(D().Visible(At("managerBtns")), c.manager);
        EXPECT_EQ(D().Visible(At("membersBtns")), c.member);
        // The cover belongs to both menus: it comes up with either one, and a tap on it closes the
        // menu and the cover together. With no menu open it must stay hidden, or it would lie over
        // the window for nothing.
        EXPECT_EQ(D().Visible(At("btnsCover")), c.manager || c.member);
        if (c.manager || c.member) {
            Tap(At("btnsCover"));
            EXPECT_FALSE(D().Visible(At("managerBtns")));
            EXPECT_FALSE(D().Visible(At("membersBtns")));
            EXPECT_FALSE(D().Visible(At("btnsCover")));
        }
        m_Harness.Hide(UI_WND::WT_TongMain);
        m_Harness.Advance(0.5f);
    }
}

// The table mixes buttons of both menus although the own group is an elder's. Each button is
// clicked by its path without opening its menu first, so this checks where a button leads and not
// who gets to see it.
TEST_F(TongMainTest, TheMenuButtonsOpenTheirWindows) {
    SilenceRoster();
    SetRoster({Member(1001, 4), Member(Self(), 3)});
    ASSERT_NE(Show(), nullptr);
    const struct {
        const char* path;
        UI_WND wnd;
    } cases[] = {{"managerBtns.search", UI_WND::WT_SearchTong},
                 {"managerBtns.apply", UI_WND::WT_TongApply},
                 {"managerBtns.notice", UI_WND::WT_ModifyTongNotice},
                 {"managerBtns.setting", UI_WND::WT_TongSetting},
                 {"membersBtns.search", UI_WND::WT_SearchTong},
                 {"donateBtn", UI_WND::WT_TongDonate}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Click(At(c.path));
        EXPECT_TRUE(Shown(c.wnd));
        // The opened window is hidden before the next case. WT_SearchTong is reached from both
        // menus, and the second check would pass on the first button's window if that were still
        // shown.
        m_Harness.Hide(c.wnd);
        m_Harness.Advance(0.5f);
    }
    Click(At("ruleBtn"));
    ASSERT_TRUE(Shown(UI_WND::WT_RulePanel));
    // The rule window is shared, so the first show parameter tells it which rules to display; the
    // guild home passes 8.
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_RulePanel)->m_ShowParam1, 8);
}

// Who the master is and how many members there are decide the outcome. A master alone is asked
// about disbanding, a master with others gets error 59 and no box, and anyone else is asked about
// leaving.
TEST_F(TongMainTest, LeavingAsksTheRightQuestionAndSendsOnlyAfterOk) {
    SilenceRoster();
    // The leave request stays unanswered, so the player is still in the guild when the next case
    // starts.
    Silence(c2s_apply_quit_tong_request);
    const struct {
        const char* name;
        bool master;
        bool alone;
        bool confirm;
        const char* question;  // nullptr: error 59 instead of a question
    } cases[] = {{"master alone", true, true, true, "disbandTong"},
                 {"master with one more", true, false, true, nullptr},
                 {"member", false, false, true, "leaveTong"},
                 {"member who cancels", false, false, false, "leaveTong"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The master id and the roster groups are set to agree with each other, so a case means
        // the same whichever of the two is looked at.
        Tong().m_Master = c.master ? Self() : 1001;
        if (c.alone) {
            SetRoster({Member(Self(), 4)});
        } else {
            SetRoster({Member(1001, 4), Member(Self(), c.master ? 4 : 0)});
        }
        ASSERT_NE(Show(), nullptr);
        const std::size_t before = SentCount(c2s_apply_quit_tong_request);
        Click(At("membersBtns.leave"));
        const auto box = m_Harness.MessageBox();
        if (c.question == nullptr) {
            EXPECT_FALSE(box.shown);
            // The list must be known to hold something before back() is read, since back() on an
            // empty vector is undefined.
            ASSERT_FALSE(m_Harness.Notices().empty());
            EXPECT_EQ(m_Harness.Notices().back(), UICommonFun::FormatStr2(LAN_TYPE::Error, "59"));
            EXPECT_EQ(SentCount(c2s_apply_quit_tong_request), before);
        } else {
            ASSERT_TRUE(box.shown);
            EXPECT_EQ(box.text, UICommonFun::GetUIStr(c.question));
            EXPECT_EQ(SentCount(c2s_apply_quit_tong_request), before) << "not before the answer";
            // Button n9 confirms and n10 cancels. A confirmed question adds exactly one request to
            // the count, a cancelled one adds none.
            Click(c.confirm ? "WT_MessageBox.n9" : "WT_MessageBox.n10");
            EXPECT_EQ(SentCount(c2s_apply_quit_tong_request), before + (c.confirm ? 1 : 0));
        }
        m_Harness.Hide(UI_WND::WT_TongMain);
        m_Harness.Advance(0.5f);
    }
}

// The same notification can mean joining, changing or leaving, so the window looks at the guild it
// is left with. With id 8 it stays open; once the id has become 0 it hides.
TEST_F(TongMainTest, LeavingTheGuildHidesTheWindowAndOtherGuildChangesDoNot) {
    ASSERT_NE(Show(), nullptr);
    Tong().m_TongID = 8;
    m_Harness.Fire(EVENT_TYPE_N_TongOnChangePlayerTongNotify, 2);
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(Shown(UI_WND::WT_TongMain));
    // The server's answer to the leave request: no guild any more.
    Tong().m_Master = 1001;
    // The request is not silenced in this test, so the bundled server answers it. With 1001 as
    // master the player is an ordinary member and gets the question about leaving, which the next
    // click confirms.
    Click(At("membersBtns.leave"));
    Click("WT_MessageBox.n9");
    // Hiding depends on the server's answer coming back, so the test runs until it happens instead
    // of for a fixed time.
    ASSERT_TRUE(m_Harness.RunUntil([this] { return !Shown(UI_WND::WT_TongMain); }));
    EXPECT_EQ(Tong().m_TongID, 0u);
}

// The member tab is selected, so the other four lists start out empty. Each event then fills the
// list of a tab that is not on display, which shows that events are passed on regardless of the
// selection.
TEST_F(TongMainTest, EveryEventReachesAllFiveTabsWhicheverIsSelected) {
    SilenceRoster();
    Silence(c2s_request_tong_history);
    ASSERT_NE(Show(4), nullptr);
    const struct {
        int32_t evt;
        const char* list;
    } cases[] = {{EVENT_TYPE_N_OnSyncTongMemberInfo, "guildBattle.RankList"},
                 {EVENT_TYPE_N_TongOnApplyTongInfoRespond, "guildBox.awardsTemp.list"},
                 {EVENT_TYPE_N_OnSyncShopInfo, "guildShop.shopList"},
                 {EVENT_TYPE_N_OnResponseTongRoomData, "guildChat.msgList"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The list has to be empty right up to its own event. The order of the cases therefore
        // matters: an event that also filled a later case's list would make that case fail here.
        EXPECT_EQ(D().NumItems(At(c.list)), 0) << "an unselected tab is not refreshed on show";
        m_Harness.Fire(c.evt);
        m_Harness.Advance(0.1f);
        EXPECT_GT(D().NumItems(At(c.list)), 0);
    }
    // Refreshing the hidden tabs must not move the selection away from the member page the show
    // picked.
    EXPECT_EQ(D().Page(kView, "guild"), 3);
}

// ---- Rooms ----

TEST_F(TongMainTest, OnlyAGuildChatRoomIsClosedByLeavingTheChatTab) {
    BattleData& battle = m_Harness.Data().m_Battle;
    // Puts an open room straight into the battle data: room type 0 means open and -1 none. The
    // second value records where it was made, 1 for the battle-room window and 2 for the guild
    // chat, and decides whether leaving the tab closes it.
    const auto openRoom = [&battle](int32_t uiType) {
        battle.m_CreateRoomType = 0;
        battle.m_CreateRoomUIType = uiType;
    };
    // A friend room (made from the battle-room window) outlives a show on another tab and a
    // switch away from the chat tab.
    openRoom(1);
    ASSERT_NE(Show(1), nullptr);
    EXPECT_EQ(battle.m_CreateRoomType, 0);
    Tap(At("guildBtns.chat"));
    Tap(At("guildBtns.member"));
    EXPECT_EQ(battle.m_CreateRoomType, 0);
    EXPECT_EQ(battle.m_CreateRoomUIType, 1);
    m_Harness.Hide(UI_WND::WT_TongMain);
    m_Harness.Advance(0.5f);

    // A room made from the guild chat stays while the chat tab is selected again, and goes with
    // the switch away from it.
    openRoom(2);
    ASSERT_NE(Show(), nullptr);
    // A tap on the tab that is already selected must not count as leaving it, or the room would be
    // lost.
    Tap(At("guildBtns.chat"));
    EXPECT_EQ(battle.m_CreateRoomType, 0);
    // Counted just before the switch, so that the check below proves one delete request and not
    // one for each tab that hears of the change.
    const std::size_t closes = SentCount(c2s_request_delete_tong_room);
    Tap(At("guildBtns.shop"));
    EXPECT_EQ(battle.m_CreateRoomType, -1);
    EXPECT_EQ(SentCount(c2s_request_delete_tong_room), closes + 1);
    EXPECT_EQ(D().Page(kView, "guild"), 2);

    // And so does one open when the window shows on another tab.
    m_Harness.Hide(UI_WND::WT_TongMain);
    m_Harness.Advance(0.5f);
    // The switch above set the room type to -1, so a room has to be opened again. It is written
    // while the window is hidden, which leaves the show on tab 2 as the step that closes it.
    openRoom(2);
    ASSERT_NE(Show(2), nullptr);
    EXPECT_EQ(battle.m_CreateRoomType, -1);
}

// ---- Members ----

TEST_F(TongMainTest, TheSortButtonStepsThroughCupsGroupsAndDonationsAndBack) {
    SilenceRoster();
    // Ties: 1002 and 1003 share group and donation and go by cups; 1004 and 1005 share
    // everything but the id.
    SetRoster({Member(1005, 0, 10, 300), Member(1002, 3, 50, 100), Member(1004, 0, 10, 300),
               Member(1003, 3, 50, 200), Member(1001, 4, 5, 50)});
    // 950 is the sum of the five members' cups, 300 + 100 + 300 + 200 + 50, so the total label
    // agrees with the roster.
    Tong().m_TotalCup = 950;
    ASSERT_NE(Show(4), nullptr);
    const std::string list = At("guildMember.memberList");
    // Reads the member ids in the order of the drawn rows. A row that cannot be found gives 0,
    // which no member has, so it shows up as a wrong order; data of another type than uint32_t
    // would make any_cast throw.
    const auto order = [&] {
        std::vector<uint32_t> ids;
        for (int i = 0; i < D().NumItems(list); ++i) {
            const platform::ui::Object* row = D().Find(list, i);
            ids.push_back(row != nullptr ? std::any_cast<uint32_t>(row->data()) : 0u);
        }
        return ids;
    };
    EXPECT_EQ(D().Text(At("guildMember.totleScord")), "950");
    // 1004 and 1005 both have 300 cups and go by the lower id, followed by 200, 100 and 50.
    const std::vector<uint32_t> byCup = {1004, 1005, 1003, 1002, 1001};
    // The first press sorts by group: 4, then the two elders by cups, 200 before 100, then group 0
    // by id. The second sorts by donation: 50 twice, 10 twice and last the master's 5. The third
    // returns to cups.
    const std::vector<std::vector<uint32_t>> expected = {
        {1001, 1003, 1002, 1004, 1005}, {1003, 1002, 1004, 1005, 1001}, byCup};
    EXPECT_EQ(order(), byCup);
    for (std::size_t press = 0; press < expected.size(); ++press) {
        SCOPED_TRACE(press + 1);
        Tap(At("guildMember.SortBtn"));
        // The three presses give the pages 1, 2 and 0, so the page wraps round together with the
        // order.
        EXPECT_EQ(D().Page(At("guildMember"), "sort"), static_cast<int>((press + 1) % 3));
        EXPECT_EQ(order(), expected[press]);
    }
}

// Roster data such as rank and donation is there at once, while name, score and last visit come
// from the role cache. An id the cache lacks leaves the name empty and sends a request for it.
TEST_F(TongMainTest, ARowDrawsItsRankAtOnceAndThePlayerWhenTheProfileComes) {
    SilenceRoster();
    constexpr uint32_t kStranger = 4242;
    SetRoster({Member(kStranger, 3, 77, 900)});
    ASSERT_NE(Show(4), nullptr);
    const std::string row = RowPath(At("guildMember.memberList"), 0);
    EXPECT_EQ(D().Text(row + ".rankValue"), "1");
    EXPECT_EQ(D().Text(row + ".DonateValue"), "77");
    EXPECT_EQ(D().Page(row, "leader"), UITongMemberTemp::kLeaderElder);
    EXPECT_EQ(D().Text(row + ".playerName"), "");
    m_Harness.Flush();
    EXPECT_FALSE(m_Harness.SentBodies(c2s_request_get_player_name).empty())
        << "the missing profile is asked for";

    // The last visit is set 7200 s before the server's time, not the local clock's, so the row
    // must show the text for two hours offline.
    const int32_t now = m_Harness.GetWorld().GetServerTime();
    m_Harness.Data().m_Cache.UpdateRoleCache(kStranger, 0, 5, 1234, 2, 1, false, 50.0, now - 7200,
                                             "Stranger", 7);
    // Writing the cache does not redraw the row by itself; the event that normally follows the
    // server's answer does.
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    m_Harness.Advance(0.1f);
    const std::string fresh = RowPath(At("guildMember.memberList"), 0);
    EXPECT_EQ(D().Text(fresh + ".playerName"), "Stranger");
    EXPECT_EQ(D().Text(fresh + ".scordVlaue"), "1234");
    EXPECT_EQ(D().Text(fresh + ".playerState"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("offlineTime"),
                                     UICommonFun::GetNearTime(7200)));

    Tap(fresh + ".head");
    ASSERT_TRUE(Shown(UI_WND::WT_FetchPlayer));
    const UIBasePanel* profile = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_FetchPlayer);
    EXPECT_EQ(profile->m_ShowParam1, 2);
    // Show parameters are signed while member ids are unsigned, hence the cast; 4242 is the same
    // value in both types.
    EXPECT_EQ(profile->m_ShowParam2, static_cast<int32_t>(kStranger));
}

}  // namespace
