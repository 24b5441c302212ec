// The competition store over small tables, a client player and a valid game-server session on a
// scripted transport: the open test and the next change of both kinds of competition, the team
// and member messages, the member-list guard, joining and the entry points, the once-per-type
// notice prompt, the members' names and the rule pages.
#include "data/CompeteData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace zvtest;

namespace {

// A view over the characters without a copy, so the text must outlive the load call it is passed
// to.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Eight hours in seconds, the offset from UTC that the manual clock is given.
constexpr int32_t kZone = 28800;
// 2023-11-14 22:13:20 UTC; the next local day (UTC+8) starts at 1,700,064,000.
constexpr int32_t kNow = 1700000000;
// At UTC+8 kNow is 06:13:20, so local midnight is 17 h 46 min 40 s away, which is 64,000 seconds.
constexpr int32_t kNextDay = 1700064000;
constexpr uint32_t kRole = 42;
// A dummy's id is 0x40000000 plus the row of the dummy table: 0x40000001 is row 1, and 0x40000063
// would be row 99.
constexpr uint32_t kDummy1 = 0x40000001u;
constexpr uint32_t kDummy2 = 0x40000002u;

// 1 daily (auto-join), 2 cycles of an open hour and a closed hour, 3 always open: the three in
// use. 4 cycles without length and 5 cycles of 90 open and 30 closed minutes are not in use.
constexpr std::string_view kTypes =
    "TypeId\tEnable\tAutoJoin\tRequireCupValue\tMaxMemberCount\tTopRankMaxValue\tEndTimeType\t"
    "EndTimeParam1\tEndTimeParam2\n"
    "1\t1\t1\t0\t3\t9999\t1\t0\t0\n"
    "2\t1\t0\t0\t5\t9999\t2\t3600\t3600\n"
    "3\t1\t1\t0\t5\t9999\t0\t0\t0\n"
    "4\t0\t1\t0\t5\t9999\t2\t0\t0\n"
    "5\t0\t0\t0\t5\t9999\t2\t5400\t1800\n";

// The features of types 1 (23) and 2 (22) and of the others (0) open with no cups.
constexpr std::string_view kSysOpen =
    "Id\tOpenCup\tFinishGuide\tFinishQuestID\n0\t0\t0\t0\n22\t0\t0\t0\n23\t0\t0\t0\n";

// Dummy 1 with a guild text, dummy 2 with a guild key that has no text.
constexpr std::string_view kDummies =
    "Id\tTypeId\tName\tGuildName\tHeadIndex\tHeadBoxIndex\n1\t1\t1\t11\t1\t1\n2\t1\t2\t99\t1\t1\n";

// Base impact: three battles a day.
constexpr std::string_view kSettings = "Id\tvalue\tvalues\n73\t3\t\n";

// The wire order differs from the parameters: team, end time and value come first, and the type
// follows with the two ranks as single bytes. Team 0 means that the player has not joined.
Bytes TeamInfo(uint8_t type, uint32_t teamID, uint32_t endTime = 0, uint32_t value = 0,
               uint8_t rank = 0, uint8_t lastRank = 0) {
    return Cat({U16(s2c_sync_role_compete_team_info),
                U32(teamID),
                U32(endTime),
                U32(value),
                {type, rank, lastRank}});
}

// One entry of the member list, with its fields in the order they are written to the message.
struct Member {
    uint32_t id, value, changeTime;
};

// The count is passed separately from the entries, so a test can announce more members than the
// message holds.
Bytes MemberList(uint8_t type, uint8_t count, const std::vector<Member>& members) {
    Bytes body = Cat({U16(0), {type, count}});
    for (const Member& m : members) {
        body = Cat({body, U32(m.id), U32(m.value), U32(m.changeTime)});
    }
    return VarMsg(s2c_sync_role_compete_team_member_list, body);
}

class CompeteDataTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        // The widening to 64 bits comes before the multiplication; 1,700,000,000 times 1000 does
        // not fit an int32_t.
        platform::engine::Clock::Instance().UseManual(0, int64_t{kNow} * 1000, kZone);
        ConfigExport& t = *m_Config->m_Configs;
        // The tables are parsed from the texts above, not from files, and a failed load ends the
        // set-up at once.
        ASSERT_TRUE(t.LoadCompeteTypeSetting("CompeteTypeSetting.bytes", Text(kTypes)));
        ASSERT_TRUE(t.LoadSysOpenSetting("SysOpenSetting.bytes", Text(kSysOpen)));
        ASSERT_TRUE(t.LoadCompeteDummySetting("CompeteDummySetting.bytes", Text(kDummies)));
        ASSERT_TRUE(t.LoadConfigSetting("ConfigSetting.bytes", Text(kSettings)));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        m_Config->m_Languages[LAN_TYPE::Error]["110"] = "closed";
        m_Config->m_Languages[LAN_TYPE::CompeteDummyTB] = {
            {"1", "Gale"}, {"2", "Blaze"}, {"11", "Star Guild"}};
        // World time is a separate value from the engine clock set above. Tests of the request
        // guard move only this one.
        m_World->m_CurTime = kNow;
        // A week is 604,800 s, exactly 84 cycles of 7200 s, so type 2 is open unless a test moves
        // the season's end.
        m_World->m_SeasonFinishTime = kNow + 7 * 86400;
        Player* player = m_World->NewPlayer(kRole);
        ASSERT_NE(player, nullptr);
        player->m_NickName = "SwiftWolf";
        m_World->m_ClientPlayerID = kRole;
        // Throws away whatever was sent during set-up, so a test's first look at the sent messages
        // shows only its own.
        TakeSent();
    }
    CompeteData& C() { return m_Data->m_CompeteData; }
    // Null until the notice window is first opened. After it is hidden the panel still exists, so
    // tests ask IsShow as well.
    UIBasePanel* Notice() { return m_UI->m_WndMgr->GetPanel(UI_WND::WT_ActivityNotifyWnd); }
    // The team-info, member-list and join requests share this form: the message id, then the type
    // in one byte.
    static Bytes Request(uint16_t id, uint8_t type) { return Cat({U16(id), {type}}); }
};

