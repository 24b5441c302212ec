// The battle-royale room on the bundled account: what each phase shows, the gathering count-down,
// the ranking polled while the window shows, the final place and its result part, entering and
// leaving the room, the name answers folded into one redraw, the weekday of the equipment window
// and the background's count.
#include "ui/activity/UIChickenMainPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/EventLogListener.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Button.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/activity/UIChickenEquip.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;
constexpr const char* kWnd = "WT_ChickenMainPanel";
// The ranking request and the leave notice travel in the same transfer message, so only these
// bodies tell them apart.
const std::vector<uint8_t> kRankRequest = {1, 4};
const std::vector<uint8_t> kLeaveRequest = {1, 3};

// The tests share one pattern: write the room data, let the window notice it through an event or a
// timer pass, then read the pages and texts. Room is the live activity data, so whatever a test
// writes is what the window draws.
class ChickenRoomTest : public zvtest::ActivityWindowTest {
protected:
    void SetUp() override {
        zvtest::ActivityWindowTest::SetUp();
        // The bundled room's own messages come a second after the login data; once they are in,
        // each test sets the room it needs.
        ASSERT_TRUE(m_Harness.RunUntil([&] { return !Room().m_ChickenRoleInfos.empty(); }));
        // The wait above ends as soon as the ranking is filled. The extra tenth of a second lets
        // messages that come with it arrive before the clear, so they do not refill the room
        // afterwards.
        m_Harness.Advance(0.1f);
        Room().ClearChickenBattleData();
        // Two entries used of five give the remaining 3/5 that the phase test expects. The value
        // is set after the clear so that the clear cannot change it.
        Room().m_DayChickenBattleCount = 2;
        // A result still waiting would bring up the result part on the next show.
        Room().m_WaitShowChickenResult = false;
    }
    ActivityData& Room() { return m_Harness.Data().m_Activity; }
    UIChickenMainPanel* Open() {
        m_Harness.Open(UI_WND::WT_ChickenMainPanel);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIChickenMainPanel>(UI_WND::WT_ChickenMainPanel);
    }
    void Close() {
        m_Harness.Hide(UI_WND::WT_ChickenMainPanel);
        m_Harness.Advance(0.5f);
    }
    static std::string At(const std::string& child) { return std::string(kWnd) + "." + child; }
    // Two players joined and a ranking of three, the client player second.
    void FillRoom(int32_t phase) {
        const uint32_t self = m_Harness.GetWorld().m_ClientPlayerID;
        Room().m_ChickenRoomState = phase;
        // Only two players have joined, while the ranking below has three rows. The row count thus
        // tells which of the two lists the window draws.
        Room().m_ChickenJoinRoleIDs = {self, 1001};
        // Tests call this helper repeatedly in a loop, so the old ranking has to go first or its
        // rows would pile up.
        Room().ClearChickenRoleInfo();
        Room().AddChickenRoleInfo(1001, 1, 3);
        Room().AddChickenRoleInfo(self, 0, 2);
        Room().AddChickenRoleInfo(4711, 2, 0);
        // The second argument above sets the place and the third the kills. After sorting, the
        // client player with 0 leads, then 1001 and 4711, which is why the own rank reads 1.
        Room().SortChickenRoleInfo();
        // With two survivors, the first two rows are drawn as alive and the rows after them as
        // out.
        Room().m_SurviveRoleCount = 2;
        Room().m_ChickenWinCount = 2;
    }
    // One pass of the room's timer on a logic frame that runs it.
    void RunTimer(UIChickenMainPanel* room) {
        World& world = m_Harness.GetWorld();
        // The loop counter is rounded up to the next multiple of kTimerFrames. If that were 10, a
        // counter of 23 would gain 7, and a counter of 30 would gain 0 thanks to the outer
        // remainder.
        world.m_GameLoop += (UIChickenMainPanel::kTimerFrames -
                             world.m_GameLoop % UIChickenMainPanel::kTimerFrames) %
                            UIChickenMainPanel::kTimerFrames;
        // The frame is run by hand with no time passed, so no server answer can slip in between
        // the data a test sets and the pass that reads it.
        room->FrameLoop(0.0f);
    }
    // The harness keeps the bodies sent so far, so this is a running total and callers compare two
    // readings.
    int RankRequests() {
        int count = 0;
        for (const auto& body : m_Harness.SentBodies(c2s_transfer_message)) {
            count += body == kRankRequest ? 1 : 0;
        }
        return count;
    }
    bool Visible(const std::string& child) { return m_Harness.Driver().Visible(At(child)); }
};

