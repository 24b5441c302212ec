// The guild battle tab on its component in a host of the guild home: the phases' pages and
// count-down, the defeated player's buttons and revive cost, the score boxes, the members ranked
// by guild-battle cups, and the state asked at most once a second once a phase has ended.
#include "ui/guild/UITongBattleTemp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kTab = "guildBattle";
using BattleHost = zvtest::TongTabHost<UITongBattleTemp>;

class TongBattleTabTest : public zvtest::GuildTest {
protected:
    BattleHost* Open() {
        BattleHost* host = Host<UITongBattleTemp>("TongBattleTemp", kTab);
        // The roster and state the refresh asked for, and the pushes that follow the roster.
        m_Harness.Advance(0.7f);
        return host;
    }
    static std::string At(const std::string& path) { return TabPath(kTab, path); }
    void Redraw(int32_t evt = EVENT_TYPE_N_OnSyncTongBattleState) {
        m_Harness.Fire(evt);
        m_Harness.Advance(0.1f);
    }
    int Page(const char* controller) {
        return m_Harness.Driver().Page(std::string("WT_TongMain.") + kTab, controller);
    }
};

TEST_F(TongBattleTabTest, EachPhaseHasItsPagesAndOnlyPhasesOneToThreeCountDown) {
    BattleHost* host = Open();
    ASSERT_NE(host, nullptr);
    const struct {
        int32_t phase;
        bool lost;
        int description, button;
        bool counts;
    } cases[] = {{0, false, 0, 0, false}, {1, false, 1, 1, true}, {1, true, 1, 2, true},
                 {2, false, 2, 3, true},  {3, false, 3, 3, true}, {4, false, 0, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.phase) + (c.lost ? " lost" : ""));
        SetPhase(c.phase, 600);
        Activity().m_TBIsLose = c.lost;
        Redraw();
        EXPECT_EQ(Page("description"), c.description);
        EXPECT_EQ(Page("button"), c.button);
        EXPECT_EQ(host->m_Tab._nextShowTime, c.counts ? Tong().m_NextProcessTongBattleTime : 0);
        if (c.counts) {
            // Ten minutes left, or a second less when the server's second turned meanwhile.
            const std::string timer = m_Harness.Driver().Text(At("Timer"));
            EXPECT_TRUE(timer == "00:10:00" || timer == "00:09:59") << timer;
        }
    }
    // A phase the tab does not know leaves everything as it was.
    SetPhase(9, 100);
    Redraw();
    EXPECT_EQ(Page("button"), 3);
    EXPECT_EQ(host->m_Tab._nextShowTime, 0);
}

TEST_F(TongBattleTabTest, TheMatchButtonRefusesClosedSignsUpAndLeadsToTheAuctionLater) {
    Open();
    const std::size_t signUps = Operations(2);
    SetPhase(0, 0);
    Redraw();
    Click(At("MatchingBtn"));
    ASSERT_FALSE(m_Harness.Notices().empty());
    EXPECT_EQ(m_Harness.Notices().back(), UICommonFun::FormatStr2(LAN_TYPE::Error, "89"));

    SetPhase(1, 600);
    Activity().m_TBIsLose = true;
    Redraw();
    Click(At("MatchingBtn"));
    EXPECT_EQ(Operations(2), signUps) << "a defeated player must revive first";
    EXPECT_FALSE(Shown(UI_WND::WT_TongBattleSearchPanel));

    Activity().m_TBIsLose = false;
    Click(At("MatchingBtn"));
    EXPECT_EQ(Operations(2), signUps + 1);
    EXPECT_TRUE(Shown(UI_WND::WT_TongBattleSearchPanel));
    m_Harness.Hide(UI_WND::WT_TongBattleSearchPanel);

    SetPhase(3, 600);
    Redraw();
    Click(At("MatchingBtn"));
    EXPECT_TRUE(Shown(UI_WND::WT_AuctionPanel));
}

