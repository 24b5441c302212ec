// The two team-competition windows and their notice on the bundled account: the places revealed
// one by one on the first show, the race's runners, finish and chests, the notice's figure,
// title and join, and the textures each gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Label.h"
#include "platform/ui/Loader.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/activity/UIActivityNotifyWnd.h"
#include "ui/activity/UIBaseImpactPanel.h"
#include "ui/activity/UIHeroRacingWnd.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

// The low part of a dummy's id names its row in the dummy table, so this is row 1 and the id
// ending in 3 is the row that SetUp inserts.
constexpr uint32_t kDummy = 0x40000001;
// A dummy whose guild text is missing.
constexpr uint32_t kDummyNoGuild = 0x40000003;

// The tests write team records straight into the competition data and read the windows back
// through the driver. Type 1 belongs to the base impact window and type 2 to the race, and the
// helpers take the type or the window so that one test can cover both.
class CompeteWindowTest : public zvtest::ActivityWindowTest {
protected:
    void SetUp() override {
        zvtest::ActivityWindowTest::SetUp();
        AwaitLoginTeams();
        // A fatal assertion inside a helper only returns from that helper, so SetUp has to check
        // for it and stop by itself.
        if (HasFatalFailure()) {
            return;
        }
        // The 99 is a guild text that does not exist, which makes this dummy show as having no
        // guild.
        Tables().m_CompeteDummySettings.Insert(3, CompeteDummySetting{3, 1, 2, 99, 1, 1});
        // The windows' own member requests stay away: the fixture is the list.
        for (int32_t type : {1, 2}) {
            // The next request is allowed only 100000 seconds from now, far beyond what any test
            // runs.
            Compete()._NextCanRequestCompeteTeamMemberListTime[type] =
                m_Harness.GetWorld().GetServerTime() + 100000;
            // False means that the list has not been shown yet, so the places are revealed one by
            // one. Tests that want them all at once set it to true.
            Compete().SetFirstShowTeamMemberList(type, false);
        }
    }
    // Each competition's team (none) comes twice after the login: the answer to the lobby's ask
    // and the server's own sync half a second after the login data, which may land after the
    // notice has opened. Both are let in first so that they do not undo a test's team.
    void AwaitLoginTeams() {
        ASSERT_TRUE(m_Harness.RunUntil([&] {
            return Compete().syncTeamInfoCount[1] >= 2 && Compete().syncTeamInfoCount[2] >= 2;
        })) << "the login's team syncs did not come";
    }
    CompeteData& Compete() { return m_Harness.Data().m_CompeteData; }
    uint32_t Self() const { return m_Harness.GetWorld().m_ClientPlayerID; }
    // This changes the settings table itself, so it has to come before the show that lays out the
    // places.
    static void SetPlaces(int32_t type, int32_t places) {
        Tables().m_CompeteTypeSettings.Find(type)->maxmembercount = places;
    }
    // The type's team joined, ending in an hour, with members of the ids given and values 10,
    // 20, ... in place order.
    CompeteData::CompeteTeamData& Team(int32_t type, const std::vector<uint32_t>& ids) {
        CompeteData::CompeteTeamData& team = Compete().m_CompeteDataList[type];
        // The whole record is replaced, member list included, so calling this again builds a new
        // team instead of adding to the old one. The second value is nonzero for a joined team,
        // and the notice tests use 0 there for one not joined yet.
        team = {type, 5001, static_cast<uint32_t>(m_Harness.GetWorld().GetServerTime() + 3600),
                0,    0,    0,
                {}};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            team._memberList.push_back({ids[i], static_cast<uint32_t>(10 * (i + 1)), 0});
        }
        // The reference points into the stored record, so changes made through it reach the
        // windows, and it must not be used after the record is erased.
        return team;
    }
    // Ten places with the client player fourth and other players (names not cached) around.
    std::vector<uint32_t> TenWithSelfAt(int place) const {
        std::vector<uint32_t> ids;
        for (int i = 1; i <= 10; ++i) {
            // The other ids follow the place: with the client player at 4, the list runs 3001 to
            // 3003, the own id, then 3005 to 3010.
            ids.push_back(i == place ? Self() : 3000u + static_cast<uint32_t>(i));
        }
        return ids;
    }
    void Show(UI_WND wnd, int32_t p1 = 0) {
        m_Harness.Open(wnd, p1);
        m_Harness.Advance(0.5f);
    }
    void Close(UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    static std::string WndName(UI_WND wnd) {
        switch (wnd) {
            case UI_WND::WT_BaseImpactPanel:
                return "WT_BaseImpactPanel";
            case UI_WND::WT_HeroRacingWnd:
                return "WT_HeroRacingWnd";
            // Any window other than the two above gets the notice's name, so a new window needs
            // its own case here.
            default:
                return "WT_ActivityNotifyWnd";
        }
    }
    // The places that show their member: a member's value instead of "0" ("pointsV" on the race).
    std::vector<int> Revealed(UI_WND wnd) {
        const bool race = wnd == UI_WND::WT_HeroRacingWnd;
        const std::string list = WndName(wnd) + ".memberList";
        std::vector<int> shown;
        for (int i = 0; i < m_Harness.Driver().NumItems(list); ++i) {
            const std::string row = RowPath(list, i);
            const std::string name =
                m_Harness.Driver().Text(row + (race ? ".name" : ".playername"));
            if (name != "匹配中...") {
                shown.push_back(i + 1);
            }
        }
        return shown;
    }
    // Both ends are included, so Places(1, 4) is 1, 2, 3, 4.
    static std::vector<int> Places(int from, int to) {
        std::vector<int> places;
        for (int i = from; i <= to; ++i) {
            places.push_back(i);
        }
        return places;
    }
    std::string GoldTitle() {
        auto* button =
            dynamic_cast<platform::ui::Label*>(m_Harness.Driver().Find("WT_HeroRacingWnd.goldBtn"));
        // The fallback text makes a missing button, or one that is no label, fail the comparison
        // instead of crashing the test.
        return button != nullptr ? button->title() : "<none>";
    }
    int Count(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
};

TEST_F(CompeteWindowTest, TheFirstShowRevealsThePlacesUpToTheOwnAtOnceThenOneEveryTwoSeconds) {
    for (UI_WND wnd : {UI_WND::WT_BaseImpactPanel, UI_WND::WT_HeroRacingWnd}) {
        SCOPED_TRACE(WndName(wnd));
        const int32_t type = wnd == UI_WND::WT_BaseImpactPanel ? 1 : 2;
        SetPlaces(type, 10);
        Team(type, TenWithSelfAt(4));
        Show(wnd);
        // The client player is fourth, so places 1 to 4 are there from the first moment and only 5
        // to 10 are animated.
        EXPECT_EQ(Revealed(wnd), Places(1, 4));
        for (int place = 5; place <= 10; ++place) {
            // Show has already used half a second, so each look comes about half a second after a
            // reveal and does not fall on the moment of one.
            m_Harness.Advance(2.0f);
            EXPECT_EQ(Revealed(wnd), Places(1, place));
        }
        auto* panel = dynamic_cast<UICompeteTeamPanel*>(m_Harness.UI().m_WndMgr->GetPanel(wnd));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->_showFillAniRankCount, -1) << "the animation has ended";
        // A second show after the same login shows every place at once.
        Close(wnd);
        // The first show has marked the list as shown, and that mark outlives the window, so the
        // animation is not played again.
        Show(wnd);
        EXPECT_EQ(Revealed(wnd), Places(1, 10));
        Close(wnd);
    }
}

