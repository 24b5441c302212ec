// The battle screen's rows of active synergy groups with their tooltip, and the side list of the
// match's core cards with their progress and the group detail they open.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/tables/CardGroup.h"
#include "config/tables/EggMachineSetting.h"
#include "platform/engine/Screen.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/ListRowReads.h"
#include "ui/battle/UIBattleGroupDetail.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UITipPanel.h"

using namespace game;

namespace {

// Shared setup for the synergy-group tests. The helpers write rows into the config tables or state
// into the battle store, then fire the event the screen listens for, so a test reads the result of
// one redraw. SetUp adds machines 5 and 7 and group 12 on top of what the base fixture provides,
// and the tests below rely on those ids.
class BattleGroupTest : public zvtest::BattleMainTest {
protected:
    void SetUp() override {
        BattleMainTest::SetUp();
        Machine(5, {10, 20, 30});
        Machine(7, {100, 120});
        Group(12, 1, 4, 2, "ui://main/i_group_mage", 2);
    }
    // Adds a machine whose levelparam holds one value per level, starting at level 1. Machine 7
    // has two values, so its level 2 uses 120 and its level 3 has no value of its own.
    void Machine(int32_t id, std::vector<int32_t> params) {
        EggMachineSetting row;
        row.machineid = id;
        row.name = 4;
        row.desc = 5;
        row.levelparam = std::move(params);
        row.bufficon = "buff_egg";
        Tables().m_EggMachineSettings.Insert(id, row);
    }
    // Adds a group row. The iconBg number selects the item's frame: group 12 is added with 2 and
    // is expected to draw i_buff_di2. The count is what the item and the tooltip print beside it.
    void Group(int32_t id, int32_t cardID, int32_t minStar, int32_t count, std::string icon,
               int32_t iconBg) {
        CardGroup row;
        row.id = id;
        row.cardid = cardID;
        row.minstarlevel = minStar;
        row.needocccount = count;
        row.icon = std::move(icon);
        row.iconbg = iconBg;
        Tables().m_CardGroups.Insert(id, row);
    }
    // Each id list is paired by index with its level list, so {12, 1} with {2, 1} means group 12
    // at level 2. Leaving out the dest arguments empties the opponent's lists instead of keeping
    // their earlier values.
    void Groups(std::vector<int32_t> self, std::vector<int32_t> selfLv,
                std::vector<int32_t> dest = {}, std::vector<int32_t> destLv = {}) {
        B().m_SelfGroupIDs = std::move(self);
        B().m_SelfGroupBuffLvs = std::move(selfLv);
        B().m_DestGroupIDs = std::move(dest);
        B().m_DestGroupBuffLvs = std::move(destLv);
        // Fired after the four lists are stored, so the redraw never pairs new ids with old
        // levels.
        m_Harness.Fire(EVENT_TYPE_N_CardGroupChange);
    }
    platform::ui::Object* Row(const std::string& list, int index) {
        return D().Find(P(list), index);
    }
    // Reads one child's text from each tooltip row in use, in display order. Comparing the whole
    // vector therefore checks the number of rows and their order as well as their texts.
    std::vector<std::string> TipTexts(const char* child) {
        std::vector<std::string> texts;
        for (const auto& row : m_Harness.Tip()->_usedImgSubs) {
            texts.push_back(zvtest::RowText(row.Get(), child));
        }
        return texts;
    }
    // Replaces the whole own stage instead of adding to it, then fires the event that makes the
    // screen count its cards again.
    void Stage(std::vector<BattleData::BattleCardInfo> cards) {
        B().m_BattleCards = std::move(cards);
        m_Harness.Fire(EVENT_TYPE_N_OnNotifyAddBattleCard);
    }
};

// One seat and match type, with the machines and groups of both sides and the rows expected from
// them. In the expected rows a machine appears as its id minus 1000, so machine 7 is -993. This
// keeps machines apart from groups and places them first in ascending order.
struct RowCase {
    const char* name;
    int32_t matchType;
    bool bottom;
    std::pair<int32_t, int32_t> top;      // machine id, level
    std::pair<int32_t, int32_t> bottomM;  // machine id, level
    std::vector<int32_t> self, selfLv, dest, destLv;
    std::vector<int32_t> selfRow;
    // Keyed by row entry, machine or group, and not by position, so it also shows which side's
    // level won when two entries were merged.
    std::map<int32_t, int32_t> selfLevels;
    // The opponent's row. It stays empty in the cooperative cases even when the dest lists hold
    // groups, because those are merged into the own row.
    std::vector<int32_t> destRow;
};

class BattleGroupRowTest : public BattleGroupTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BattleGroupRowTest, TheRowsHoldTheMachinesAndGroupsOfTheirSide) {
    const RowCase& c = GetParam();
    B().m_MatchType = c.matchType;
    B().m_IsBottom = c.bottom;
    B().m_TopMachineID = c.top.first;
    B().m_TopMachineLevel = c.top.second;
    B().m_BottomMachineID = c.bottomM.first;
    B().m_BottomMachineLevel = c.bottomM.second;
    UIBattleMain* window = Open();
    // Comes after Open so that the window exists when the event fires; the expectations below then
    // describe the row after that redraw.
    Groups(c.self, c.selfLv, c.dest, c.destLv);
    EXPECT_EQ(window->_selfGroupArr, c.selfRow);
    EXPECT_EQ(window->_selfGroupLv, c.selfLevels);
    EXPECT_EQ(window->_destGroupArr, c.destRow);
    // The arrays above are the window's own bookkeeping. This checks that the visible list was
    // given the same number of items.
    EXPECT_EQ(D().NumItems(P("selfLifeBar.selfBuffList")), static_cast<int>(c.selfRow.size()));
}

