// The game-club window: the sign-in cycle's rows from the game setting and the counters, the
// tabs once the newbie reward is claimed, one claim per click whatever came before, the
// platform's button over "watchBtn" while shown, and the newbie picture's count.
#include "ui/shop/UIGameCirclePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "services/SDK.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/guild/SocialTestSupport.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;

std::string At(const std::string& child) {
    return "WT_GameCirclePanel." + child;
}

class GameCircleTest : public zvtest::SocialWindowTest {
protected:
    // SDK::Ins() outlives a test, so a club button left by a test that ends with its window open,
    // as the sign-in one does, would still be shown when the next begins. It is hidden before the
    // base class tears down.
    void TearDown() override {
        SDK::Ins().HiddenGameClubButton();
        SocialWindowTest::TearDown();
    }
    RebateData::GameCircleData& Club() { return m_Harness.Data().m_Rebate.m_GameCircleData; }
    // The short advance lets the window's show work run before anything is read. The caller checks
    // the pointer before going through it.
    UIGameCirclePanel* Open() {
        m_Harness.Open(UI_WND::WT_GameCirclePanel);
        m_Harness.Advance(0.1f);
        return m_Harness.Window<UIGameCirclePanel>(UI_WND::WT_GameCirclePanel);
    }
    void Close() {
        m_Harness.Hide(UI_WND::WT_GameCirclePanel);
        m_Harness.Advance(0.5f);
    }
    void Sync() {
        m_Harness.Fire(EVENT_TYPE_N_OnUpdateGameCircleData);
        m_Harness.Advance(0.1f);
    }
    // Looks the id up with find, so asking adds no entry to the live map. A missing entry reads as
    // 0, the same as a count that fell back to 0.
    int TextureCount() {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UIGameCirclePanel::NEWBIE_BG_RED_ID);
        return it != counts.end() ? it->second : 0;
    }
};