TEST_F(CompeteWindowTest, ARevealedPlaceAsksForItsPlayersNameAtTheReveal) {
    // Each window's own players, none cached (a name asked for once is not asked for again).
    const struct {
        UI_WND wnd;
        int32_t type;
        uint32_t firstID;
    } cases[] = {{UI_WND::WT_BaseImpactPanel, 1, 3101}, {UI_WND::WT_HeroRacingWnd, 2, 3201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(WndName(c.wnd));
        SetPlaces(c.type, 10);
        // The client player is put fourth, so place 5 is the first one still hidden after the
        // show.
        std::vector<uint32_t> ids = {c.firstID, c.firstID + 1, c.firstID + 2, Self()};
        // The loop starts at 4 so that each id stays firstID plus its index: place 5 of the first
        // case is 3101 + 4 = 3105.
        for (uint32_t i = 4; i < 10; ++i) {
            ids.push_back(c.firstID + i);
        }
        Team(c.type, ids);
        // Place 5's player alone in one name request of type 1.
        const uint32_t fifth = ids[4];
        // After the two leading ones comes the id, lowest byte first: 3105 is 0x0C21 and is sent
        // as 0x21, 0x0C, 0, 0.
        const std::vector<uint8_t> asked = {1,
                                            1,
                                            static_cast<uint8_t>(fifth),
                                            static_cast<uint8_t>(fifth >> 8),
                                            static_cast<uint8_t>(fifth >> 16),
                                            static_cast<uint8_t>(fifth >> 24)};
        Show(c.wnd);
        const auto before = m_Harness.SentBodies(c2s_request_get_player_name);
        EXPECT_EQ(std::count(before.begin(), before.end(), asked), 0) << "still searching";
        m_Harness.Advance(2.0f);
        ASSERT_EQ(Revealed(c.wnd), Places(1, 5));
        const auto after = m_Harness.SentBodies(c2s_request_get_player_name);
        // Exactly one more request shows that the later places, still hidden, have not been asked
        // for along with it.
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), asked) << "sent at the reveal";
        Close(c.wnd);
    }
}