// In a versus match the seat decides whose machine is whose: with m_IsBottom false, top machine 3
// gives the own row -997 and bottom machine 2 gives the opponent -998. Ids 0 and 1 add no entry.
// In a cooperative match both sides merge into one sorted row and a duplicate keeps the higher
// level: machine 5 at levels 1 and 3 becomes a single -995 at 3, and group 12 at levels 1 and 2
// becomes a single 12 at 2.
INSTANTIATE_TEST_SUITE_P(Seats, BattleGroupRowTest,
                         ::testing::Values(RowCase{"BottomSeatShowsItsMachineFirst",
                                                   BattleData::smrtMatchPlayer,
                                                   true,
                                                   {0, 0},
                                                   {7, 2},
                                                   {1},
                                                   {1},
                                                   {2},
                                                   {3},
                                                   {-993, 1},
                                                   {{-993, 2}, {1, 1}},
                                                   {2}},
                                           RowCase{"TopSeatTakesTheTopMachine",
                                                   BattleData::smrtMatchPlayer,
                                                   false,
                                                   {3, 1},
                                                   {2, 2},
                                                   {},
                                                   {},
                                                   {},
                                                   {},
                                                   {-997},
                                                   {{-997, 1}},
                                                   {-998}},
                                           RowCase{"NoMachineBelowId2",
                                                   BattleData::smrtMatchPlayer,
                                                   true,
                                                   {1, 4},
                                                   {1, 4},
                                                   {2},
                                                   {1},
                                                   {},
                                                   {},
                                                   {2},
                                                   {{2, 1}},
                                                   {}},
                                           RowCase{"CoopOneMachineAtTheHigherLevel",
                                                   BattleData::smrtMatchCooperate,
                                                   true,
                                                   {5, 1},
                                                   {5, 3},
                                                   {},
                                                   {},
                                                   {},
                                                   {},
                                                   {-995},
                                                   {{-995, 3}},
                                                   {}},
                                           RowCase{"CoopSharedGroupAtTheHigherLevel",
                                                   BattleData::smrtMatchCooperate,
                                                   true,
                                                   {0, 0},
                                                   {0, 0},
                                                   {12, 1},
                                                   {1, 1},
                                                   {12},
                                                   {2},
                                                   {1, 12},
                                                   {{1, 1}, {12, 2}},
                                                   {}},
                                           RowCase{"CoopTwoMachinesSortedFirst",
                                                   BattleData::smrtMatchCooperate,
                                                   false,
                                                   {3, 1},
                                                   {5, 2},
                                                   {12},
                                                   {1},
                                                   {},
                                                   {},
                                                   {-997, -995, 12},
                                                   {{-997, 1}, {-995, 2}, {12, 1}},
                                                   {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The versus redraw first fills the opponent's row with group 2. After the switch to cooperative,
// dest group 1 joins own group 12 as {1, 12}, while the opponent's row is neither cleared nor
// refilled and still holds its one item.
TEST_F(BattleGroupTest, InACoopBattleTheOpponentsRowKeepsWhatItShowed) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    UIBattleMain* window = Open();
    Groups({1}, {1}, {2}, {1});
    ASSERT_EQ(window->_destGroupArr, (std::vector<int32_t>{2}));
    B().m_MatchType = BattleData::smrtMatchCooperate;
    Groups({12}, {1}, {1}, {1});
    EXPECT_EQ(window->_selfGroupArr, (std::vector<int32_t>{1, 12}));
    EXPECT_EQ(window->_destGroupArr, (std::vector<int32_t>{2}));
    EXPECT_EQ(D().NumItems(P("destLifeBar.destBuffList")), 1);
}

TEST_F(BattleGroupTest, RowItemsShowTheirFrameIconAndCount) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    B().m_IsBottom = true;
    B().m_BottomMachineID = 7;
    B().m_BottomMachineLevel = 1;
    Open();
    // Group 99 has no row: its item keeps the default item's empty content.
    Groups({1, 12, 99}, {1, 1, 1});
    struct Item {
        std::string bg, type, count;
    };
    // Listed in row order: machine 7 sorts first as -993, then groups 1, 12 and 99. The machine
    // uses its bufficon as the icon and shows no count, while a group shows its needed card count.
    const std::vector<Item> items = {{"ui://main/i_buff_di5", "buff_egg", ""},
                                     {"ui://main/i_buff_di1", "ui://main/i_group_knight", "2"},
                                     {"ui://main/i_buff_di2", "ui://main/i_group_mage", "2"},
                                     {"", "", ""}};
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        SCOPED_TRACE(i);
        const platform::ui::Object* row = Row("selfLifeBar.selfBuffList", i);
        EXPECT_EQ(zvtest::RowUrl(row, "bg"), items[i].bg);
        EXPECT_EQ(zvtest::RowUrl(row, "type"), items[i].type);
        EXPECT_EQ(zvtest::RowText(row, "count"), items[i].count);
    }
}

// Five items are the longest row that keeps the fixed start at 286. The sixth switches to centring
// on the 828-unit width, so x becomes 414 minus half the list's width.
TEST_F(BattleGroupTest, ALongRowIsCentredAndAShortOneStartsAt286) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    Open();
    const std::string row = P("selfLifeBar.selfBuffList");
    Groups({1, 2, 12, 40, 41}, {1, 1, 1, 1, 1});
    EXPECT_EQ(D().NumItems(row), 5);
    EXPECT_EQ(D().Pos(row).x, 286.0f);
    Groups({1, 2, 12, 40, 41, 42}, {1, 1, 1, 1, 1, 1});
    EXPECT_EQ(D().NumItems(row), 6);
    EXPECT_EQ(D().Pos(row).x, 828.0f / 2 - D().Width(row) / 2);
    // Five cells of 56 make 280. A list still sized for five would satisfy the centring formula
    // above too, so the width is checked separately.
    EXPECT_GT(D().Width(row), 5 * 56.0f) << "fitted to its six items";
}