// The setting's last value is the cycle's length. With 9 days claimed and a length of 7, one whole
// cycle is over, so 7 is added to the entries: 1, 2, 3, 5, 7 become 8, 9, 10, 12, 14. Days up to 9
// are on page 1 (claimed), day 10 is signed but not claimed (page 2), 12 and 14 are still ahead
// (page 0). A length of 0 or less gives no rows.
TEST_F(GameCircleTest, TheSignInRowsFollowTheCycleOfTheSetting) {
    Club() = {};
    Club().wSignGetPresentDays = 9;
    Club().wSignDays = 10;
    const struct {
        const char* what;
        std::vector<int32_t> setting;
        std::vector<std::string> days;
        std::vector<int> pages;
    } cases[] = {
        {"a cycle of 7 from day 7", {1, 2, 3, 5, 7}, {"8", "9", "10", "12", "14"}, {1, 1, 2, 0, 0}},
        {"an empty setting", {}, {}, {}},
        {"a cycle ending in 0", {1, 2, 0}, {}, {}},
        {"a cycle ending below 0", {1, -3}, {}, {}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting has to be written before the sync event, as the window is opened once and
        // redraws its rows from it on that event.
        SetValues(Key::cksGameCircleDailySign, c.setting);
        Sync();
        ASSERT_EQ(D().NumItems(At("n3.itemList")), static_cast<int>(c.days.size()));
        for (std::size_t i = 0; i < c.days.size(); ++i) {
            platform::ui::Object* row = D().Find(At("n3.itemList"), static_cast<int>(i));
            EXPECT_EQ(zvtest::RowText(row, "n1"), c.days[i]) << i;
            EXPECT_EQ(zvtest::RowPage(row, "c1"), c.pages[i]) << i;
        }
        EXPECT_EQ(D().Text(At("n3.Signdays")), "10");
    }
}

TEST_F(GameCircleTest, AClaimedNewbieRewardTakesItsTabAway) {
    Club() = {};
    UIGameCirclePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    // Copied by value, so later shows that move the buttons cannot move the expected places with
    // them.
    const std::array<float, 3> laidOut = panel->_tabBtnPosXRecord;
    EXPECT_TRUE(D().Visible(At("newbieBtn")));
    EXPECT_EQ(D().Page("WT_GameCirclePanel", "tab"), 0);
    Close();

    Club().byNewbieLikeGetPresentCount = 1;
    Open();
    EXPECT_FALSE(D().Visible(At("newbieBtn")));
    EXPECT_EQ(D().Page("WT_GameCirclePanel", "tab"), 1)
        << "a window left on the newbie page moves on";
    // The two tabs left close up: sign-in takes the newbie tab's place and quests the one sign-in
    // had.
    EXPECT_FLOAT_EQ(D().Pos(At("signBtn")).x, laidOut[0]);
    EXPECT_FLOAT_EQ(D().Pos(At("questBtn")).x, laidOut[1]);
    Close();

    Club().byNewbieLikeGetPresentCount = 0;
    Open();
    EXPECT_TRUE(D().Visible(At("newbieBtn")));
    // The places come from the recorded layout. Worked out from where the buttons last stood, they
    // would stay shifted one place to the left.
    EXPECT_FLOAT_EQ(D().Pos(At("signBtn")).x, laidOut[1]);
    EXPECT_FLOAT_EQ(D().Pos(At("questBtn")).x, laidOut[2]);
}

TEST_F(GameCircleTest, OneClickSendsOneClaimAfterSyncsAndShows) {
    SetValues(Key::cksGameCircleDailyPost, {2, 0});
    Club() = {};
    Club().byNewbieLikeGetPresentCount = 1;
    Club().byDailyPostCount = 2;
    // Shows and redraws are repeated on purpose: a click handler added again by one of them would
    // send more than one claim at the single click below.
    for (int round = 0; round < 3; ++round) {
        Open();
        Sync();
        Sync();
        Close();
    }
    Open();
    // Flushed before counting, so that nothing sent while opening is taken for the click's claim.
    ASSERT_TRUE(m_Harness.Flush());
    const std::size_t before = m_Harness.Sent(c2s_request_gamecircle_get_present).size();
    // The post task's claim, as a finger on its page would press it.
    ASSERT_TRUE(D().FireClick(At("n4.QuestList.post.getBtn"))) << D().LastFailure();
    m_Harness.Advance(0.1f);
    ASSERT_TRUE(m_Harness.Flush());
    EXPECT_EQ(m_Harness.Sent(c2s_request_gamecircle_get_present).size(), before + 1);
}

TEST_F(GameCircleTest, TheClubButtonStandsOverWatchBtnWhileShown) {
    Open();
    const SDK& sdk = SDK::Ins();
    EXPECT_TRUE(sdk.m_GameClubButtonShown);
    // In screen pixels: the layout's size times the root's scale to the screen.
    const double scale = sdk.GetScreenWidth() / D().Width("");
    // One scale, taken from the widths, serves both directions. The pixel of tolerance leaves room
    // for rounding.
    EXPECT_NEAR(sdk.m_GameClubButton.width, D().Width(At("watchBtn")) * scale, 1.0);
    EXPECT_NEAR(sdk.m_GameClubButton.height, D().Height(At("watchBtn")) * scale, 1.0);
    Close();
    EXPECT_FALSE(sdk.m_GameClubButtonShown);
}

TEST_F(GameCircleTest, TheNewbiePictureIsCountedOnlyWhileItsPageCanShow) {
    // The claimed round between two unclaimed ones shows that a show which took no picture gives
    // none back, and that the next one takes it again.
    for (int32_t claimed : {0, 1, 0}) {
        SCOPED_TRACE(claimed);
        Club() = {};
        Club().byNewbieLikeGetPresentCount = claimed;
        Open();
        EXPECT_EQ(TextureCount(), claimed == 0 ? 1 : 0);
        Close();
        EXPECT_EQ(TextureCount(), 0);
    }
}

}  // namespace