TEST_F(CompeteWindowTest, ARedrawDuringTheAnimationKeepsLaterPlacesSearching) {
    // Only the first window jumps to the player's own place again on a redraw.
    const struct {
        UI_WND wnd;
        int32_t type;
        std::vector<int> afterRedraw;
    } cases[] = {{UI_WND::WT_BaseImpactPanel, 1, Places(1, 8)},
                 {UI_WND::WT_HeroRacingWnd, 2, Places(1, 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(WndName(c.wnd));
        SetPlaces(c.type, 10);
        // With the client player first, only place 1 shows at once, and two seconds later place 2
        // joins it.
        Team(c.type, TenWithSelfAt(1));
        Show(c.wnd);
        m_Harness.Advance(2.0f);
        ASSERT_EQ(Revealed(c.wnd), Places(1, 2));
        // The player falls to place 8 in the server's new list.
        Team(c.type, TenWithSelfAt(8));
        // The event carries the competition's type, and the open window redraws from the record
        // just replaced.
        m_Harness.Fire(EVENT_TYPE_N_OnUpdateCompeteTeamMemberList, c.type);
        EXPECT_EQ(Revealed(c.wnd), c.afterRedraw);
        Close(c.wnd);
    }
}

TEST_F(CompeteWindowTest, ThePlacesShowMembersDummiesAndTheirRewards) {
    SetPlaces(1, 4);
    Compete().SetFirstShowTeamMemberList(1, true);
    // Three members on four places leave the last one empty, so a player, both kinds of dummy and
    // a searching place are covered in one list.
    Team(1, {Self(), kDummy, kDummyNoGuild});
    Show(UI_WND::WT_BaseImpactPanel);
    platform::ui::TestDriver& d = m_Harness.Driver();
    const std::string list = "WT_BaseImpactPanel.memberList";
    // Page 0 of players is the client player, and page 1 serves everybody else, the empty place
    // included. The gold falls by place from 300 to 100 and is blank where there is no member.
    const struct {
        int players;
        std::string name, guild, value, gold;
    } rows[] = {{0, "", "", "10", "300"},
                {1, "疾风", "星辰公会", "20", "200"},
                {1, "烈焰", "无公会", "30", "100"},
                {1, "匹配中...", "", "0", ""}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string row = RowPath(list, i);
        EXPECT_EQ(d.Page(row, "players"), rows[i].players);
        EXPECT_EQ(d.Page(row, "rank"), i);
        // The player's own name and guild come from the world and the guild store.
        if (i > 0) {
            EXPECT_EQ(d.Text(row + ".playername"), rows[i].name);
            EXPECT_EQ(d.Text(row + ".guildname"), rows[i].guild);
        }
        EXPECT_EQ(d.Text(row + ".value"), rows[i].value);
        EXPECT_EQ(d.Text(row + ".goldCount"), rows[i].gold);
    }
    EXPECT_EQ(d.Url(RowPath(list, 3) + ".head.icon"), "ui://avatar/i_txty");
    const std::string left = d.Text("WT_BaseImpactPanel.timer");
    // The team ends an hour after it was set up, and the half second of the show may or may not
    // cross a full second.
    EXPECT_TRUE(left == "01:00:00" || left == "00:59:59") << left;

    // This layout has no gold button: the gold event draws nothing and misses nothing.
    auto* panel = m_Harness.Window<UIBaseImpactPanel>(UI_WND::WT_BaseImpactPanel);
    EXPECT_EQ(panel->_goldBtn, nullptr);
    // The number of failed lookups is taken before the event, so that drawing to the absent button
    // would show up as one more.
    const std::size_t misses = BindLog::Entries().size();
    m_Harness.SetGold(4321);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerGold);
    EXPECT_EQ(BindLog::Entries().size(), misses);

    // Without a team record the count-down is 0 and every place is empty.
    Compete().m_CompeteDataList.erase(1);
    m_Harness.Fire(EVENT_TYPE_N_OnUpdateCompeteTeamInfo, 1);
    EXPECT_EQ(d.Text("WT_BaseImpactPanel.timer"), "0");
    EXPECT_EQ(Revealed(UI_WND::WT_BaseImpactPanel), std::vector<int>{});

    // The battle button closes the queue windows and opens the ordinary pre-match window.
    Tap("WT_BaseImpactPanel.goBattle");
    EXPECT_TRUE(Shown(UI_WND::WT_PrematchPanel));
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_PrematchPanel)->m_ShowParam1, 0);
}