TEST_F(BattleGroupTest, TheTooltipListsEveryEntryWithItsLevelsText) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    B().m_IsBottom = true;
    B().m_BottomMachineID = 7;
    B().m_BottomMachineLevel = 3;  // past its two level values
    Open();
    Groups({12, 99}, {2, 1});
    // The row holds -993, 12 and 99, so index 1 is group 12. The tooltip still lists the machine
    // as well, because a tap on one item opens the text of the whole row.
    ASSERT_TRUE(D().TapItem(P("selfLifeBar.selfBuffList"), 1)) << D().LastFailure();
    ASSERT_TRUE(m_Harness.Tip()->IsTipOpen());
    EXPECT_EQ(m_Harness.Tip()->_title->text(), UIText("grouptitle"));
    const std::string cardName = "【" + BattleMainText::CardName(1) + "】";
    const std::string skill2 = m_Harness.Data().m_Card.GetCardSkillDesc(1, 2, 0, 2);
    ASSERT_FALSE(skill2.empty());
    // Guards the comparison below: if the texts for levels 1 and 2 were equal, a tooltip that
    // ignored the group's level 2 would pass unnoticed.
    ASSERT_NE(skill2, m_Harness.Data().m_Card.GetCardSkillDesc(1, 1, 0, 2));
    // The missing group 99 is left out.
    EXPECT_EQ(TipTexts("desc"),
              (std::vector<std::string>{"巨龙机每场战斗额外获得0金币", cardName + skill2}));
    // The machine's count is blank and group 12 shows its 2. Two entries also confirm that group
    // 99 left no empty row behind.
    EXPECT_EQ(TipTexts("count"), (std::vector<std::string>{"", "2"}));
}