// ---- open test and next change ----

constexpr int32_t kNoChange = 0;

// The season's end is given relative to now because cycles are measured back from it. A next value
// of 0 stands for a competition with no coming change.
struct OpenCase {
    const char* name;
    int32_t type;
    int32_t toSeasonEnd;  // seconds from now to the season's end
    uint32_t teamID;      // 0: not joined
    int32_t dailyCount;
    bool open;
    int32_t next;  // the next change
};

class CompeteOpenTest : public CompeteDataTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(CompeteOpenTest, OpenNowAndTheNextChange) {
    const OpenCase& c = GetParam();
    // What is left to the season's end, modulo the cycle, gives the place in the cycle. For type
    // 2, 18000 leaves 3600 of 7200, so the open hour is over and the next opening is 3600 s away.
    // 21600 leaves 0, which counts as a whole cycle still to run: open, closing in 3600 s. For
    // type 5, 8400 leaves 1200, inside the closing 1800.
    m_World->m_SeasonFinishTime = kNow + c.toSeasonEnd;
    m_Data->m_Rebate.m_DayLimitCounts[dlcBaseImpactDailyCount] = c.dailyCount;
    // Each case has a record, even for types without a usable row, so a closed result there comes
    // from the table. The end time of now + 500 is visible only in the case where a joined team
    // decides the next change.
    C().m_CompeteDataList[c.type] = {c.type, c.teamID, kNow + 500, 0, 0, 0, {}};
    // The first call must be silent and the second must raise the closed notice, so the notices
    // are drained in between.
    EXPECT_EQ(C().IsCompeteTimeOpen(c.type, false), c.open);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(C().IsCompeteTimeOpen(c.type, true), c.open);
    EXPECT_EQ(TakeNotices(),
              c.open ? std::vector<std::string>{} : std::vector<std::string>{"closed"});
    // For the daily type the limit is 3. Below it the next change is local midnight; at it, a
    // joined player stays open until the team's end time, and one who has not joined is closed
    // until midnight.
    EXPECT_EQ(C().GetNextTimeOpenOrEndTime(c.type), c.next);
    EXPECT_EQ(C().GetLeftTimeForNextTimeOpenOrEndTime(c.type), c.next == 0 ? 0 : c.next - kNow);
}

