// The group detail of one core card: its skills and whether they work, the next target and the
// members already on the own stage.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/tables/CardGroup.h"
#include "platform/ui/TextField.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/ListRowReads.h"
#include "ui/battle/UIBattleGroupDetail.h"

using namespace game;

namespace {

// Fills the battle store with the cards on the stage and the active groups, opens the detail
// window for a core card and compares what it draws with the expected values. The fixture first
// adds the core, its members and two group rows, because the window looks them up when it is
// shown. The table test then sets stage, groups and group levels before each show, while two
// single tests cover the ways the window goes away. Hiding takes time, so those two let the clock
// run before they ask whether the panel is gone.
constexpr const char* kDetail = "WT_BattleGroupDetail";

std::string DP(const std::string& child) {
    return std::string(kDetail) + "." + child;
}

class BattleGroupDetailTest : public zvtest::BattleMainTest {
protected:
    void SetUp() override {
        BattleMainTest::SetUp();
        // Core 60 of occupation 3 with its members 61..64; groups 20 and 21 work its skills 1
        // and 2.
        for (int32_t id : {60, 61, 62, 63, 64}) {
            AddCard(id, 3, 1);
        }
        // The member list is out of numeric order and includes the core itself. The slots follow
        // this order and skip the core, so a full stage reads 63, 61, 62, 64.
        B().m_AllMatchGroupCards.Insert(60, {63, 61, 60, 62, 64});
        // Group 20 carries skill 1 and group 21 skill 2. The cases name these ids as the player's
        // active groups.
        for (auto [id, skill] : {std::pair{20, 1}, std::pair{21, 2}}) {
            CardGroup row;
            row.id = id;
            row.cardid = 60;
            row.cardskillindex = skill;
            Tables().m_CardGroups.Insert(id, row);
        }
    }
    // The window is returned even if it has hidden itself, so a caller must ask IsShow() as well
    // as check for null.
    UIBattleGroupDetail* Detail(int32_t core = 60) {
        m_Harness.Open(UI_WND::WT_BattleGroupDetail, core);
        m_Harness.Advance(0.05f);
        return m_Harness.Window<UIBattleGroupDetail>(UI_WND::WT_BattleGroupDetail);
    }
    uint32_t Color(const std::string& path) {
        auto* field = dynamic_cast<platform::ui::TextField*>(D().Find(path));
        // A path that is missing or is no text field gives 0, which matches neither of the
        // expected colours, so a wrong path fails the comparison.
        return field != nullptr ? field->color() : 0;
    }
};

// The first three fields after the name are put into the stores and the rest are what the window
// must show.
struct DetailCase {
    const char* name;
    std::vector<BattleData::BattleCardInfo> stage;
    std::vector<int32_t> groups;
    bool coreReached;
    // The target card: whether it was drawn, and then greyed.
    bool targetDrawn;
    // This is read only when targetDrawn is true; otherwise the test checks that the target card
    // was left untouched.
    bool targetGrey;
    int groupPage;
    std::string count;
    std::string bg;
    // These are the card ids in drawing order, with 0 for a slot that no member fills.
    std::vector<int32_t> slots;
};

class BattleGroupDetailCaseTest : public BattleGroupDetailTest,
                                  public ::testing::WithParamInterface<DetailCase> {};

TEST_P(BattleGroupDetailCaseTest, ShowsTheCoreTheTargetAndTheMembersOnTheStage) {
    const DetailCase& c = GetParam();
    B().m_BattleCards = c.stage;
    B().m_SelfGroupIDs = c.groups;
    // The levels run parallel to the group ids, so the list must have the same length; every
    // active group gets level 1 here.
    B().m_SelfGroupBuffLvs.assign(c.groups.size(), 1);
    UIBattleGroupDetail* detail = Detail();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->IsShow());

    EXPECT_EQ(D().Text(DP("titleDesc")), UIText("occupation3"));
    EXPECT_EQ(D().Text(DP("cardsTitle")), "场上的" + UIText("occupation3"));
    // Grey and the tick are opposites: a core on the stage is in full colour with its tick, and
    // one off the stage is grey without it.
    EXPECT_EQ(D().Grayed(DP("card")), !c.coreReached);
    EXPECT_EQ(D().Visible(DP("card.gou")), c.coreReached);
    if (c.targetDrawn) {
        EXPECT_EQ(D().Grayed(DP("cardDest")), c.targetGrey);
        EXPECT_EQ(D().Visible(DP("cardDest.gou")), !c.targetGrey);
    } else {
        EXPECT_FALSE(D().Grayed(DP("cardDest"))) << "left as the layout has it";
        EXPECT_FALSE(D().Visible(DP("cardDest.gou")));
    }
    EXPECT_EQ(D().Page(kDetail, "group"), c.groupPage);
    EXPECT_EQ(D().Text(DP("buff.count")), c.count);
    EXPECT_EQ(D().Url(DP("buff.bg")), c.bg);
    EXPECT_EQ(D().Url(DP("buff.type")), "ui://card/icon_zy_dz");