TEST_F(BattleGroupTest, WithoutTheTooltipWindowATapDoesNothing) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    UIBattleMain* window = Open();
    Groups({1}, {1});
    auto& panels = m_Harness.UI().m_WndMgr->m_AllPanels;
    // The panel is moved out and held here so that it outlives its absence from the map. Its slot
    // is then erased as well, since a moved-from entry would still be found under the key.
    auto tip = std::move(panels[static_cast<int32_t>(UI_WND::WT_TipPanel)]);
    panels.erase(static_cast<int32_t>(UI_WND::WT_TipPanel));
    window->OnGroupItemClick(1);
    window->GuideShowGroupTip();
    // Has to be put back before the next line, which reads the tooltip again to show that neither
    // call opened it.
    panels[static_cast<int32_t>(UI_WND::WT_TipPanel)] = std::move(tip);
    EXPECT_FALSE(m_Harness.Tip()->IsTipOpen());
}

// The tutorial reaches the battle screen by its id alone: its group step must still open the
// tooltip of the own groups there.
TEST_F(BattleGroupTest, TheTutorialsGroupStepOpensTheOwnGroupsTooltip) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    Open();
    Groups({12}, {2});
    // The overlay's tap area takes the screen's size.
    platform::engine::Screen::Instance().SetSize(828, 1470);
    D().SetScreen(828, 1470);
    m_Harness.Advance(0.1f);
    ASSERT_NE(m_Harness.Open(UI_WND::WT_GuidePanel, 32), nullptr);
    // Rules out that opening the guide panel alone shows the tooltip, so the later check can
    // credit the tap.
    ASSERT_FALSE(m_Harness.Tip()->IsTipOpen());
    EXPECT_TRUE(D().Tap("WT_GuidePanel.clickArea")) << D().LastFailure();
    m_Harness.Advance(0.1f);
    // The screen is a singleton that outlives this test. It is reset before the ASSERT below,
    // which would leave the function on failure and skip a later reset.
    platform::engine::Screen::Instance().Reset();
    ASSERT_TRUE(m_Harness.Tip()->IsTipOpen());
    EXPECT_EQ(m_Harness.Tip()->_title->text(), UIText("grouptitle"));
    EXPECT_EQ(TipTexts("count"), (std::vector<std::string>{"2"}));
}

// One stage and the progress expected for core 60. A stage entry holds the card, its unit id and
// its star level; star 0 stands for a card that is dealt but not yet on the stage.
struct SideCase {
    const char* name;
    std::vector<BattleData::BattleCardInfo> stage;
    int32_t card25Level;  // 0: not owned
    std::string count;
    std::string bg;
    bool grey;
};

// Prepares a single core so that it is always item 0 of the side list. Card 25 has another
// occupation and is not among the core's members, so it can change the goal without adding to the
// count.
class BattleSideBuffTest : public BattleGroupTest, public ::testing::WithParamInterface<SideCase> {
protected:
    void SetUp() override {
        BattleGroupTest::SetUp();
        // Core 60 and its members 61..64 of occupation 3; card 25 of occupation 7.
        for (int32_t id : {60, 61, 62, 63, 64}) {
            AddCard(id, 3, 1);
        }
        AddCard(25, 7, 1);
        B().m_AllMatchGroupCards.Insert(60, {61, 62, 63, 64});
    }
};