// Type 2: cycles of 7200 s, open for the first 3600. Type 5: cycles of 7200 s, open for 5400.
const OpenCase kOpenCases[] = {
    {"cycles at 2.5 cycles: the closed half", 2, 18000, 0, 0, false, kNow + 3600},
    {"cycles at an exact multiple: a whole cycle, open", 2, 21600, 0, 0, true, kNow + 3600},
    {"cycles 90 and 30 at an exact multiple", 5, 14400, 0, 0, true, kNow + 7200 - 1800},
    {"cycles 90 and 30, ten minutes into the close", 5, 7200 + 1200, 0, 0, false, kNow + 1200},
    {"cycles without length", 4, 18000, 0, 0, false, kNoChange},
    {"cycles after the season's end", 2, 0, 0, 0, false, kNoChange},
    {"daily below the limit", 1, 0, 0, 2, true, kNextDay},
    {"daily at the limit, joined", 1, 0, 77, 3, true, kNow + 500},
    {"daily at the limit, not joined", 1, 0, 0, 3, false, kNextDay},
    {"always open", 3, 0, 0, 0, true, kNoChange},
    {"no row", 9, 0, 0, 0, false, kNoChange},
};
INSTANTIATE_TEST_SUITE_P(Rules, CompeteOpenTest, ::testing::ValuesIn(kOpenCases), CaseName{});

// ---- the team and member messages ----

TEST_F(CompeteDataTest, TeamInfoCreatesOrOverwritesTheRecordAndKeepsItsMembers) {
    // Starts at -1 so that an event that never fired cannot be mistaken for a count of 0.
    int32_t countAtEvent = -1;
    // The callback runs while the message is still being handled, which is what lets it see the
    // count before it is raised.
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnUpdateCompeteTeamInfo) {
            countAtEvent = C().syncTeamInfoCount[EventManager::Inst().m_Arg1];
        }
    };
    // Team 0 still creates a record and is counted; only the joined test tells it from a real
    // team.
    m_Client->Receive(TeamInfo(2, 0));
    EXPECT_EQ(countAtEvent, 0) << "the event goes out before the message is counted";
    m_Client->Receive(TeamInfo(1, 5001, kNow + 900, 1200, 3, 4));
    m_Client->Receive(MemberList(1, 1, {{kRole, 700, kNow}}));
    // Every field of the record changes except the members, which come in a message of their own
    // and must not be wiped here.
    m_Client->Receive(TeamInfo(1, 5002, kNow + 1000, 1300, 2, 3));
    const CompeteData::CompeteTeamData* team = C().GetCompeteTeamData(1);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->nType, 1);
    EXPECT_EQ(team->uTeamID, 5002u);
    EXPECT_EQ(team->uEndTime, uint32_t{kNow + 1000});
    EXPECT_EQ(team->uTeamValue, 1300u);
    EXPECT_EQ(team->nRank, 2);
    EXPECT_EQ(team->nLastRank, 3);
    EXPECT_EQ(C().GetMemberListCount(1), 1) << "a later team message keeps the members";
    EXPECT_EQ(C().syncTeamInfoCount, (std::map<int32_t, int32_t>{{1, 2}, {2, 1}}));
    EXPECT_FALSE(C().IsJoinedInCompete(2));
    EXPECT_TRUE(C().IsJoinedInCompete(1));
    EXPECT_FALSE(C().IsJoinedInCompete(3)) << "no record";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnUpdateCompeteTeamInfo), 3);
}

