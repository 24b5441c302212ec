// The guild-battle ranking over the bundled guild and its server: the auction preview's counts
// and chances from the bundled bands, the ranking asked at most once in two minutes, and a
// leader's name that only the next guild-name answer brings onto the row.
#include "ui/cards/UITongBattleRankPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/List.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kWnd = "WT_TongBattleRankPanel";
// The operation number by which the ranking's requests are counted among the guild operations
// sent.
constexpr uint8_t kOpRank = 4;

class TongBattleRankTest : public zvtest::GuildTest {
protected:
    UITongBattleRankPanel* Open() {
        m_Harness.Open(UI_WND::WT_TongBattleRankPanel);
        m_Harness.Advance(0.3f);
        return m_Harness.Window<UITongBattleRankPanel>(UI_WND::WT_TongBattleRankPanel);
    }
    static std::string At(const char* child) { return std::string(kWnd) + "." + child; }
    // Built from the game's own text, as the window's counts are, so the expectation does not
    // depend on the wording.
    static std::string Count(int32_t n) {
        return UICommonFun::FormatStr(UICommonFun::GetUIStr("ItemCount"), n);
    }
    // Gives null when the band has no item list or the index is past its end, so a test can assert
    // on the result instead of reading out of range.
    platform::ui::Object* Item(int band, int item) {
        auto* row = m_Harness.Driver().Find(At("PreviewList"), band);
        auto* items = zvtest::RowChild<platform::ui::List>(row, "itemList");
        return items != nullptr && item < items->numChildren() ? items->GetChildAt(item) : nullptr;
    }
};

TEST_F(TongBattleRankTest, ThePreviewShowsSureCountsAndOneItemWithItsChance) {
    Open();
    Tap(At("bg.tab2"));
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Page(kWnd, "tab"), 1);
    ASSERT_EQ(d.NumItems(At("PreviewList")), 2);
    // The bundled bands: 1-3 with amounts 5000 and 25000, 4-10 with 10000 and 20000.
    const struct {
        // An amount of 10000 stands for one sure item. So 10000 and 20000 show 1 and 2 without a
        // chance, 5000 shows one item at 50%, and 25000 shows 3, its half rounded up, again
        // without a chance.
        int band, item;
        int32_t count;
        int ratePage;
        std::string rate;
    } cases[] = {{0, 0, 1, 1, "50%"}, {0, 1, 3, 0, ""}, {1, 0, 1, 0, ""}, {1, 1, 2, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.band) + "/" + std::to_string(c.item));
        platform::ui::Object* item = Item(c.band, c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(zvtest::RowText(item, "count"), Count(c.count));
        EXPECT_EQ(zvtest::RowPage(item, "rate"), c.ratePage);
        // The chance's text is compared only on the page that shows it. The other cases leave it
        // empty.
        if (c.ratePage == 1) {
            EXPECT_EQ(zvtest::RowText(item, "rate"), c.rate);
        }
    }
    EXPECT_EQ(zvtest::RowText(d.Find(At("PreviewList"), 0), "rankValue"), "1-3");
    EXPECT_EQ(zvtest::RowPage(d.Find(At("PreviewList"), 0), "rank"), 0);
    EXPECT_EQ(zvtest::RowPage(d.Find(At("PreviewList"), 1), "rank"), 1);
}

TEST_F(TongBattleRankTest, AReopenWithinTwoMinutesRedrawsTheHeldRankingWithoutAsking) {
    Open();
    // The ranking comes from the server after the window is open, so the test waits for both
    // guilds and then gives the rows time to be drawn.
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_TongBattleRankList.size() == 2; }));
    m_Harness.Advance(0.2f);
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(At("rankvalue")), "2");
    EXPECT_EQ(d.Text(At("totalValue")), "1500");
    EXPECT_EQ(d.NumItems(At("GuildRankList")), 2);
    EXPECT_EQ(zvtest::RowPage(d.Find(At("GuildRankList"), 1), "rank"), 1);
    EXPECT_EQ(zvtest::RowText(d.Find(At("GuildRankList"), 0), "totalValue"), "10000");

    m_Harness.Hide(UI_WND::WT_TongBattleRankPanel);
    // About 100 seconds after the request the two minutes are still running, so the reopened
    // window has to draw its two rows from the store.
    m_Harness.Advance(100.0f);
    Open();
    EXPECT_EQ(Operations(kOpRank), 1u);
    EXPECT_EQ(d.NumItems(At("GuildRankList")), 2);

    m_Harness.Hide(UI_WND::WT_TongBattleRankPanel);
    // Together with the 100 seconds before, this passes 120 since the first request. It also shows
    // that the reopening in between did not start the wait again, as only some 21 seconds have
    // gone by since then.
    m_Harness.Advance(21.0f);
    Open();
    EXPECT_EQ(Operations(kOpRank), 2u) << "asked again once two minutes have passed";
}

TEST_F(TongBattleRankTest, ALeaderNamedLaterShowsWithTheNextGuildNameAnswerOnly) {
    CacheData& cache = m_Harness.Data().m_Cache;
    // The guild names are held already, so only the leaders' names are asked.
    cache.UpdateTongCache(7, 3, "Seven");
    cache.UpdateTongCache(8, 2, "Eight");
    Open();
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Tong().m_TongBattleRankList.size() == 2; }));
    m_Harness.Advance(0.2f);
    platform::ui::TestDriver& d = m_Harness.Driver();
    // Finds the row afresh at each call, so it reads what is shown at that moment.
    const auto leader = [&] {
        return zvtest::RowText(d.Find(At("GuildRankList"), 0), "leadername");
    };
    const auto named = [](const std::string& name) {
        return UICommonFun::FormatStr(UICommonFun::GetUIStr("mastername"), name);
    };
    EXPECT_EQ(zvtest::RowText(d.Find(At("GuildRankList"), 0), "guildname"), "Seven");
    // While the leader's name is not held, the row shows the usual text with an empty name in it.
    EXPECT_EQ(leader(), named(""));
    // The leader's record comes as a player-name answer writes it: that answer alone leaves the
    // row as it was.
    cache.UpdateRoleCache(1001, 0, 5, 150, 2, 1, true, 55.0, 0, "Rival", 7);
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    m_Harness.Advance(0.1f);
    // The cache already holds Rival here, so the unchanged row shows that the player-name event
    // does not redraw it.
    EXPECT_EQ(leader(), named(""));

    // No guild name has changed. The event matters because it redraws the rows, and the leader's
    // name is then read from the cache.
    m_Harness.Fire(EVENT_TYPE_N_RespondGetTongName);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(leader(), named("Rival"));
}

}  // namespace
