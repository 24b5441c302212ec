// The guild passport tab on its component in a host of the guild home, over the bundled track of
// three normal rewards (100, 300, 600) and three cup-locked chests: the track's geometry and the
// marker, the unlock by cups, the chests' pictures, their claim or preview, the background's
// count, and the detail window's three sources of today's experience.
#include "ui/guild/UITongAwardsTemp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "net/NetProtocol.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIResManager.h"
#include "ui/guild/UITongPassportDetail.h"
#include "world/Player.h"

using namespace game;

namespace {

// The name of the component under WT_TongMain that the tab is built on. The paths into the tab
// start from it.
constexpr const char* kTab = "guildBox";
using AwardsHost = zvtest::TongTabHost<UITongAwardsTemp>;

// Fixture that builds the tab on its component in a host window. Open writes the progress and the
// cups first and then creates the host, so the tab's first draw already has them. Clicks and
// readings go through paths from At and Row, and the host is returned so that a test can end the
// tab itself.
class TongAwardsTabTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        m_Harness.GetWorld().GetClientPlayer()->m_TongID = 7;
    }
    AwardsHost* Open(int32_t progress, int32_t cups) {
        Tong().m_PassportExp = progress;
        SetCup(cups);
        return Host<UITongAwardsTemp>("TongAwardsTemp", kTab);
    }
    static std::string At(const std::string& path) { return TabPath(kTab, path); }
    // The path of a child in one reward row. itemL is the normal reward of that row and itemR the
    // chest beside it.
    std::string Row(int index, const char* child) {
        return RowPath(At("awardsTemp.list"), index) + "." + child;
    }
    // The number of loads held on the background. A texture without an entry counts as 0, so the
    // tests can compare before and after either way.
    int32_t TextureRefs() const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UITongAwardsTemp::kBgTexture);
        return it != counts.end() ? it->second : 0;
    }
};

TEST_F(TongAwardsTabTest, TheBarAndMarkerStandAtTheProgressOnATrackOfRowHeights) {
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The expected bar is progress times height over the last reward's 600, less half a row, and
    // at least 35. For 600 that is 660 - 110 = 550, for 300 it is 330 - 110 = 220, and for 50 it
    // would be 55 - 110, so it stays at 35. The marker stands 35 above the bar's end, which puts
    // it at 0 for the smallest value.
    const struct {
        int32_t progress;
        float bar, marker;
    } cases[] = {{600, 550, 515}, {300, 220, 185}, {0, 35, 0}, {50, 35, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        Open(c.progress, 0);
        auto* bar = dynamic_cast<platform::ui::ProgressBar*>(d.Find(At("awardsTemp.progressBar")));
        ASSERT_NE(bar, nullptr);
        // Three rows of 220 each. The bar's maximum has to equal this height, or its end would not
        // line up with the rows.
        EXPECT_EQ(d.Height(At("awardsTemp.list")), 660.0f);
        EXPECT_EQ(d.NumItems(At("awardsTemp.list")), 3);
        EXPECT_EQ(bar->max(), 660.0f);
        EXPECT_EQ(bar->value(), c.bar);
        EXPECT_EQ(d.Pos(At("awardsTemp.myCtbbg")).y, c.marker);
        EXPECT_EQ(d.Text(At("awardsTemp.contributeValue")), std::to_string(c.progress));
    }
    // The product here is 4.4 million billion, far past 32 bits. Divided by the 2,000,000,000 it
    // gives back the height of 2,200,000, and taking off half a row leaves 2,199,890.
    EXPECT_EQ(UITongAwardsTemp::BarValue(2'000'000'000, 2'200'000, 2'000'000'000), 2'199'890)
        << "the progress times the height is taken in 64 bits";
}

TEST_F(TongAwardsTabTest, OneReachedCupLevelUnlocksTheWholeChestColumn) {
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The two values sit on either side of the limit, so 300 itself counts as reached. Progress is
    // 0 in both, which shows that the lock depends on the cups and not on the track.
    for (const auto& [cups, unlocked] : {std::pair{299, false}, std::pair{300, true}}) {
        SCOPED_TRACE(cups);
        Open(0, cups);
        EXPECT_EQ(d.Page(std::string("WT_TongMain.") + kTab, "lock"), unlocked ? 1 : 0);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(d.Visible(Row(row, "itemR.lockicon")), !unlocked) << row;
            EXPECT_FALSE(d.Visible(Row(row, "itemL.lockicon"))) << row;
        }
    }
}

TEST_F(TongAwardsTabTest, ChestsArePicturedByIdAndClaimedOrPreviewed) {
    Open(300, 300);
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The chests in table order: 176 (even), 173 (odd), 174 (the grand one).
    const struct {
        int row;
        const char* icon;
        const char* name;
        int state;
    } cases[] = {{0, "icon_item_baoxiang3", "BoxName3", 1},
                 {1, "icon_item_baoxiang2", "BoxName2", 1},
                 {2, "icon_item_baoxiang4", "BoxName4", 0}};
    // With a progress of 300, the chests at 100 and at exactly 300 are in state 1, while the one
    // at 600 is still in state 0. The clicks below use one of each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(d.Url(Row(c.row, "itemR.item")), std::string("ui://avatar/") + c.icon);
        EXPECT_EQ(d.Text(Row(c.row, "itemR.itemname")), UICommonFun::GetUIStr(c.name));
        EXPECT_EQ(d.Page(Row(c.row, "itemR"), "state"), c.state);
    }
    EXPECT_EQ(d.Text(Row(2, "valueMark")), "600");
    EXPECT_TRUE(d.Visible(At("notice1")));

    // This chest needs 600 and the progress is 300, so the click must open the preview and send no
    // claim. The preview is hidden again before the next click.
    Click(Row(2, "itemR"));
    auto* box = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));
    EXPECT_EQ(box->m_ShowParam1, 3);
    EXPECT_EQ(box->m_ShowParam2, 104);
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_rebate_present).empty());
    m_Harness.Hide(UI_WND::WT_AwardsBoxPanel);
    m_Harness.Advance(0.5f);

    // This chest's 300 is just reached, so the same kind of click now sends a claim.
    Click(Row(1, "itemR"));
    const auto claims = m_Harness.SentBodies(c2s_request_rebate_present);
    ASSERT_EQ(claims.size(), 1u);
    // The id is read from the first two bytes of the body, low byte first. The shift binds tighter
    // than the bitwise or, so no brackets are needed.
    EXPECT_EQ(claims[0][0] | claims[0][1] << 8, 173);
}