TEST_F(CompeteWindowTest, TheRunnerStandsAlongTheTrackUnclamped) {
    // The position is 130 + 420 * value / finish, so 500 of 1000 gives 130 + 210 = 340. A finish
    // of 0 keeps the runner at the start. Past the finish it keeps going, 2000 of 1000 giving 970.
    // For the largest value the product with 420 no longer fits 32 bits, hence the 64-bit result.
    const struct {
        uint32_t value;
        int32_t finish;
        int64_t x;
    } cases[] = {{0, 1000, 130}, {500, 1000, 340},  {1000, 1000, 550},
                 {500, 0, 130},  {2000, 1000, 970}, {4000000000u, 1000, 1680000130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(UIHeroRacingWnd::RacerX(c.value, c.finish), c.x);
    }
    // On the track itself: places 1 to 3 at their values of 10, 20 and 30 of a finish of 40.
    Tables().m_CompeteTypeSettings.Find(2)->toprankmaxvalue = 40;
    SetPlaces(2, 3);
    Compete().SetFirstShowTeamMemberList(2, true);
    Team(2, {Self(), kDummy, 3001});
    Show(UI_WND::WT_HeroRacingWnd);
    const std::string list = "WT_HeroRacingWnd.memberList";
    // With a finish of 40, the values 10, 20 and 30 are a quarter, a half and three quarters of
    // 420 past the start at 130: 235, 340 and 445.
    const float xs[] = {235, 340, 445};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_Harness.Driver().Pos(RowPath(list, i) + ".statue").x, xs[i]);
    }
}

TEST_F(CompeteWindowTest, TheRaceFinishesAtTheFinishValueWithTheTeamsRank) {
    Tables().m_CompeteTypeSettings.Find(2)->toprankmaxvalue = 1000;
    SetPlaces(2, 3);
    Compete().SetFirstShowTeamMemberList(2, true);
    const struct {
        // The values lie just below, at and beyond the finish of 1000, so reaching it exactly
        // already counts as finished.
        uint32_t teamValue;
        int status;
    } cases[] = {{999, 0}, {1000, 1}, {1500, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.teamValue);
        CompeteData::CompeteTeamData& team = Team(2, {Self(), kDummy});
        // The team's own value decides the finish. The members' values stay at 10 and 20 in every
        // case.
        team.uTeamValue = c.teamValue;
        team.nRank = 2;
        Show(UI_WND::WT_HeroRacingWnd);
        EXPECT_EQ(m_Harness.Driver().Page("WT_HeroRacingWnd", "status"), c.status);
        if (c.status == 1) {
            EXPECT_EQ(m_Harness.Driver().Text("WT_HeroRacingWnd.finished"), "最终名次:2");
        }
        Close(UI_WND::WT_HeroRacingWnd);
    }
    // No team record: still running.
    Compete().m_CompeteDataList.erase(2);
    Show(UI_WND::WT_HeroRacingWnd);
    EXPECT_EQ(m_Harness.Driver().Page("WT_HeroRacingWnd", "status"), 0);
    EXPECT_EQ(m_Harness.Driver().Text("WT_HeroRacingWnd.timer"), "0");
}