    EXPECT_EQ(detail->_showCardList, c.slots);
    // This stops the test if the row count is wrong, since the loop below looks up one row for
    // each expected slot.
    ASSERT_EQ(D().NumItems(DP("cards")), static_cast<int>(c.slots.size()));
    for (int i = 0; i < static_cast<int>(c.slots.size()); ++i) {
        SCOPED_TRACE(i);
        const platform::ui::Object* row = D().Find(DP("cards"), i);
        // Page 0 is a slot with a card and page 1 an empty one, which shows the occupation's icon
        // instead.
        EXPECT_EQ(zvtest::RowPage(row, "showCard"), c.slots[i] > 0 ? 0 : 1);
        EXPECT_EQ(zvtest::RowVisible(row, "gou"), c.slots[i] > 0);
        if (c.slots[i] == 0) {
            EXPECT_EQ(zvtest::RowUrl(row, "classIcon"), "ui://card/icon_zy_dz");
        }
    }
    // The cases list group 20 before 21, so the number of groups tells which skills work: one
    // group means skill 1 alone, two mean both.
    const bool active1 = !c.groups.empty();
    const bool active2 = c.groups.size() > 1;
    // A working skill is written in green and an idle one in grey, each independently of the
    // other.
    EXPECT_EQ(Color(DP("skillDesc1")), active1 ? 0x6EF683u : 0xADADADu);
    EXPECT_EQ(Color(DP("skillDesc2")), active2 ? 0x6EF683u : 0xADADADu);
}

// The slots number one less than the count, as the core has a card of its own. With no group the
// count is 3, leaving two slots: a stage of 61, 62 and 63 fills them with 63 and 61, and 62 has no
// place. With skill 1 working the count is 5, leaving four: 61 and 62 are followed by two zeros. A
// core at star 2 then has a grey target and page 1, while at star 4 the target is reached and the
// page is 0.
INSTANTIATE_TEST_SUITE_P(
    Groups, BattleGroupDetailCaseTest,
    ::testing::Values(DetailCase{"CoreOffTheStage",
                                 {{61, 2, 1}},
                                 {},
                                 false,
                                 false,
                                 false,
                                 0,
                                 "3",
                                 "ui://main/i_buff_di1",
                                 {61, 0}},
                      DetailCase{"MoreMembersThanSlotsInMemberOrder",
                                 {{61, 2, 1}, {62, 3, 1}, {63, 4, 1}, {64, 5, 0}},
                                 {},
                                 false,
                                 false,
                                 false,
                                 0,
                                 "3",
                                 "ui://main/i_buff_di1",
                                 {63, 61}},
                      DetailCase{"SkillOneAtStar2AimsAtStar4",
                                 {{60, 1, 2}, {61, 2, 1}, {62, 3, 1}},
                                 {20},
                                 true,
                                 true,
                                 true,
                                 1,
                                 "5",
                                 "ui://main/i_buff_di2",
                                 {61, 62, 0, 0}},
                      DetailCase{"SkillOneAtStar4",
                                 {{60, 1, 4}, {61, 2, 1}},
                                 {20},
                                 true,
                                 true,
                                 false,
                                 0,
                                 "5",
                                 "ui://main/i_buff_di2",
                                 {61, 0, 0, 0}},
                      DetailCase{"BothSkills",
                                 {{60, 1, 4}, {61, 2, 1}, {62, 3, 1}, {63, 4, 1}, {64, 5, 1}},
                                 {20, 21},
                                 true,
                                 true,
                                 false,
                                 0,
                                 "5",
                                 "ui://main/i_buff_di2",
                                 {63, 61, 62, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleGroupDetailTest, AnUnknownCoreCardHidesTheWindow) {
    UIBattleGroupDetail* detail = Detail(9999);
    // No card has the id 9999. The window object still exists, so this check passes and the hiding
    // has to be read from its state.
    ASSERT_NE(detail, nullptr);
    // Its hide animation has run.
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(detail->IsShow());
    // The window and the manager keep separate answers to whether it is shown, and both must say
    // no.
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_BattleGroupDetail));
}

TEST_F(BattleGroupDetailTest, TheCloseButtonHidesIt) {
    ASSERT_TRUE(Detail()->IsShow());
    ASSERT_TRUE(D().Tap(DP("bg.closeBtn"))) << D().LastFailure();
    // The panel still counts as shown while it is closing, so half a second passes before the
    // manager is asked.
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_BattleGroupDetail));
}

}  // namespace
