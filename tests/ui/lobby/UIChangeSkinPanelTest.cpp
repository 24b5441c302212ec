// The tower window on the bundled machines (1 and 3 enabled, 2 not; levels reached at 10, 30, 60
// and 100 copies): the list order, the rows, the preview of a tapped machine, the equip request
// and the restart of the lobby fight when it closes, and the background picture's release.
#include "ui/lobby/UIChangeSkinPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/lobby/UIBattleManager.h"

using namespace game;

namespace {

// Copies per machine id; a machine with 0 copies still has a record.
using Machines = std::map<int32_t, int32_t>;

// Tests set the machine records directly, open the window and compare its fields with the requests
// sent. The helpers let them speak of machine ids, while the list itself works with rows.
class ChangeSkinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }

    CardData& Cards() { return m_Harness.Data().m_Card; }
    // Replaces all machine records and the machine in use. The map hands them over by ascending
    // id, however a case writes them. With seen false, the records are stored as new, which is
    // what shows the dot.
    void Own(const Machines& machines, int32_t inUse = 1, bool seen = true) {
        Cards().m_MachineInfos.clear();
        for (const auto& [id, count] : machines) {
            Cards().UpdateMachineInfo(id, count, seen ? 1 : 0);
        }
        Cards().m_UseMachineID = inUse;
    }
    // The parameter is the id of the machine to select; 0 asks for none in particular.
    UIChangeSkinPanel* Open(int32_t p1 = 0) {
        m_Harness.Open(UI_WND::WT_ChangeSkinPanel, p1);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIChangeSkinPanel>(UI_WND::WT_ChangeSkinPanel);
    }
    void Close() {
        m_Harness.Hide(UI_WND::WT_ChangeSkinPanel);
        m_Harness.Advance(0.5f);
    }
    void Tap(int32_t machineID) {
        auto* window = m_Harness.Window<UIChangeSkinPanel>(UI_WND::WT_ChangeSkinPanel);
        // Turns the machine id into its row through the window's own order: with 1, 2, 3 listed,
        // machine 2 is row 1. An id that is not listed stops the helper before it taps.
        const auto it = std::find(window->_showIds.begin(), window->_showIds.end(), machineID);
        ASSERT_NE(it, window->_showIds.end()) << "machine " << machineID << " not listed";
        ASSERT_TRUE(m_Harness.Driver().TapItem("WT_ChangeSkinPanel.list",
                                               static_cast<int>(it - window->_showIds.begin())))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // Joins the bodies of all equip requests sent so far. A request carries the machine id as one
    // byte, so a result of just 3 means one request for machine 3.
    std::vector<uint8_t> EquipRequests() {
        std::vector<uint8_t> ids;
        for (const auto& request : m_Harness.Sent(c2s_change_use_machine_request)) {
            ids.insert(ids.end(), request.m_Body.begin(), request.m_Body.end());
        }
        return ids;
    }
    bool Logged(const std::string& text) const {
        const std::vector<std::string> log = m_Harness.Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
    // A missing child or one that is not a text field gives a marker text, so the comparison fails
    // with something readable instead of reading through a null pointer.
    static std::string RowText(platform::ui::Component* row, const char* child) {
        auto* text = dynamic_cast<platform::ui::TextField*>(row->GetChildByPath(child));
        return text != nullptr ? text->text() : "<none>";
    }
    // The number of holders the resource manager counts for a picture. No entry reads as 0, so a
    // released picture passes whether its entry was removed or counted down.
    int32_t PictureCount(int32_t resID) {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// The machines owned with their copies, the machine asked for, and the list order, selection and
// preview that should follow.
struct ListCase {
    const char* name;
    Machines owned;
    int32_t p1;
    std::vector<int32_t> order;
    // The row selected and previewed; -1 and 0 for none.
    int selected;
    int32_t previewed;
};

class ChangeSkinListTest : public ChangeSkinTest, public ::testing::WithParamInterface<ListCase> {};

// The order has two parts: machines with at least one copy, enabled or not, then the enabled ones
// not owned. The selection and the preview go together, so a machine that is not listed leaves
// both empty.
TEST_P(ChangeSkinListTest, ListsOwnedMachinesFirstThenEnabledOnesAndSelectsTheAskedOne) {
    const ListCase& c = GetParam();
    Own(c.owned);

    UIChangeSkinPanel* window = Open(c.p1);

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_showIds, c.order);
    ASSERT_NE(window->_list, nullptr);
    EXPECT_EQ(window->_list->numItems(), static_cast<int>(c.order.size()));
    EXPECT_EQ(window->_list->selectedIndex(), c.selected);
    EXPECT_EQ(window->_curShowMachineID, c.previewed);
    // The model exists exactly when some machine is previewed.
    EXPECT_EQ(window->_showObj != nullptr, c.previewed != 0);
    EXPECT_TRUE(EquipRequests().empty()) << "opening asks for nothing";
}

// Owning 1 and 2 gives 1, 2, 3: the disabled 2 stays because it is owned, and 3 follows as
// enabled. With 0 copies machine 2 drops out, while 3 is still listed for being enabled. Asking
// for 2 when it is not listed selects row -1 and previews 0, with no fallback to the first row.
INSTANTIATE_TEST_SUITE_P(
    Orders, ChangeSkinListTest,
    ::testing::Values(ListCase{"NothingOwned", {}, 0, {1, 3}, 0, 1},
                      ListCase{"OwnedDisabledKeptFirst", {{2, 1}, {1, 5}}, 0, {1, 2, 3}, 0, 1},
                      ListCase{"OwnedInTableOrder", {{3, 12}, {1, 2}}, 3, {1, 3}, 1, 3},
                      ListCase{
                          "ZeroCopiesCountsAsNotOwned", {{3, 0}, {2, 0}, {1, 1}}, 3, {1, 3}, 1, 3},
                      ListCase{"AskedMachineNotListed", {{1, 1}}, 2, {1, 3}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeSkinTest, RowsShowOwnedMachinesInColourWithLevelAndNewDot) {
    Own({{1, 2}}, 1, true);
    // Machine 2 is disabled but owned, so it gets a row. Its 30 copies reach level 2, and the
    // final 0 marks it as not yet seen.
    Cards().UpdateMachineInfo(2, 30, 0);
    UIChangeSkinPanel* window = Open();
    ASSERT_EQ(window->_showIds, (std::vector<int32_t>{1, 2, 3}));

    struct Row {
        std::string level;
        bool dot;
        bool grey;
        std::string frame;
    };
    // Machine 1 shows level 1 with only 2 copies, below the first count of 10, so level 1 is the
    // least an owned machine can show. Machine 3 is not owned: no level, no dot, and both pictures
    // grey.
    const Row expected[] = {{"Lv1", false, false, "ui://avatar/i_djk_zi"},
                            {"Lv2", true, false, "ui://avatar/i_djk_jin"},
                            {"", false, true, "ui://avatar/i_djk_jin"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* row = dynamic_cast<platform::ui::Component*>(window->_list->GetChildAt(i));
        ASSERT_NE(row, nullptr);
        auto* frame = dynamic_cast<platform::ui::Loader*>(row->GetChildByPath("frame"));
        auto* icon = dynamic_cast<platform::ui::Loader*>(row->GetChildByPath("skin"));
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(RowText(row, "level"), expected[i].level);
        EXPECT_EQ(row->GetChildByPath("notice")->visible(), expected[i].dot);
        EXPECT_EQ(icon->grayed(), expected[i].grey);
        EXPECT_EQ(frame->grayed(), expected[i].grey);
        EXPECT_EQ(frame->url(), expected[i].frame);
        EXPECT_EQ(icon->url(), "ui://avatar/machine_egg");
    }

    // Tapping the new machine marks it seen; the row is drawn again without its dot.
    Tap(2);
    // The row is fetched again after the tap, so that what is checked is the list as it was
    // redrawn.
    auto* row = dynamic_cast<platform::ui::Component*>(window->_list->GetChildAt(1));
    EXPECT_FALSE(row->GetChildByPath("notice")->visible());
    EXPECT_TRUE(Cards().GetMachineInfo(2)->m_NoticeFinish);
}

// The machine tapped, then the request and notice that follow and the preview's texts and progress
// bar.
struct TapCase {
    const char* name;
    Machines owned;
    int32_t tapped;
    bool sent;
    std::string notice;
    std::string title;
    std::string effect;
    // The bar's page, maximum and value (the value only on page 0).
    int page;
    float max;
    float value;
};

class ChangeSkinTapTest : public ChangeSkinTest, public ::testing::WithParamInterface<TapCase> {};

// The preview changes to the tapped machine in every case, but the request needs a record of it.
// Without one a notice says how to get the machine, and nothing is sent.
TEST_P(ChangeSkinTapTest, PreviewsTheTappedMachineAndAsksForAnOwnedOne) {
    const TapCase& c = GetParam();
    Own(c.owned);
    UIChangeSkinPanel* window = Open();

    Tap(c.tapped);

    EXPECT_EQ(EquipRequests(), c.sent ? std::vector<uint8_t>{static_cast<uint8_t>(c.tapped)}
                                      : std::vector<uint8_t>{});
    // This flag goes with the request; the closing test below shows the fight restarting after
    // such a tap and not without one.
    EXPECT_EQ(window->isChangeSkin, c.sent);
    const std::vector<std::string> notices = m_Harness.Notices();
    if (c.notice.empty()) {
        EXPECT_TRUE(notices.empty());
    } else {
        EXPECT_EQ(notices, std::vector<std::string>{c.notice});
    }
    EXPECT_EQ(window->_curShowMachineID, c.tapped);
    EXPECT_EQ(window->_name->text(), c.title);
    EXPECT_EQ(window->_desc->text(), c.effect);
    ASSERT_NE(window->_barCtrl, nullptr);
    EXPECT_EQ(window->_barCtrl->selectedIndex(), c.page);
    // On the other page there is no next level to fill toward, so the numbers are not compared.
    if (c.page == 0) {
        EXPECT_FLOAT_EQ(window->_bar->max(), c.max);
        EXPECT_FLOAT_EQ(window->_bar->value(), c.value);
    }
    // The background's resource id is 130 plus the machine id, so machine 3 uses 133.
    EXPECT_EQ(window->_curUseBgResID, 130 + c.tapped);
}

// The bar measures from the count of the current level to that of the next. With 45 copies that is
// 45 - 30 = 15 out of 60 - 30 = 30; with 12 it is 12 - 10 = 2 out of 20. A record with 0 copies
// gives 0 - 10 = -10, whereas no record at all gives 0.
INSTANTIATE_TEST_SUITE_P(
    Machines, ChangeSkinTapTest,
    ::testing::Values(
        // No record: how it is obtained, level 1 with nothing gathered toward level 2 (20).
        TapCase{"NoRecord",
                {{1, 1}},
                3,
                false,
                "商店中购买",
                "巨人机Lv1",
                "开启宝箱时额外获得90%奖励",
                0,
                20,
                0},
        // A record of 0 copies is level 1 and asks for the machine.
        TapCase{"ZeroCopies",
                {{1, 1}, {3, 0}},
                3,
                true,
                "",
                "巨人机Lv1",
                "开启宝箱时额外获得90%奖励",
                0,
                20,
                -10},
        // Level 2 at 30: 15 of the 30 toward level 3 (60).
        TapCase{"Gathering",
                {{1, 1}, {3, 45}},
                3,
                true,
                "",
                "巨人机Lv2",
                "开启宝箱时额外获得100%奖励",
                0,
                30,
                15},
        // The machine in use asks again.
        TapCase{"InUse", {{1, 12}}, 1, true, "", "扭蛋机Lv1", "投入金币获得奖励", 0, 20, 2},
        // The last level has no next step; machine 3's levelparam stops at level 3.
        TapCase{"LastLevelShortParam",
                {{1, 1}, {3, 100}},
                3,
                true,
                "",
                "巨人机Lv4",
                "开启宝箱时额外获得0%奖励",
                1,
                0,
                0}),
    [](const auto& info) { return std::string(info.param.name); });

// The cost is the next level's count minus this level's, and what is had is the copies minus this
// level's count. At level 1 with 45 copies that is 30 - 10 = 20 and 45 - 10 = 35. A level outside
// the list counts as 0, so level 0 gives 10 and 45, and level 5 gives 0 and 45.
TEST_F(ChangeSkinTest, LevelStepsFollowTheCumulativeCounts) {
    Own({{3, 45}});
    struct Case {
        int32_t level;
        int32_t cost;
        int32_t have;
    };
    // Counts 10, 30, 60, 100.
    for (const Case& c :
         {Case{0, 10, 45}, Case{1, 20, 35}, Case{3, 40, -15}, Case{4, -100, -55}, Case{5, 0, 45}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(UIChangeSkinPanel::GetMachineUpLevelCostCount(c.level), c.cost);
        EXPECT_EQ(UIChangeSkinPanel::GetMachineUpLevelHaveCount(3, c.level), c.have);
    }
    // A machine without a record is answered with 0 before any subtraction; 0 copies would
    // otherwise give -10.
    EXPECT_EQ(UIChangeSkinPanel::GetMachineUpLevelHaveCount(1, 1), 0) << "no record";
}

TEST_F(ChangeSkinTest, ClosingReleasesModelAndPictureAndRestartsTheFightOnlyAfterARequest) {
    Own({{1, 1}, {3, 10}});
    UIBattleManager& fight = UIBattleManager::Ins();
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap);
        // The fight is shared between the rounds, so it is stopped first; if it runs afterwards,
        // the close has started it.
        fight.EndBattle();
        UIChangeSkinPanel* window = Open();
        // Opening previews machine 1, which takes hold of its picture, 131.
        EXPECT_EQ(PictureCount(131), 1);
        if (tap) {
            // Switching the preview must let go of the old picture as it takes the new one;
            // otherwise 131 would still be counted here.
            Tap(3);
            EXPECT_EQ(PictureCount(131), 0);
            EXPECT_EQ(PictureCount(133), 1);
        }
        Close();
        // The window object is read after it was hidden: it keeps existing, but with its model and
        // picture id cleared.
        EXPECT_EQ(window->_showObj, nullptr);
        EXPECT_EQ(window->_curUseBgResID, 0);
        EXPECT_EQ(PictureCount(131), 0);
        EXPECT_EQ(PictureCount(133), 0);
        EXPECT_EQ(fight.IsBattleBegin(), tap);
    }
    // The second round leaves the fight running, so it is ended before the next test.
    fight.EndBattle();
}

TEST_F(ChangeSkinTest, AMachineArrivingWhileOpenRedrawsTheRowsInTheOldOrder) {
    Own({{1, 1}});
    UIChangeSkinPanel* window = Open();
    ASSERT_EQ(window->_showIds, (std::vector<int32_t>{1, 3}));

    // The record changes while the window is open, and the event is then fired by hand so that the
    // rows are drawn again.
    Cards().UpdateMachineInfo(3, 30, 0);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncMachineInfo);

    EXPECT_EQ(window->_showIds, (std::vector<int32_t>{1, 3}));
    auto* row = dynamic_cast<platform::ui::Component*>(window->_list->GetChildAt(1));
    // The 30 copies bring machine 3 to level 2, and the record was stored as not seen, so the same
    // row gains both a level and the dot.
    EXPECT_EQ(RowText(row, "level"), "Lv2");
    EXPECT_TRUE(row->GetChildByPath("notice")->visible());
}

TEST_F(ChangeSkinTest, EquippingThroughTheServerRestartsTheFightWithTheNewTower) {
    Own({{1, 1}, {3, 10}});
    UIChangeSkinPanel* window = Open();
    ASSERT_NE(window, nullptr);

    Tap(3);
    // The machine in use changes with the server's answer, not with the tap. Closing before the
    // answer came could restart the fight with the old tower.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Cards().m_UseMachineID == 3; }))
        << "the server's answer names machine 3";
    EXPECT_EQ(EquipRequests(), std::vector<uint8_t>{3});

    // Emptied before closing, so the tower line found below must come from the restart.
    m_Harness.ClearLog();
    Close();
    EXPECT_TRUE(UIBattleManager::Ins().IsBattleBegin());
    EXPECT_TRUE(Logged("tower of machine 3"));
    UIBattleManager::Ins().EndBattle();
}

}  // namespace
