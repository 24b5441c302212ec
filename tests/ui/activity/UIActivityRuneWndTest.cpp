// The rune daily challenge on the bundled account: the swap cost through the day's cost list,
// the battles left and the fight button, the own line and the top three with a name not cached
// yet, and the background texture's count over shows.
#include "ui/activity/UIActivityRuneWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Label.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;
constexpr const char* kWnd = "WT_ActivityRuneWnd";

class ActivityRuneTest : public zvtest::ActivityWindowTest {
protected:
    ActivityData& Rune() { return m_Harness.Data().m_Activity; }
    UIActivityRuneWnd* Open() {
        m_Harness.Open(UI_WND::WT_ActivityRuneWnd);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIActivityRuneWnd>(UI_WND::WT_ActivityRuneWnd);
    }
    void Close() {
        m_Harness.Hide(UI_WND::WT_ActivityRuneWnd);
        m_Harness.Advance(0.5f);
    }
    static std::string At(const char* child) { return std::string(kWnd) + "." + child; }
    // Page 1 of the rune board as the store keeps it, stamped so the server's page stays away.
    RankData::RankInfo& Board(std::vector<RankData::RankRoleData> rows) {
        RankData::RankInfo& info = m_Harness.Data().m_Rank.GetRankInfo(RankData::rgRune);
        info.requestPageTimes[1] = ZvTime::GetNowUnixTime() + 300;
        info.totalCount = static_cast<int32_t>(rows.size());
        info.pageDatas[1] = std::move(rows);
        return info;
    }
    std::string RefreshTitle() {
        auto* button =
            dynamic_cast<platform::ui::Label*>(m_Harness.Driver().Find(At("refreshBtn")));
        return button != nullptr ? button->title() : "<none>";
    }
};

TEST_F(ActivityRuneTest, TheSwapCostFollowsTheDaysCostListAndItsLastValue) {
    SetValues(Key::cksRuneRefreshCostGold, {0, 10, 20, 40});
    m_Harness.SetGold(1000);
    const struct {
        int32_t swaps;
        int cost;
        std::string gold, title;
    } cases[] = {{0, 0, "免费", "更换卡组"},
                 {1, 1, "10", "更换卡组(3/3)"},
                 {3, 1, "40", "更换卡组(1/3)"},
                 {4, 1, "40", "更换卡组(0/3)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swaps);
        Rune().m_RuneDayRefreshCount = c.swaps;
        Open();
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "cost"), c.cost);
        EXPECT_EQ(m_Harness.Driver().Text(At("GoldValue")), c.gold);
        EXPECT_EQ(RefreshTitle(), c.title);
        Close();
    }
    Open();
    Tap(At("refreshBtn"));
    EXPECT_EQ(m_Harness.Notices().back(), "今日更换次数已用完");
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_change_rune_group).empty());
}

TEST_F(ActivityRuneTest, WithEveryBattleUsedTheFightIsRefusedAndNothingHides) {
    const int32_t limit = ConfigManager::Inst->GetConfig(Key::cksRuneDayBattleCount);
    Rune().m_RuneDayBattleCount = limit;
    // The hub asks for the competitions' teams, and the answer would put the notice of the one
    // not joined over the fight button.
    m_Harness.HoldBackCompetitionNotices();
    m_Harness.Open(UI_WND::WT_ActivityMain);
    UIActivityRuneWnd* window = Open();
    EXPECT_EQ(m_Harness.Driver().Page(kWnd, "state"), 1);
    EXPECT_EQ(m_Harness.Driver().Text(At("count")), "今日剩余挑战:0/" + std::to_string(limit));

    Tap(At("fightBtn"));

    EXPECT_EQ(m_Harness.Notices().back(), "今日挑战次数已用完");
    EXPECT_TRUE(window->IsShow());
    EXPECT_TRUE(Shown(UI_WND::WT_ActivityMain));
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_match_battle).empty());

    // With a battle left the rune queue is joined and the stack of queue windows closes.
    Rune().m_RuneDayBattleCount = limit - 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncActivityRuneData);
    EXPECT_EQ(m_Harness.Driver().Text(At("count")), "今日剩余挑战:1/" + std::to_string(limit));
    Tap(At("fightBtn"));
    m_Harness.Advance(0.5f);
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_match_battle),
              (std::vector<std::vector<uint8_t>>{{3, 1}}));
    EXPECT_FALSE(window->IsShow());
    EXPECT_FALSE(Shown(UI_WND::WT_ActivityMain));
}

TEST_F(ActivityRuneTest, TheOwnLineAndTheTopThreeWaitForTheirNames) {
    RankData::RankInfo& info =
        Board({{4242, 15, UIActivityRuneWnd::kTimeBase - 95}, {4243, 12, 0}});
    info.selfRank = 0;
    info.selfParam = UIActivityRuneWnd::kTimeBase - 60;
    Open();
    platform::ui::TestDriver& d = m_Harness.Driver();

    EXPECT_EQ(d.Text(At("rankvalue")), "未上榜");
    EXPECT_EQ(d.Text(At("MyTime")), "");
    EXPECT_EQ(d.Text(At("MyScore")), std::to_string(Rune().m_DayRuneFinishRound));
    EXPECT_EQ(d.Page(kWnd, "rank"), 2);
    EXPECT_EQ(d.Text(At("name1")), "虚位以待") << "not cached yet";
    EXPECT_EQ(d.Text(At("score1")), "15");
    EXPECT_EQ(d.Text(At("time1")), "1分35秒");
    EXPECT_EQ(d.Text(At("time2")), "");
    EXPECT_EQ(d.Text(At("name3")), "虚位以待");
    EXPECT_EQ(d.Text(At("score3")), "0");
    EXPECT_EQ(d.Url(At("head1.icon")), "ui://avatar/i_txty");

    m_Harness.Data().m_Cache.UpdateRoleCache(4242, 0, 1, 300, 0, 0, true, 50, 0, "Runner", 0);
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    EXPECT_EQ(d.Text(At("name1")), "Runner");
    EXPECT_EQ(d.Text(At("name2")), "虚位以待");
}

TEST_F(ActivityRuneTest, TheBackgroundIsCountedOncePerShow) {
    const auto count = [&] {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UIActivityRuneWnd::kBgTexture);
        return it != counts.end() ? it->second : 0;
    };
    for (int round = 0; round < 3; ++round) {
        Open();
        EXPECT_EQ(count(), 1);
        Close();
        EXPECT_EQ(count(), 0);
    }
}

}  // namespace