TEST_F(ChickenRoomTest, EachPhaseShowsItsPageAndItsList) {
    const int32_t now = m_Harness.GetWorld().GetServerTime();
    // In phases 1 to 4 the page number equals the phase. Phases 1 and 2 list the two joined
    // players, and phases 3 to 5 list the ranking of three. An empty rank or desc means that the
    // text is not checked.
    const struct {
        int32_t phase;
        int32_t nextMatch;
        int status;
        int rows;
        std::string rank, desc;
    } cases[] = {{0, 0, 0, 0, "未上榜", ""},
                 {1, 0, 1, 2, "", "人数:2"},
                 {2, 0, 2, 2, "", "人数:2"},
                 {3, now + 60, 3, 3, "1", "人数:2"},
                 {4, now - 60, 4, 3, "1", "人数:2"},
                 // The phase leaves the page to the timer, which sets none in phase 5.
                 {5, 0, 4, 3, "1", "人数:2"}};
    // The window is opened once and stays open for all cases. Phase 5 expects page 4 only because
    // the case before it left that page, so the cases must keep their order.
    UIChickenMainPanel* room = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        FillRoom(c.phase);
        Room().m_NextChickenMatchTime = c.nextMatch;
        // The event redraws the lists and texts, and the timer pass after it turns the page, so
        // both are needed before the checks.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncChickenRoomState);
        RunTimer(room);
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "status"), c.status);
        EXPECT_EQ(m_Harness.Driver().NumItems(At("rankList")), c.rows);
        EXPECT_EQ(Visible("gather"), c.phase == 2);
        if (!c.rank.empty()) {
            EXPECT_EQ(m_Harness.Driver().Text(At("rankValue")), c.rank);
        }
        if (!c.desc.empty()) {
            EXPECT_EQ(m_Harness.Driver().Text(At("currentDesc")), c.desc);
        }
        if (c.phase == 0) {
            // The text shows what is left: five entries a day less the two used in SetUp.
            EXPECT_EQ(m_Harness.Driver().Text(At("dayCount")), "今日剩余次数:3/5");
            EXPECT_EQ(m_Harness.Driver().Text(At("MyScore")), "击杀:0");
        }
        if (c.phase >= 3) {
            EXPECT_EQ(m_Harness.Driver().Text(At("MyScore")), "击杀:2");
        }
    }
}

TEST_F(ChickenRoomTest, RankingRowsShowTheirPlaceSurvivalAndKills) {
    // The ranking the show asks for stays unanswered: the bundled answer would replace these rows.
    m_Harness.Server().SetRule({c2s_transfer_message, kRankRequest, {{}}});
    FillRoom(3);
    // A fourth row is added because the first three places are told by the rank page alone. From
    // the fourth on, the place is also written as a number.
    Room().AddChickenRoleInfo(4712, 3, 0);
    Room().SortChickenRoleInfo();
    Open();
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The survival page follows the place and the count of two survivors, not the kills: the
    // second row is alive with 3 kills, and the third is out.
    const struct {
        int rank;
        int survival;
        std::string kills, number;
    } rows[] = {{0, 0, "2", ""}, {1, 0, "3", ""}, {2, 1, "0", ""}, {3, 1, "0", "4"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string row = RowPath(At("rankList"), i);
        EXPECT_EQ(d.Page(row, "rank"), rows[i].rank);
        EXPECT_EQ(d.Page(row, "survival"), rows[i].survival);
        EXPECT_EQ(d.Text(row + ".killCounts"), rows[i].kills);
        if (!rows[i].number.empty()) {
            EXPECT_EQ(d.Text(row + ".rankValue"), rows[i].number);
        }
    }
}

TEST_F(ChickenRoomTest, TheGatheringCountDownShowsWholeSecondsInBothTimers) {
    UIChickenMainPanel* room = Open();
    FillRoom(2);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncChickenRoomState);
    // The remaining frames are set just before the timer pass, with no clock time in between, so
    // the text is exact: 40 frames read as 2 seconds.
    Room().m_ChickenRoomNextStateLeftFrame = 40;
    RunTimer(room);
    EXPECT_EQ(m_Harness.Driver().Text(At("timer")), "2秒");
    EXPECT_EQ(m_Harness.Driver().Text(At("gather.timer")), "2秒");
}

