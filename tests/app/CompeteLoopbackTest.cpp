// The team competitions of the whole client against the bundled game server: the team of each
// competition in use after the login data, logged as it arrives, the notice that opens once for
// the competitions not joined, the team and member answers to the client's requests, and the
// team the first competition's join brings.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/DataManager.h"
#include "tests/support/LoopbackTestSupport.h"
#include "tests/support/NetClientTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

class CompeteLoopbackTest : public zvtest::LoopbackTest {
protected:
    void ScriptGameServer(GameServerPeer& peer) override { zvtest::ApplyBundledGameServer(peer); }
    static CompeteData* Compete() {
        return DataManager::Inst != nullptr ? &DataManager::Inst->m_CompeteData : nullptr;
    }
    static UIBasePanel* Notice() {
        return UIManager::Inst != nullptr
                   ? UIManager::Inst->m_WndMgr->GetPanel(UI_WND::WT_ActivityNotifyWnd)
                   : nullptr;
    }
};

TEST_F(CompeteLoopbackTest, BothTeamsArriveTheNoticeOpensOnceAndTheJoinBringsTheTeam) {
    // Both teams come twice: for the lobby's request once the login data is in, and pushed.
    ASSERT_TRUE(RunUntil(
        [] {
            return Compete() != nullptr && Compete()->m_CompeteDataList.size() == 2 &&
                   Compete()->syncTeamInfoCount[2] == 2;
        },
        30s));
    EXPECT_EQ(zvtest::CountLines("competition team: type 1, not joined"), 2);
    EXPECT_EQ(zvtest::CountLines("competition team: type 2, not joined"), 2);
    EXPECT_FALSE(Compete()->IsJoinedInCompete(1));
    EXPECT_FALSE(Compete()->IsFirstShowTeamMemberList(1)) << "not joined at the first sync";
    ASSERT_NE(Notice(), nullptr);
    EXPECT_TRUE(Notice()->IsShow());
    EXPECT_EQ(Notice()->m_ShowParam1, CompeteData::COMPETE_TYPE_HERO_RACING);
    EXPECT_EQ(zvtest::CountLines("window shown: 102"), 1);

    // The client's own requests: the team again, which prompts nothing more, and the members.
    UIManager::Inst->m_WndMgr->HidePanel(UI_WND::WT_ActivityNotifyWnd);
    Compete()->RequestAllCompeteTeamInfo();
    ASSERT_TRUE(Compete()->DoRequestCompeteTeamMemberList(1));
    ASSERT_TRUE(RunUntil([] { return Compete()->GetMemberListCount(1) == 3; }));
    ASSERT_TRUE(RunUntil([] { return Compete()->syncTeamInfoCount[2] == 3; }));
    EXPECT_EQ(Compete()->GetSelfRankByCompeteType(1), 1);
    EXPECT_EQ(Compete()->GetCompeteTeamValue(1), 700) << "the player's own contribution";
    EXPECT_EQ(Compete()->GetMemberDataByIndex(1, 1).uMemberID, 1001u);
    EXPECT_EQ(Compete()->GetMemberName(Compete()->GetMemberDataByIndex(1, 2).uMemberID), "疾风");
    EXPECT_EQ(Compete()->GetMemberGuildName(Compete()->GetMemberDataByIndex(1, 2).uMemberID),
              "星辰公会");
    // The hide plays its animation first; the team answer must not open the notice again.
    EXPECT_TRUE(RunUntil([] { return Notice() == nullptr || !Notice()->IsShow(); }));
    EXPECT_EQ(zvtest::CountLines("window shown: 102"), 1);
    EXPECT_EQ(m_GameServer.Requests(c2s_request_role_compete_team_info).size(), 4u);
    EXPECT_EQ(m_GameServer.Requests(c2s_request_role_compete_team_member_list).size(), 1u);

    // Joining the first competition: its team, then its members, and no notice for it.
    ASSERT_TRUE(Compete()->DoJoinCompete(1));
    ASSERT_TRUE(RunUntil([] { return Compete()->IsJoinedInCompete(1); }));
    EXPECT_TRUE(RunUntil([] {
        return zvtest::CountLines(
                   "competition team: type 1, team 5001, value 1200, rank 3 (last 4)") == 1;
    }));
    EXPECT_EQ(m_GameServer.Requests(c2s_request_join_compete).size(), 1u);
    EXPECT_EQ(zvtest::CountLines("window shown: 102"), 1);
}

}  // namespace