// The mark is decided once for each type, when its message count is still 0, and needs both a
// joined team and an open competition at that moment.
TEST_F(CompeteDataTest, OnlyTheFirstTeamMessageOfARunningJoinedTeamMarksItsMemberList) {
    struct Case {
        const char* name;
        int32_t dailyCount;  // 3: type 1 is open only for a player who has joined
        uint32_t firstTeam, secondTeam;
        bool marked;
    };
    const Case cases[] = {
        {"joined and open at the first message", 0, 5001, 5001, true},
        {"not joined at the first message", 0, 0, 5001, false},
        {"joined, type 1 at its limit is open for it", 3, 5001, 5001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three maps have to be emptied: a leftover count would make the next message a later
        // one, and a leftover flag would hide the result.
        C().m_CompeteDataList.clear();
        C().syncTeamInfoCount.clear();
        C().firstShowTeamMemberList.clear();
        m_Data->m_Rebate.m_DayLimitCounts[dlcBaseImpactDailyCount] = c.dailyCount;
        m_Client->Receive(TeamInfo(1, c.firstTeam));
        EXPECT_EQ(C().IsFirstShowTeamMemberList(1), c.marked);
        // Lowered by hand, so that a second message that marked the list again would be noticed.
        // In the second case the player joins only with that message, and it is still too late.
        C().SetFirstShowTeamMemberList(1, false);
        m_Client->Receive(TeamInfo(1, c.secondTeam));
        EXPECT_FALSE(C().IsFirstShowTeamMemberList(1)) << "a later message marks nothing";
    }
    // A joined team whose competition is closed at its first message.
    C().m_CompeteDataList.clear();
    C().syncTeamInfoCount.clear();
    // 18000 s leave half a cycle, so the team is joined but the competition is closed, and the
    // first message marks nothing.
    m_World->m_SeasonFinishTime = kNow + 18000;  // type 2 in its closed half
    m_Client->Receive(TeamInfo(2, 6001));
    EXPECT_FALSE(C().IsFirstShowTeamMemberList(2));
}

TEST_F(CompeteDataTest, AMemberListReplacesTheMembersAndTheOwnEntrySetsTheTeamValue) {
    m_Client->Receive(TeamInfo(1, 5001, 0, 1200));
    // The team message set the value to 1200; the player's own entry overwrites it with 700. The
    // rank is the place in the list counted from 1, so the second entry gives 2.
    m_Client->Receive(MemberList(1, 3, {{1001, 300, 10}, {kRole, 700, 11}, {kDummy1, 200, 12}}));
    EXPECT_EQ(C().GetMemberListCount(1), 3);
    EXPECT_EQ(C().GetCompeteTeamValue(1), 700);
    EXPECT_EQ(C().GetSelfRankByCompeteType(1), 2);
    EXPECT_EQ(C().GetMemberDataByIndex(1, 2).uMemberID, kDummy1);
    EXPECT_EQ(C().GetMemberDataByIndex(1, 2).uChangeTime, 12u);
    // Just below and just past the three entries. Both return the one shared invalid entry, and
    // comparing addresses proves it is that object rather than an equal copy.
    for (int32_t index : {-1, 3}) {
        EXPECT_EQ(&C().GetMemberDataByIndex(1, index), &CompeteData::_InvalidMemberData) << index;
    }

    // The new list replaces the old one instead of merging. Without the player in it the rank
    // falls to 0, while the value has no new source and stays 700.
    m_Client->Receive(MemberList(1, 1, {{1001, 400, 20}}));
    EXPECT_EQ(C().GetMemberListCount(1), 1);
    EXPECT_EQ(C().GetCompeteTeamValue(1), 700) << "without the player's entry it stays";
    EXPECT_EQ(C().GetSelfRankByCompeteType(1), 0);

    // A count past the message's end changes nothing and is not announced.
    const int before = m_Recorder->Count(EVENT_TYPE_N_OnUpdateCompeteTeamMemberList);
    // The count says 2 and one entry follows. That entry is complete, yet it is not applied
    // either: the list is changed only after the whole message has been read.
    m_Client->Receive(MemberList(1, 2, {{kRole, 900, 30}}));
    EXPECT_EQ(C().GetMemberListCount(1), 1);
    EXPECT_EQ(C().GetMemberDataByIndex(1, 0).uValue, 400u);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnUpdateCompeteTeamMemberList), before);
}