TEST_F(ChickenRoomTest, TheRankingIsPolledByPhaseWhileTheWindowShows) {
    const int32_t now = m_Harness.GetWorld().GetServerTime();
    // The bounds are for one minute. Phase 1 sends only the request of the show, phases 3 and 4
    // send about one every five seconds, and phase 5 about one every twenty. The range leaves room
    // for where the first timer pass falls.
    const struct {
        int32_t phase;
        int least, most;
    } cases[] = {{1, 1, 1}, {3, 11, 13}, {4, 11, 13}, {5, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        FillRoom(c.phase);
        // The next match is an hour away, so it cannot come due during the minute being counted.
        Room().m_NextChickenMatchTime = now + 3600;
        const int before = RankRequests();
        // The harness is called directly because Open would add half a second to the minute
        // measured.
        m_Harness.Open(UI_WND::WT_ChickenMainPanel);
        m_Harness.Advance(60.0f);
        const int sent = RankRequests() - before;
        EXPECT_GE(sent, c.least);
        EXPECT_LE(sent, c.most);
        Close();
    }
    // Hidden, the window asks nothing more.
    const int before = RankRequests();
    m_Harness.Advance(30.0f);
    EXPECT_EQ(RankRequests(), before);
}

TEST_F(ChickenRoomTest, TheFinalPlaceTurnsThePageAndTheResultPart) {
    // Only first place gets page 6 and result 0. Every other place tried here shares page 5 and
    // result 1.
    const struct {
        int32_t place;
        int status, result;
    } cases[] = {{1, 6, 0}, {2, 5, 1}, {7, 5, 1}};
    UIChickenMainPanel* room = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        FillRoom(3);
        Room().m_ChickenFinishRank = c.place;
        auto award = std::make_unique<PlayerData::AwardsInfo>();
        award->DropType = 2;
        award->DropCount = 50;
        // The awards of the case before are dropped, so the result list holds exactly the one
        // entry pushed next.
        m_Harness.Data().m_Player.m_AwardsInfos.clear();
        m_Harness.Data().m_Player.m_AwardsInfos.push_back(std::move(award));
        // The flag goes up before the finish event. The checks expect it lowered again once the
        // result part is up, so that one result is shown once.
        Room().m_WaitShowChickenResult = true;
        m_Harness.Fire(EVENT_TYPE_N_OnSyncChickenRoomState);
        m_Harness.Fire(EVENT_TYPE_N_OnSyncFinishChickenBattle);
        RunTimer(room);
        EXPECT_FALSE(Room().m_WaitShowChickenResult);
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "status"), c.status);
        EXPECT_TRUE(Visible("resultSub"));
        EXPECT_EQ(m_Harness.Driver().Page(At("resultSub"), "result"), c.result);
        EXPECT_EQ(m_Harness.Driver().Text(At("resultSub.rank")), "名次:" + std::to_string(c.place));
        EXPECT_EQ(m_Harness.Driver().NumItems(At("resultSub.awardList")), 1);
        // FillRoom ranks the client player first, yet the text shows the final place: once it is
        // known, it takes over from the ranking.
        EXPECT_EQ(m_Harness.Driver().Text(At("rankValue")), std::to_string(c.place));
        // Waiting keeps the player in the room.
        Tap(At("resultSub.waitBtn"));
        EXPECT_FALSE(Visible("resultSub"));
        // The next case relies on this too, as it reuses the window without opening it again.
        EXPECT_TRUE(room->IsShow());
    }
}