TEST_F(CompeteWindowTest, OnlyTheChestsOfTheFirstThreePlacesOpenTheirReward) {
    SetPlaces(2, 4);
    Compete().SetFirstShowTeamMemberList(2, true);
    Team(2, {Self(), kDummy, 3001, 3002});
    m_Harness.SetGold(777);
    Show(UI_WND::WT_HeroRacingWnd);
    EXPECT_EQ(GoldTitle(), "777");
    const std::string list = "WT_HeroRacingWnd.memberList";
    // The chest page follows the row, and a rewardID of 0 means that clicking the chest opens
    // nothing. The fourth place still shows its gold.
    const struct {
        int chest;
        int32_t rewardID;
        std::string gold;
    } places[] = {{0, 21, "500"}, {1, 22, "300"}, {2, 23, "200"}, {3, 0, "100"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string row = RowPath(list, i);
        EXPECT_EQ(m_Harness.Driver().Page(row, "chest"), places[i].chest);
        EXPECT_EQ(m_Harness.Driver().Text(row + ".rewardValue"), places[i].gold);
        Click(row + ".rewardChest");
        if (places[i].rewardID != 0) {
            ASSERT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));
            const UIBasePanel* box = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel);
            EXPECT_EQ(box->m_ShowParam1, 4);
            // The first parameter is 4 for each chest, and the second carries the reward of the
            // place clicked.
            EXPECT_EQ(box->m_ShowParam2, places[i].rewardID);
            // The box is closed before the next row. Left open, it would pass the check for that
            // row and fail the one for the fourth place.
            Close(UI_WND::WT_AwardsBoxPanel);
        } else {
            EXPECT_FALSE(Shown(UI_WND::WT_AwardsBoxPanel));
        }
    }
    m_Harness.SetGold(778);
    // The title changes when the sync event arrives, so the new amount alone is not enough.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerGold);
    EXPECT_EQ(GoldTitle(), "778");
}