TEST_F(CompeteDataTest, AMemberListWithoutARecordOnlyFiresItsEvent) {
    int32_t typeAtEvent = 0;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnUpdateCompeteTeamMemberList) {
            typeAtEvent = EventManager::Inst().m_Arg1;
        }
    };
    // No team message came before, so there is nowhere to put the members. The message must not
    // create a record, as that would pass for a team with no data.
    m_Client->Receive(MemberList(2, 1, {{kRole, 700, 11}}));
    EXPECT_EQ(typeAtEvent, 2);
    EXPECT_TRUE(C().m_CompeteDataList.empty());
    // The getters answer 0 or the invalid entry for a missing record, so windows may call them
    // before the first team message.
    EXPECT_EQ(C().GetMemberListCount(2), 0);
    EXPECT_EQ(C().GetCompeteTeamValue(2), 0);
    EXPECT_EQ(C().GetSelfRankByCompeteType(2), 0);
    EXPECT_EQ(&C().GetMemberDataByIndex(2, 0), &CompeteData::_InvalidMemberData);
}

// ---- requests ----

TEST_F(CompeteDataTest, TheMemberListIsAskedAtMostEveryTenSecondsPerType) {
    EXPECT_TRUE(C().DoRequestCompeteTeamMemberList(1));
    // Only world time moves. Nine seconds after the first request the guard still holds, and at
    // ten it lets go.
    m_World->m_CurTime = kNow + 9;
    EXPECT_FALSE(C().CanRequestCompeteTeamMemberList(1, false));
    // The result does not tell whether a message went out, so the sent list below is what proves
    // the hold: three calls up to here, two messages.
    EXPECT_TRUE(C().DoRequestCompeteTeamMemberList(1)) << "held back, still true";
    EXPECT_TRUE(C().DoRequestCompeteTeamMemberList(2)) << "each type waits on its own";
    EXPECT_EQ(TakeSent(),
              (std::vector<Bytes>{Request(c2s_request_role_compete_team_member_list, 1),
                                  Request(c2s_request_role_compete_team_member_list, 2)}));
    m_World->m_CurTime = kNow + 10;
    EXPECT_TRUE(C().DoRequestCompeteTeamMemberList(1));
    EXPECT_EQ(TakeSent(),
              (std::vector<Bytes>{Request(c2s_request_role_compete_team_member_list, 1)}));
}

// The enabled rows decide who is asked for, and auto-join filters further. Type 2 is open with the
// default season's end, so it is left out only because its row does not ask to join.
TEST_F(CompeteDataTest, TeamInfoForEveryTypeInUseAndAutoJoinForTheRowsThatAskForIt) {
    C().RequestAllCompeteTeamInfo();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Request(c2s_request_role_compete_team_info, 1),
                                              Request(c2s_request_role_compete_team_info, 2),
                                              Request(c2s_request_role_compete_team_info, 3)}));
    // Type 4 asks to join but is not in use; type 3 is already joined.
    C().m_CompeteDataList[3] = {3, 8001, 0, 0, 0, 0, {}};
    C().DoAllAutoJoinCompete();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Request(c2s_request_join_compete, 1)}));
}