TEST_F(ChickenRoomTest, EnteringChecksTheEntriesAndTheOpenHoursFirst) {
    // The show's ranking stays unanswered: an answer landing after the tap would draw the empty
    // room again, its button shown.
    m_Harness.Server().SetRule({c2s_transfer_message, kRankRequest, {{}}});
    SetSys(SYS::Activity_Chicken, true);
    // The two spans together cover every second of the day, 0 to 86399, so the time at which the
    // test runs cannot close the room. Only the system switch set in each case does.
    SetValues(Key::cksChickenLimitTime1, {0, 43200});
    SetValues(Key::cksChickenLimitTime2, {43201, 86399});
    const int32_t limit = ConfigManager::Inst->GetConfig(Key::cksMaxChickenBattleCount);
    // Each refusal is tried alone: the first case is open but has no entries left, and the second
    // has all its entries but is closed.
    const struct {
        const char* name;
        int32_t used;
        bool open;
        std::string notice;
        bool sent;
    } cases[] = {{"entries used up", limit, true, "今日大逃杀次数已用完", false},
                 {"closed", 0, false, "大逃杀未到开放时间", false},
                 {"open", 0, true, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSys(SYS::Activity_Chicken, c.open);
        Room().m_DayChickenBattleCount = c.used;
        Open();
        // Only used-up entries gray the button. A closed room leaves it normal and answers the tap
        // with a notice.
        EXPECT_EQ(m_Harness.Driver().Grayed(At("enterBtn")), c.used >= limit);
        const std::size_t before = m_Harness.SentBodies(c2s_request_join_chicken_room).size();
        Tap(At("enterBtn"));
        EXPECT_EQ(m_Harness.SentBodies(c2s_request_join_chicken_room).size(),
                  before + (c.sent ? 1 : 0));
        // The button disappears once a join has been sent and stays after a refusal.
        EXPECT_EQ(Visible("enterBtn"), !c.sent);
        if (!c.notice.empty()) {
            EXPECT_EQ(m_Harness.Notices().back(), c.notice);
        }
        Close();
    }
}

TEST_F(ChickenRoomTest, LeavingTellsTheServerForgetsTheRoomAndHides) {
    for (const char* button : {"bg.backBtn", "resultSub.quitBtn"}) {
        SCOPED_TRACE(button);
        FillRoom(3);
        Room().m_WaitShowChickenResult = true;
        UIChickenMainPanel* room = Open();
        ASSERT_TRUE(Visible("resultSub"));
        // The server's answer to the show's ranking request (two players) is in first.
        ASSERT_TRUE(m_Harness.RunUntil([&] { return Room().m_ChickenRoleInfos.size() == 2; }));
        const auto before = m_Harness.SentBodies(c2s_transfer_message);
        Click(At(button));
        const auto after = m_Harness.SentBodies(c2s_transfer_message);
        // A growing list proves that the click sent something, and it makes back() below valid.
        ASSERT_GT(after.size(), before.size());
        EXPECT_EQ(after.back(), kLeaveRequest);
        EXPECT_EQ(Room().m_ChickenRoomState, 0);
        EXPECT_TRUE(Room().m_ChickenJoinRoleIDs.empty());
        EXPECT_TRUE(Room().m_ChickenRoleInfos.empty());
        EXPECT_EQ(Room().m_DayChickenBattleCount, 2) << "the day's count stays";
        // The room data is checked before this step because it is cleared at once, while the hide
        // gets half a second to finish.
        m_Harness.Advance(0.5f);
        EXPECT_FALSE(room->IsShow());
    }
}

TEST_F(ChickenRoomTest, ABurstOfNameAnswersRedrawsOnceAfterTheLast) {
    FillRoom(1);
    // Phase 1 lists the joined players, and this one is not in the cache, so the single row starts
    // without a name.
    Room().m_ChickenJoinRoleIDs = {4242};
    UIChickenMainPanel* room = Open();
    const std::string name = RowPath(At("rankList"), 0) + ".playername";
    EXPECT_EQ(m_Harness.Driver().Text(name), "");
    // Filling the cache redraws nothing by itself. The name shows up only after the answers below
    // have asked for a redraw and its delay has run out.
    m_Harness.Data().m_Cache.UpdateRoleCache(4242, 0, 1, 300, 0, 0, true, 50, 0, "Survivor", 0);
    for (int i = 0; i < 3; ++i) {
        m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
        m_Harness.Fire(EVENT_TYPE_N_RespondGetTongName);
    }
    // Six events have been fired, three of each kind, and they share one delayed call.
    EXPECT_EQ(room->m_DelayCallInfos.size(), 1u) << "one redraw pending";
    EXPECT_EQ(m_Harness.Driver().Text(name), "") << "not yet";
    m_Harness.Advance(0.2f);
    EXPECT_EQ(m_Harness.Driver().Text(RowPath(At("rankList"), 0) + ".playername"), "Survivor");
    EXPECT_EQ(m_Harness.Driver().Text(RowPath(At("rankList"), 0) + ".guildname"), "无公会");
}

TEST_F(ChickenRoomTest, TheEquipmentWindowOpensOnTheLocalWeekday) {
    EventLogListener listener;
    // Without an offset the local weekday is the UTC weekday, whatever the machine's time zone is.
    platform::engine::Clock::Instance().SetUtcOffsetSeconds(0);
    // 2024-01-07 12:00 UTC was a Sunday, the next day a Monday.
    const struct {
        int32_t time;
        int day;
        std::string shownLine;
    } cases[] = {{1704628800, 6, "window shown: 85 | weekday 6: 周日"},
                 {1704715200, 0, "window shown: 85 | weekday 0: 周一"},
                 {1704628800 + 86400 * 6, 5, "window shown: 85 | weekday 5: 周六"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(UIChickenEquip::WeekdayFromMonday(c.time), c.day);
        World& world = m_Harness.GetWorld();
        // Shifting the difference by the gap to the wanted moment makes GetServerTime return
        // c.time.
        world.m_ServerTimeDiff += c.time - world.GetServerTime();
        // The log is emptied so that the line of an earlier case cannot satisfy the search below.
        m_Harness.ClearLog();
        m_Harness.Open(UI_WND::WT_ChickenEquip);
        m_Harness.Advance(0.5f);
        EXPECT_EQ(m_Harness.Driver().Page("WT_ChickenEquip", "days"), c.day);
        EXPECT_EQ(m_Harness.Driver().Selected("WT_ChickenEquip.equipList"), c.day);
        const std::vector<std::string> log = m_Harness.Log();
        EXPECT_NE(std::find(log.begin(), log.end(), c.shownLine), log.end()) << c.shownLine;
        m_Harness.Hide(UI_WND::WT_ChickenEquip);
        m_Harness.Advance(0.5f);
    }
    m_Harness.Open(UI_WND::WT_ChickenEquip);
    m_Harness.Advance(0.5f);
    // Item 2 is tapped to show that the page follows the player's choice and does not stay on the
    // weekday from the show.
    ASSERT_TRUE(m_Harness.Driver().TapItem("WT_ChickenEquip.equipList", 2));
    EXPECT_EQ(m_Harness.Driver().Page("WT_ChickenEquip", "days"), 2);
}

TEST_F(ChickenRoomTest, TheBackgroundIsGivenBackOnEveryHide) {
    const auto count = [&] {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UIChickenMainPanel::kBgTexture);
        return it != counts.end() ? it->second : 0;
    };
    // Hidden by the window manager rather than by its leave buttons: the player stays in the room.
    FillRoom(3);
    // This is a copy, so it still holds the joined players should the room's own list be changed
    // by the hide.
    const std::vector<uint32_t> joined = Room().m_ChickenJoinRoleIDs;
    // Several rounds are needed to see a leak: a reference kept by one hide would make the next
    // show count 2.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Open();
        EXPECT_EQ(count(), 1);
        Close();
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(Room().m_ChickenRoomState, 3);
        EXPECT_EQ(Room().m_ChickenJoinRoleIDs, joined);
        EXPECT_FALSE(Room().m_ChickenRoleInfos.empty());
        const auto relayed = m_Harness.SentBodies(c2s_transfer_message);
        // The count covers what has been sent since the test began, so a leave from an earlier
        // round would be caught as well.
        EXPECT_EQ(std::count(relayed.begin(), relayed.end(), kLeaveRequest), 0) << "no leave";
    }
}

}  // namespace