TEST_F(TongBattleTabTest, TheReviveAsksWithItsCostAndNeedsADefeat) {
    Open();
    SetPhase(1, 600);
    const struct {
        int32_t revives;
        int32_t cost;
    } cases[] = {{0, 200}, {3, 800}, {9, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revives);
        Activity().m_TBIsLose = true;
        Activity().m_TBReviveCount = c.revives;
        Redraw(EVENT_TYPE_N_OnSyncTongBattleInfo);
        EXPECT_EQ(m_Harness.Driver().Text(At("RebirthSpending")), std::to_string(c.cost));
        Click(At("RebirthBtn"));
        const auto box = m_Harness.MessageBox();
        EXPECT_TRUE(box.shown);
        EXPECT_EQ(box.text, UICommonFun::FormatStr(UICommonFun::GetUIStr("TB_Revive"), c.cost));
        UICommonFun::HideMsgBox();
        m_Harness.Advance(0.5f);
    }
    // Confirmed with the gold for it, the revive goes out.
    m_Harness.SetGold(5000);
    const std::size_t revives = Operations(3);
    Click(At("RebirthBtn"));
    ASSERT_TRUE(m_Harness.MessageBox().shown);
    Click("WT_MessageBox.n9");
    EXPECT_EQ(Operations(3), revives + 1);

    Activity().m_TBIsLose = false;
    Click(At("RebirthBtn"));
    EXPECT_FALSE(m_Harness.MessageBox().shown) << "nothing to revive from";
}

TEST_F(TongBattleTabTest, ScoreBoxesShowTheirThresholdsStatesAndClaimOncePerTap) {
    Open();
    // The bundled boxes need 100, 200, 400 and 800 cups; the first is claimed already.
    Rebate().m_RebateCounts[1901] = 1;
    Activity().m_SelfTBCup = 250;
    Redraw(EVENT_TYPE_N_OnSyncTongBattleInfo);
    Redraw(EVENT_TYPE_N_OnSyncRebateInfo);
    Redraw(EVENT_TYPE_N_OnSyncTongBattleInfo);
    platform::ui::TestDriver& d = m_Harness.Driver();
    const int states[] = {2, 1, 0, 0};
    const char* thresholds[] = {"100", "200", "400", "800"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(d.Page(At("Item" + n), "state"), states[i]) << n;
        EXPECT_EQ(d.Text(At("Score" + n)), thresholds[i]) << n;
    }
    EXPECT_EQ(Page("score"), 2);
    EXPECT_EQ(d.Text(At("ScoreValue")), "250");

    Click(At("Item2.item"));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_rebate_present).size(), 1u);
}

TEST_F(TongBattleTabTest, MembersRankByBattleCupsAndAHeadOpensTheMemberItDrew) {
    Open();
    // Distinct guild-battle cups, the highest id with the most.
    uint32_t top = 0;
    for (const auto& member : Tong().m_Rosters) {
        member->tbCup = member->id % 1000;
        top = std::max(top, member->id);
    }
    m_Harness.Data().m_Cache.UpdateRoleCache(top, 0, 5, 150, 2, 1, true, 50.0, 0, "Top", 7);
    Redraw(EVENT_TYPE_N_OnSyncTongMemberInfo);
    platform::ui::TestDriver& d = m_Harness.Driver();
    const std::string list = At("RankList");
    ASSERT_EQ(d.NumItems(list), static_cast<int>(Tong().m_Rosters.size()));
    const int pages[] = {0, 1, 2, 3, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.Page(RowPath(list, i), "rank"), pages[i]) << i;
        EXPECT_EQ(d.Text(RowPath(list, i) + ".scordVlaue"), std::to_string(top % 1000 - i)) << i;
    }
    EXPECT_EQ(d.Text(RowPath(list, 4) + ".rankValue"), "5");
    EXPECT_EQ(d.Text(RowPath(list, 0) + ".playerName"), "Top");

    // The member tab sorts the shared roster its own way meanwhile; the head still opens the
    // member its row drew.
    std::reverse(Tong().m_Rosters.begin(), Tong().m_Rosters.end());
    Click(RowPath(list, 0) + ".head");
    auto* profile = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_FetchPlayer);
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(Shown(UI_WND::WT_FetchPlayer));
    EXPECT_EQ(profile->m_ShowParam1, 2);
    EXPECT_EQ(profile->m_ShowParam2, static_cast<int32_t>(top));
}

TEST_F(TongBattleTabTest, AfterThePhaseEndTheStateIsAskedAtMostOnceASecond) {
    Open();
    m_Harness.Server().SetRule({c2s_request_tong_battle_operate, {1}, {{}}});
    const std::size_t before = Operations(1);
    SetPhase(2, -1);
    Redraw();
    m_Harness.Advance(9.9f);
    const std::size_t asked = Operations(1) - before;
    EXPECT_LE(asked, 10u);
    EXPECT_GE(asked, 5u) << "the tab keeps asking while no answer comes";
}

}  // namespace