TEST_F(CompeteDataTest, JoiningNeedsNoTeamAnOpenCompetitionAndItsFeature) {
    struct Case {
        const char* name;
        int32_t type;
        uint32_t team;
        int32_t toSeasonEnd;
        const char* sysOpen;  // the feature table
        bool can;
        std::vector<std::string> notices;  // with showError
    };
    // Owns the characters that the cases point to, so it must outlive the table below.
    const std::string allOpen(kSysOpen);
    const Case cases[] = {
        {"open", 2, 0, 21600, allOpen.c_str(), true, {}},
        {"joined", 2, 6001, 21600, allOpen.c_str(), false, {}},
        {"closed", 2, 0, 18000, allOpen.c_str(), false, {"closed"}},
        {"feature needs cups",
         2,
         0,
         21600,
         "Id\tOpenCup\tFinishGuide\tFinishQuestID\n22\t500\t0\t0\n",
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigExport& t = *m_Config->m_Configs;
        // The table is emptied before each load, so the row for 22 that needs 500 cups does not
        // meet the one that needs none.
        t.m_SysOpenSettings.Clear();
        ASSERT_TRUE(t.LoadSysOpenSetting("SysOpenSetting.bytes", Text(c.sysOpen)));
        m_World->m_SeasonFinishTime = kNow + c.toSeasonEnd;
        C().m_CompeteDataList[c.type] = {c.type, c.team, 0, 0, 0, 0, {}};
        EXPECT_EQ(C().CanJoinCompete(c.type, true), c.can);
        EXPECT_EQ(TakeNotices(), c.notices);
        // Joining applies the same test again and sends one message only when it passes. Taking
        // the sent messages also empties them for the next case.
        EXPECT_EQ(C().DoJoinCompete(c.type), c.can);
        EXPECT_EQ(TakeSent().size(), c.can ? 1u : 0u);
    }
}

TEST_F(CompeteDataTest, BaseImpactAsksFirstUnlessTheConfirmationIsSkipped) {
    // Without a team and without the skip flag, the notice is opened for type 1 and nothing is
    // sent or joined yet.
    C().OnBaseImpactClick(false);
    EXPECT_TRUE(TakeSent().empty());
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(Notice()->IsShow());
    EXPECT_EQ(Notice()->m_ShowParam1, 1);
    EXPECT_FALSE(Shown(UI_WND::WT_BaseImpactPanel));

    // The join, then the window's own request for the team's members.
    C().OnBaseImpactClick(true);
    EXPECT_EQ(TakeSent(),
              (std::vector<Bytes>{Request(c2s_request_join_compete, 1),
                                  Request(c2s_request_role_compete_team_member_list, 1)}));
    // The window opens without waiting for an answer to the join: no team message has arrived at
    // this point.
    EXPECT_TRUE(Shown(UI_WND::WT_BaseImpactPanel));

    // Hidden first, so that the later check proves a new opening and not the old one.
    m_UI->m_WndMgr->HidePanel(UI_WND::WT_BaseImpactPanel);
    C().m_CompeteDataList[1] = {1, 5001, 0, 0, 0, 0, {}};
    C().OnBaseImpactClick(false);
    // World time has not moved since the window's last member request, so the ten-second guard
    // holds that request back too.
    EXPECT_TRUE(TakeSent().empty()) << "joined: straight to the window";
    EXPECT_TRUE(Shown(UI_WND::WT_BaseImpactPanel));

    // At its daily limit a joined player still gets in; one who has not, not at all.
    m_UI->m_WndMgr->HidePanel(UI_WND::WT_BaseImpactPanel);
    m_Data->m_Rebate.m_DayLimitCounts[dlcBaseImpactDailyCount] = 3;
    // Team 0 together with the used-up limit of 3 makes the competition closed for this player,
    // even with the confirmation skipped.
    C().m_CompeteDataList[1].uTeamID = 0;
    C().OnBaseImpactClick(true);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(Shown(UI_WND::WT_BaseImpactPanel));
    EXPECT_TRUE(TakeNotices().empty()) << "no closed error on this entry";
}

TEST_F(CompeteDataTest, HeroRacingJoinsOnceAndOpensItsWindowWhileOpen) {
    m_World->m_SeasonFinishTime = kNow + 18000;  // the closed half
    C().OnHeroRacingClick();
    // This entry reports a closed competition, where the base impact entry stays silent.
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(Shown(UI_WND::WT_HeroRacingWnd));
    EXPECT_TRUE(TakeSent().empty());

    m_World->m_SeasonFinishTime = kNow + 21600;
    C().OnHeroRacingClick();
    // The join goes first and the window's member request second; both are sent before any team
    // record exists.
    EXPECT_EQ(TakeSent(),
              (std::vector<Bytes>{Request(c2s_request_join_compete, 2),
                                  Request(c2s_request_role_compete_team_member_list, 2)}));
    EXPECT_TRUE(Shown(UI_WND::WT_HeroRacingWnd));
    C().m_CompeteDataList[2] = {2, 6001, 0, 0, 0, 0, {}};
    C().OnHeroRacingClick();
    EXPECT_TRUE(TakeSent().empty()) << "joined: no second join";
}

// ---- the notice prompt ----

TEST_F(CompeteDataTest, ThreeTypesInUsePromptOnceForTheLastAndNeverAgain) {
    // Counts openings through the panel event, because the window may hide itself again and its
    // state afterwards would not show that it opened.
    int noticeShows = 0;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_UI_OnPanelShow &&
            EventManager::Inst().m_Arg1 == static_cast<int32_t>(UI_WND::WT_ActivityNotifyWnd)) {
            ++noticeShows;
        }
    };
    // 21600 s is an exact number of cycles, so the three types are open and none has been joined,
    // which makes each a candidate.
    m_World->m_SeasonFinishTime = kNow + 21600;  // type 2 open
    m_Client->Receive(TeamInfo(1, 0));
    m_Client->Receive(TeamInfo(2, 0));
    EXPECT_EQ(Notice(), nullptr) << "waits for every type in use";
    m_Client->Receive(TeamInfo(3, 0));
    // Shown for type 3, which the notice window does not know: it hides itself again at once.
    ASSERT_NE(Notice(), nullptr);
    // A single pass takes the candidates in order of type and marks each as prompted, but the
    // window is opened once, for the last.
    EXPECT_EQ(Notice()->m_ShowParam1, 3);
    EXPECT_EQ(C().showPromptByCompeteType,
              (std::map<int32_t, bool>{{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(noticeShows, 1);

    m_UI->m_WndMgr->HidePanel(UI_WND::WT_ActivityNotifyWnd);
    for (uint8_t type : {1, 2, 3}) {
        m_Client->Receive(TeamInfo(type, 0));
    }
    // Even when told to ignore a shown notice, the check finds the three types already marked and
    // opens nothing.
    C().CheckHaveNextShowPrompt(true);
    EXPECT_FALSE(Notice()->IsShow());
    EXPECT_EQ(noticeShows, 1);
}

TEST_F(CompeteDataTest, APromptSkipsJoinedAndClosedTypesAndWaitsForAShownNotice) {
    m_World->m_SeasonFinishTime = kNow + 18000;  // type 2 closed
    // The notice is already up for type 2 before any message arrives, which gives the held-back
    // prompt something to wait for.
    m_UI->m_WndMgr->ShowPanel(UI_WND::WT_ActivityNotifyWnd, 2);
    m_Client->Receive(TeamInfo(1, 0));
    m_Client->Receive(TeamInfo(2, 0));
    m_Client->Receive(TeamInfo(3, 3001));
    EXPECT_EQ(Notice()->m_ShowParam1, 2) << "a shown notice holds the prompt back";
    // Nothing is marked while the prompt is held back; marking here would lose the prompt for
    // good.
    EXPECT_TRUE(C().showPromptByCompeteType.empty());

    // Asked to ignore the shown notice: 3 is joined and 2 closed, so 1 is prompted, the notice
    // reopened for it.
    C().CheckHaveNextShowPrompt(true);
    EXPECT_TRUE(Notice()->IsShow());
    EXPECT_EQ(Notice()->m_ShowParam1, 1);
    EXPECT_TRUE(C().showPromptByCompeteType[1]);
    // Skipped types stay unmarked, so they are not used up. Reading through the brackets adds a
    // missing type as false, so absent and false pass alike.
    EXPECT_FALSE(C().showPromptByCompeteType[2]);
    EXPECT_FALSE(C().showPromptByCompeteType[3]);
}

// ---- names ----

TEST_F(CompeteDataTest, MembersAreNamedFromTheWorldTheNameCacheOrTheDummyTable) {
    // The last argument is the guild id: 7 is in the guild cache below, 0 means no guild, and 8 is
    // not cached.
    m_Data->m_Cache.UpdateRoleCache(1001, 0, 5, 150, 2, 1, true, 0.5, 0, "Rival", 7);
    m_Data->m_Cache.UpdateRoleCache(1002, 0, 5, 150, 2, 1, true, 0.5, 0, "Loner", 0);
    m_Data->m_Cache.UpdateRoleCache(1003, 0, 5, 150, 2, 1, true, 0.5, 0, "Stranger", 8);
    m_Data->m_Cache.UpdateTongCache(7, 3, "Seven");
    // This text is used for the client player and for dummies. A cached player without a known
    // guild gets an empty name instead, so the two must not be merged.
    m_Config->m_Languages[LAN_TYPE::UI]["noguild"] = "no guild";
    struct Case {
        const char* name;
        uint32_t id;
        const char* member;
        const char* guild;
    };
    const Case cases[] = {
        {"the client player, no guild", kRole, "SwiftWolf", "no guild"},
        {"a cached player in a cached guild", 1001, "Rival", "Seven"},
        {"a cached player without a guild", 1002, "Loner", ""},
        {"a cached player in a guild not cached", 1003, "Stranger", ""},
        {"a player not cached", 1009, "", ""},
        {"a dummy", kDummy1, "Gale", "Star Guild"},
        {"a dummy whose guild has no text", kDummy2, "Blaze", "no guild"},
        {"a dummy without a row", 0x40000063u, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C().GetMemberName(c.id), c.member);
        EXPECT_EQ(C().GetMemberGuildName(c.id), c.guild);
    }
    // The client player's guild id comes from the guild data, and its name is then looked up in
    // the same cache as for others.
    m_Data->m_Tong.m_TongID = 7;
    EXPECT_EQ(C().GetMemberGuildName(kRole), "Seven");
    // The client id now points to a player the world does not have, so the lookup must cope with
    // null rather than keep the old name.
    m_World->m_ClientPlayerID = kRole + 1;
    EXPECT_EQ(C().GetMemberName(kRole + 1), "") << "no client player in the world";
}

// ---- the rest ----

TEST_F(CompeteDataTest, RulePagesNoticeQueueAndNoClearing) {
    // Pairs of competition type and the page passed to the rule window. Type 3 has no page, and
    // asking for it opens nothing.
    const std::pair<int32_t, int32_t> rules[] = {{1, 20}, {2, 21}};
    for (const auto& [type, page] : rules) {
        CompeteData::ShowCompeteRuleByCompeteType(type);
        ASSERT_TRUE(Shown(UI_WND::WT_RulePanel));
        EXPECT_EQ(m_UI->m_WndMgr->GetPanel(UI_WND::WT_RulePanel)->m_ShowParam1, page);
        m_UI->m_WndMgr->HidePanel(UI_WND::WT_RulePanel);
    }
    CompeteData::ShowCompeteRuleByCompeteType(3);
    EXPECT_FALSE(Shown(UI_WND::WT_RulePanel));

    // On an empty queue the look returns null and the removal does nothing, so callers need no
    // check of their own before popping.
    EXPECT_EQ(C().GetNextNofityMsg(), nullptr);
    C().PopFrontNotifyMsg();
    C().PushBackNotifyMsg(1, 5, 3);
    C().PushBackNotifyMsg(2, 2, 1);
    ASSERT_NE(C().GetNextNofityMsg(), nullptr);
    EXPECT_EQ(C().GetNextNofityMsg()->nRank, 3) << "oldest first, left in place";
    // Looking does not remove, so a message stays at the front until this call; the one for type 2
    // then moves up.
    C().PopFrontNotifyMsg();
    EXPECT_EQ(C().GetNextNofityMsg()->nType, 2);

    m_Client->Receive(TeamInfo(1, 5001));
    // Clearing the data manager leaves the competition store as it was: the team, the message
    // count and the queued notice survive.
    m_Data->ClearData();
    EXPECT_TRUE(C().IsJoinedInCompete(1));
    EXPECT_EQ(C().syncTeamInfoCount[1], 1);
    ASSERT_NE(C().GetNextNofityMsg(), nullptr);
}

}  // namespace