// The first goal is three cards including the core, and once it is reached the item turns from
// grey to coloured and counts toward five. Card 25 on the stage lowers both goals, by one in the
// level 10 case and by two in the level 25 case.
TEST_P(BattleSideBuffTest, ACoreShowsItsProgressTowardThreeAndFive) {
    const SideCase& c = GetParam();
    if (c.card25Level > 0) {
        m_Harness.GiveCard(25, c.card25Level, 1);
    }
    Open();
    // Staging after Open makes the item recount through the event, on a list that opening has
    // already built.
    Stage(c.stage);
    const platform::ui::Object* row = Row("sidebuff", 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(zvtest::RowText(row, "count"), c.count);
    EXPECT_EQ(zvtest::RowUrl(row, "bg"), c.bg);
    EXPECT_EQ(row->grayed(), c.grey);
    EXPECT_EQ(zvtest::RowUrl(row, "type"), "ui://card/icon_zy_dz");
}

// With card 25 at level 10 the goals are 2 and 4, so two cards have passed the first and read 2/4.
// At level 25 they are 1 and 3, and four cards are capped at 3/3. Without the core on the stage
// the count stops short of the first goal: three members beside a core at star 0 read 2/3 and stay
// grey. Frame di3 is expected for a full count with the core at star 4; at star 3 a full 5/5 keeps
// di4.
INSTANTIATE_TEST_SUITE_P(
    Progress, BattleSideBuffTest,
    ::testing::Values(
        SideCase{"FullWithCard25TwiceAtStar4",
                 {{60, 1, 4}, {61, 2, 1}, {62, 3, 1}, {63, 4, 1}, {25, 5, 1}},
                 25,
                 "3/3",
                 "ui://main/i_buff_di3",
                 false},
        SideCase{"FullBelowStar4",
                 {{60, 1, 3}, {61, 2, 1}, {62, 3, 1}, {63, 4, 1}, {64, 6, 1}},
                 0,
                 "5/5",
                 "ui://main/i_buff_di4",
                 false},
        SideCase{"ThreeOfFive",
                 {{60, 1, 1}, {61, 2, 1}, {62, 3, 1}},
                 0,
                 "3/5",
                 "ui://main/i_buff_di4",
                 false},
        SideCase{"FourWithCard25Once",
                 {{60, 1, 1}, {61, 2, 1}, {25, 5, 1}},
                 10,
                 "2/4",
                 "ui://main/i_buff_di4",
                 false},
        SideCase{"TwoOfThree", {{60, 1, 1}, {61, 2, 1}}, 0, "2/3", "ui://main/i_buff_di4", true},
        SideCase{
            "CoreOffTheStage", {{61, 2, 1}, {62, 3, 1}}, 0, "2/3", "ui://main/i_buff_di4", true},
        SideCase{"CoreOnlyDealt",
                 {{60, 1, 0}, {61, 2, 1}, {62, 3, 1}, {63, 4, 1}},
                 0,
                 "2/3",
                 "ui://main/i_buff_di4",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// Cores 70 and 71 have four members each, so they lead, and occupation 1 puts 71 before 70. Cores
// 72 and 73 tie on two members and occupation 5, so they keep the store's order. The inserts are
// deliberately out of the expected order.
TEST_F(BattleGroupTest, MoreMembersComeFirstThenTheLowerOccupationThenTheStoresOrder) {
    AddCard(70, 3, 1);
    AddCard(71, 1, 1);
    AddCard(72, 5, 1);
    AddCard(73, 5, 1);
    B().m_AllMatchGroupCards.Insert(72, {1, 2});
    B().m_AllMatchGroupCards.Insert(70, {1, 2, 3, 4});
    B().m_AllMatchGroupCards.Insert(73, {1, 2});
    B().m_AllMatchGroupCards.Insert(71, {1, 2, 3, 4});
    UIBattleMain* window = Open();
    // No event is fired after Open, so opening the window must itself build and sort the list.
    EXPECT_EQ(window->_sideBuffArr, (std::vector<int32_t>{71, 70, 72, 73}));
    EXPECT_EQ(D().NumItems(P("sidebuff")), 4);
}

TEST_F(BattleGroupTest, ATapOnACoreOpensItsGroupDetail) {
    AddCard(70, 3, 1);
    AddCard(71, 1, 1);
    B().m_AllMatchGroupCards.Insert(70, {1, 2});
    B().m_AllMatchGroupCards.Insert(71, {1});
    Open();
    // Core 70 has two members and 71 has one, so 71 is at index 1 despite its lower occupation.
    // Tapping the second item shows that the detail follows the sorted position and not simply the
    // first core.
    ASSERT_TRUE(D().TapItem(P("sidebuff"), 1)) << D().LastFailure();
    const auto* detail = m_Harness.Window<UIBattleGroupDetail>(UI_WND::WT_BattleGroupDetail);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->IsShow());
    // The card id is checked twice: as the parameter the window was opened with, and as the core
    // the detail took from it.
    EXPECT_EQ(detail->m_ShowParam1, 71);
    EXPECT_EQ(detail->_coreCardID, 71);
}

}  // namespace