TEST_F(TongAwardsTabTest, AClaimAsksTheGuildInfoAgainATenthOfASecondLater) {
    Open(0, 0);
    // Counted after the tab is open, so that a request made while opening is not taken for the
    // delayed one.
    const std::size_t before = m_Harness.SentBodies(c2s_apply_tong_info_request).size();
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 1091);
    // A single frame is shorter than the delay, so nothing may have gone out yet. The advance of
    // 0.2 seconds below then runs past the tenth of a second.
    m_Harness.Frames(1);
    EXPECT_EQ(m_Harness.SentBodies(c2s_apply_tong_info_request).size(), before);
    m_Harness.Advance(0.2f);
    EXPECT_EQ(m_Harness.SentBodies(c2s_apply_tong_info_request).size(), before + 1);
}

TEST_F(TongAwardsTabTest, TheBackgroundIsHeldFromInitToUnInitOnce) {
    // The texture's count is compared with this starting value and not with a fixed number, so a
    // load held elsewhere would not disturb the test.
    const int32_t before = TextureRefs();
    AwardsHost* host = Open(0, 0);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(TextureRefs(), before + 1);
    // Refreshes and hides keep it; only the tab's end gives it back, once.
    m_Harness.Fire(EVENT_TYPE_N_TongOnApplyTongInfoRespond);
    m_Harness.Hide(UI_WND::WT_TongMain);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(TextureRefs(), before + 1);
    // The tab is ended by hand here, and a second time below, to show that the second call does
    // not take away a load the tab no longer holds.
    host->m_Tab.UnInit();
    EXPECT_EQ(TextureRefs(), before);
    host->m_Tab.UnInit();
    EXPECT_EQ(TextureRefs(), before) << "given back once only";
}

TEST_F(TongAwardsTabTest, TheDetailSplitsTodaysExperienceIntoItsThreeSources) {
    auto& settings = Tables().m_ConfigSettings;
    const auto key = static_cast<int32_t>(CONST_CONFIG_KEY::cksTongPassportDayLimitExp);
    // The key is added when the bundled table lacks it, so that the Find below cannot return null
    // when its value is set.
    if (settings.Find(key) == nullptr) {
        settings.Insert(key, ConfigSetting{key, 0, {}});
    }
    settings.Find(key)->value = 120;
    // These counts must be in place before the tab opens, because its button text is read right
    // after. They give 30 of 120, 40 of 40 for one ad donation and 40 of 60 for two gold
    // donations. Together that makes the 110/220 on the button.
    Rebate().m_DayLimitCounts[dlcTongPassportExpCount] = 30;
    Rebate().m_RebateCounts[RebateData::TONG_DONATE_AD_REBATE_ID] = 1;
    Rebate().m_RebateCounts[RebateData::TONG_DONATE_GOLD_REBATE_ID] = 2;
    Open(0, 0);
    auto* add = dynamic_cast<platform::ui::Label*>(m_Harness.Driver().Find(At("addBtn")));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->title(), "110/220");

    Click(At("addBtn"));
    ASSERT_TRUE(Shown(UI_WND::WT_TongPassportDetail));
    platform::ui::TestDriver& d = m_Harness.Driver();
    const std::string list = "WT_TongPassportDetail.list";
    ASSERT_EQ(d.NumItems(list), 3);
    // One row per source, in the order of the list. The values are whole numbers that a float
    // holds exactly, so they can be compared for equality.
    const struct { float max, value; } rows[] = {{120, 30}, {40, 40}, {60, 40}};
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        auto* bar = dynamic_cast<platform::ui::ProgressBar*>(d.Find(RowPath(list, i) + ".bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->max(), rows[i].max) << i;
        EXPECT_EQ(bar->value(), rows[i].value) << i;
        // The text keys count from 1 while the rows count from 0.
        EXPECT_EQ(d.Text(RowPath(list, i) + ".desc"),
                  UICommonFun::GetUIStr("TongPassportAvenue" + std::to_string(i + 1)));
        sum += bar->value();
    }
    EXPECT_EQ(sum, 110.0f) << "the bars add up to today's experience";
    // The window's shown line tells the same sources.
    const UIBasePanel* detail = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_TongPassportDetail);
    ASSERT_NE(detail, nullptr);
    // Builds one expected entry from the source's name and its share. The share is written as
    // value over maximum, so "30/120" is the bar with value 30 and maximum 120.
    const auto source = [](int i, const char* share) {
        return UICommonFun::GetUIStr("TongPassportAvenue" + std::to_string(i)) + " " + share;
    };
    EXPECT_EQ(detail->GetReportTexts(),
              (std::vector<std::string>{"today 110/220", source(1, "30/120"), source(2, "40/40"),
                                        source(3, "40/60")}));
}

}  // namespace