TEST_F(CompeteWindowTest, TheNoticeShowsTheFigureOfItsTypeAndHidesAtOnceForAnyOther) {
    // Type 1 loads only the base figure and type 2 only the racing one. Types 0 and 3 load
    // neither, so there is nothing for their hide to release.
    const struct {
        int32_t type;
        bool shown;
        int wnds;
        int base, racing;
    } cases[] = {{1, true, 1, 1, 0}, {2, true, 0, 0, 1}, {0, false, 0, 0, 0}, {3, false, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The harness is called directly, without the half second of Show, because a wrong type
        // has to be hidden by the time Open returns.
        m_Harness.Open(UI_WND::WT_ActivityNotifyWnd, c.type);
        EXPECT_EQ(Shown(UI_WND::WT_ActivityNotifyWnd), c.shown) << "at once";
        if (c.shown) {
            EXPECT_EQ(m_Harness.Driver().Page("WT_ActivityNotifyWnd", "wnds"), c.wnds);
        }
        EXPECT_EQ(Count(UIActivityNotifyWnd::BASE_RES_ID), c.base);
        EXPECT_EQ(Count(UIActivityNotifyWnd::RACING_RES_ID), c.racing);
        Close(UI_WND::WT_ActivityNotifyWnd);
        EXPECT_EQ(Count(UIActivityNotifyWnd::BASE_RES_ID), 0);
        EXPECT_EQ(Count(UIActivityNotifyWnd::RACING_RES_ID), 0);
    }
}

TEST_F(CompeteWindowTest, AnInvalidNoticeReleasesNothingOfTheFigureTheTeamWindowShares) {
    Show(UI_WND::WT_BaseImpactPanel);
    Show(UI_WND::WT_ActivityNotifyWnd, 1);
    // The team window and the notice each hold one reference to the same figure.
    EXPECT_EQ(Count(UIBaseImpactPanel::BG_CHAR1_RES_ID), 2);
    Close(UI_WND::WT_ActivityNotifyWnd);
    // This notice hides itself without having loaded a figure. If it released one all the same,
    // the count would fall to 0 while the team window still shows it.
    m_Harness.Open(UI_WND::WT_ActivityNotifyWnd, 0);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(Count(UIBaseImpactPanel::BG_CHAR1_RES_ID), 1) << "the team window's own load";
    Close(UI_WND::WT_BaseImpactPanel);
    EXPECT_EQ(Count(UIBaseImpactPanel::BG_CHAR1_RES_ID), 0);
}

TEST_F(CompeteWindowTest, TheNoticeTitleFollowsTheTeamSync) {
    // A zero in the second place is a competition not joined yet, for which the notice shows the
    // registration deadline.
    Compete().m_CompeteDataList[1] = {1, 0, 0, 0, 0, 0, {}};
    Show(UI_WND::WT_ActivityNotifyWnd, 1);
    const std::string timer = "WT_ActivityNotifyWnd.timer";
    // Only the beginning of the text is compared: rfind with position 0 matches nowhere but at the
    // start, and the time behind it is left open.
    EXPECT_EQ(m_Harness.Driver().Text(timer).rfind("报名截止:", 0), 0u)
        << m_Harness.Driver().Text(timer);
    // Joined, with two days and five seconds left.
    CompeteData::CompeteTeamData& team = Team(1, {Self()});
    // Two days and five seconds split into 2 days, 0 hours, 0 minutes and 5 seconds. The clock
    // does not move before the text is read, so the seconds are exact.
    team.uEndTime = static_cast<uint32_t>(m_Harness.GetWorld().GetServerTime() + 2 * 86400 + 5);
    m_Harness.Fire(EVENT_TYPE_N_OnUpdateCompeteTeamInfo, 1);
    EXPECT_EQ(m_Harness.Driver().Text(timer), "距离结束:2天0小时0分5秒");
}

TEST_F(CompeteWindowTest, JoiningFromTheNoticeSendsTheJoinAndOpensTheTeamWindow) {
    Compete().m_CompeteDataList[1] = {1, 0, 0, 0, 0, 0, {}};
    // The block on member requests from SetUp is lifted here, because this test needs the member
    // list to come from the server.
    Compete()._NextCanRequestCompeteTeamMemberListTime.clear();
    Show(UI_WND::WT_ActivityNotifyWnd, 1);
    Tap("WT_ActivityNotifyWnd.joinBtn");
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_join_compete),
              (std::vector<std::vector<uint8_t>>{{1}}));
    // The team window is up right after the tap, while the notice is given half a second to go.
    EXPECT_TRUE(Shown(UI_WND::WT_BaseImpactPanel));
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_ActivityNotifyWnd));
    // The server's team and its members come back: the places fill in.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Compete().IsJoinedInCompete(1); }));
    // The team and its members are waited for in turn, since being joined does not yet mean that
    // the list has arrived.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Compete().GetMemberListCount(1) == 3; }));
    // The list has not been shown before, so the places may come one every two seconds. Five
    // seconds are enough for three of them wherever the client player stands.
    m_Harness.Advance(5.0f);
    EXPECT_EQ(Revealed(UI_WND::WT_BaseImpactPanel), Places(1, 3));
}

TEST_F(CompeteWindowTest, EveryBackgroundAndFigureIsGivenBackOnHide) {
    // The team window holds two textures, and the race and the notice of type 2 hold one each.
    const struct {
        UI_WND wnd;
        int32_t p1;
        std::vector<int32_t> textures;
    } cases[] = {{UI_WND::WT_BaseImpactPanel, 0, {311, 313}},
                 {UI_WND::WT_HeroRacingWnd, 0, {312}},
                 {UI_WND::WT_ActivityNotifyWnd, 2, {314}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(WndName(c.wnd));
        // The second round shows that a texture is loaded anew after it was given back and that no
        // count builds up from show to show.
        for (int round = 0; round < 2; ++round) {
            Show(c.wnd, c.p1);
            for (int32_t id : c.textures) {
                EXPECT_EQ(Count(id), 1) << id;
            }
            Close(c.wnd);
            for (int32_t id : c.textures) {
                EXPECT_EQ(Count(id), 0) << id;
            }
        }
    }
}

}  // namespace
