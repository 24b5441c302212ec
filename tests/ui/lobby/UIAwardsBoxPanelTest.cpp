// The reward box on small fixture tables: which entries each kind of box lists, the card choice
// with its order, greying and ban, the collect button's four states and what a tap on it or on
// a card sends.
#include "ui/lobby/UIAwardsBoxPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "app/EventLogListener.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Views the text without copying it, so the text has to outlive the load; the tables here are
// constants and do. The length leaves out the terminating zero.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Presents: 77001 a daily-benefit counter then gold; 77002 random drops, the second without a
// picture; 77003 a choice among owned quality-4 cards; 77004 a choice among all of them.
constexpr std::string_view kPresents =
    "PresentID\tShowRandomDrop\tDropType1\tDropType2\tDropType3\tDropParam1\tDropParam2\t"
    "DropParam3\tDropCount1\tDropCount2\tDropCount3\tCanSelectAllCard\tSelectCardQuality\t"
    "SelectCardCount\tUIShowSweepCard\n"
    "77001\t0\t36\t2\t\t0\t0\t\t1\t100\t\t0\t0\t0\t\n"
    "77002\t1\t4\t9\t1\t0\t0\t0\t3\t50\t500\t0\t0\t0\t\n"
    "77003\t0\t\t\t\t\t\t\t\t\t\t0\t4\t5\t\n"
    "77004\t0\t\t\t\t\t\t\t\t\t\t1\t4\t5\t\n";
// 77005 from a file with three types and counts but two parameters.
constexpr std::string_view kUnequalPresents =
    "PresentID\tShowRandomDrop\tDropType1\tDropType2\tDropType3\tDropParam1\tDropParam2\t"
    "DropCount1\tDropCount2\tDropCount3\tCanSelectAllCard\tSelectCardQuality\t"
    "SelectCardCount\tUIShowSweepCard\n"
    "77005\t0\t1\t2\t2\t0\t0\t10\t20\t30\t0\t0\t0\t\n";
// Rebates without a goal or a cost: 9201 gives 77001, 9203 the owned-card choice 77003.
constexpr std::string_view kRebates =
    "RebateID\tGroup\tEnable\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\tLimitCount\t"
    "RecurActivityReset\tRecurActivityIndex\tDailyReset\tWeeklyReset\tMonthlyReset\t"
    "SeasonReset\tCostType\tCostParam\tCostCount\tDesc\n"
    "9201\t90\t1\t77001\t1\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n"
    "9203\t90\t1\t77003\t1\t0\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n";
// The one redeem gives present 77004, so opening it as kind 2 leads to the choice among all cards.
constexpr std::string_view kRedeems =
    "RedeemID\tGroup\tPresentID\tLimitCount\tPrice\tFirstDoubleGold\tRecurActivityReset\t"
    "RecurActivityIndex\tDailyReset\tWeeklyReset\tMonthlyReset\tSeasonReset\tGroupReset\t"
    "OpenDay\tLastDay\tDesc\n"
    "9301\t90\t77004\t1\t6\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\n";
// 9401: no gold, money 50, a card and a daily-benefit counter.
constexpr std::string_view kCompeteRewards =
    "Id\tTypeId\tRank\tGold\tMoney\tDropType1\tDropParam1\tDropCount1\tDropType2\tDropParam2\t"
    "DropCount2\n"
    "9401\t90\t1\t0\t50\t3\t1\t2\t36\t0\t1\n";
// Quality-4 player cards 9101 to 9103 (9103 banned), a quality-4 card that is no player card
// and a quality-3 player card.
constexpr std::string_view kCards =
    "CardID\tRace\tOccupation\tIsPlayerCard\tEmployerCardID\tQuality\tBirthRate\tMaxLevel\t"
    "NpcTemplateID\tBaseAttributeID\tActionSound\tAwakeBeginAttrID\tAddLife\tAddAttack\t"
    "AddShield\ticonName\tBigIconName\tName\tDamageType\tOrientation\tSkinID1\n"
    "9101\t1\t1\t1\t0\t4\t10000\t5\t1001\t1\t\t0\t900\t80\t20\tcard_icon_1\tcard_big_1\t1\t"
    "damage_physical\t101\t0\n"
    "9102\t1\t1\t1\t0\t4\t10000\t5\t1001\t1\t\t0\t900\t80\t20\tcard_icon_1\tcard_big_1\t1\t"
    "damage_physical\t101\t0\n"
    "9103\t1\t1\t1\t0\t4\t10000\t5\t1001\t1\t\t0\t900\t80\t20\tcard_icon_1\tcard_big_1\t1\t"
    "damage_physical\t101\t0\n"
    "9104\t1\t1\t0\t0\t4\t10000\t5\t1001\t1\t\t0\t900\t80\t20\tcard_icon_1\tcard_big_1\t1\t"
    "damage_physical\t101\t0\n"
    "9105\t1\t1\t1\t0\t3\t10000\t5\t1001\t1\t\t0\t900\t80\t20\tcard_icon_1\tcard_big_1\t1\t"
    "damage_physical\t101\t0\n";

// The box is opened by a kind and an id: 1 is a rebate, 2 a redeem, 3 a present and 4 a
// competition reward. Rebates and redeems lead on to a present, so the same present tables serve
// three of the kinds.
class UIAwardsBoxPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ConfigExport& tables = *ConfigManager::Inst->m_Configs;
        // The streamed log line is evaluated only when the assertion fails, so back() is not
        // called on the log of a successful load.
        ASSERT_TRUE(tables.LoadPresentSetting("PresentSetting.bytes", Bytes(kPresents)))
            << m_Harness.Log().back();
        // A second load under the same table name adds its rows and keeps the earlier ones: the
        // tests use 77005 as well as 77001 to 77004.
        ASSERT_TRUE(tables.LoadPresentSetting("PresentSetting.bytes", Bytes(kUnequalPresents)));
        ASSERT_TRUE(tables.LoadRebateSetting("RebateSetting.bytes", Bytes(kRebates)));
        ASSERT_TRUE(tables.LoadRedeemSetting("RedeemSetting.bytes", Bytes(kRedeems)));
        ASSERT_TRUE(
            tables.LoadCompeteRewardSetting("CompeteRewardSetting.bytes", Bytes(kCompeteRewards)));
        ASSERT_TRUE(tables.LoadCardSetting("CardSetting.bytes", Bytes(kCards)));
        // The ban list is an entry of the configuration table, and the fixture's card is appended
        // to whatever values it already holds.
        ConfigSetting* ban = tables.m_ConfigSettings.Find(
            static_cast<int32_t>(CONST_CONFIG_KEY::cksBanSelectCardIDs));
        ASSERT_NE(ban, nullptr);
        ban->values.push_back(9103);
        // The collection list is built once; build it again with the fixture's cards.
        m_Harness.Data().m_Card.m_AllCardSortList.clear();
        // 9103 and 9105 are owned as well, so when a choice leaves them out, that is due to the
        // ban and the quality and not to missing ownership.
        for (int32_t card : {9101, 9103, 9105}) {
            m_Harness.GiveCard(card, 1, 1);
        }
        // 9102 must be certain to be unowned, as it is the one valid candidate that the owned-card
        // choice greys.
        m_Harness.RemoveCard(9102);
    }

    // A shown box is closed first: a show request on a shown window does nothing.
    UIAwardsBoxPanel* Open(int32_t kind, int32_t id, int32_t collect) {
        if (UIBasePanel* shown = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel)) {
            // Closes without the hide animation, so the show request that follows at once meets a
            // hidden window.
            shown->HideIgnoreAni();
        }
        m_Harness.Open(UI_WND::WT_AwardsBoxPanel, kind, id, collect);
        return m_Harness.Window<UIAwardsBoxPanel>(UI_WND::WT_AwardsBoxPanel);
    }
    static platform::ui::Component* RowOf(platform::ui::List* list, int index) {
        // The cast gives null when the row is missing or is no component. Tests therefore check
        // the number of rows before they look into one.
        return dynamic_cast<platform::ui::Component*>(list->GetChildAt(index));
    }
    static int Page(const platform::ui::Component* com, const char* ctrl) {
        const auto* c = com->GetController(ctrl);
        // No page has the index -1, so a missing controller fails the comparison with any expected
        // page.
        return c != nullptr ? c->selectedIndex() : -1;
    }
    // The names of the fixed list's rows.
    static std::vector<std::string> DropNames(const UIAwardsBoxPanel& box) {
        // Reads what is drawn and not the box's own data, so rows left over from an earlier show
        // are reported too.
        std::vector<std::string> names;
        for (int i = 0; i < box._dropList->numItems(); ++i) {
            names.push_back(
                UIBind::Child<platform::ui::TextField>(RowOf(box._dropList, i), "name")->text());
        }
        return names;
    }
    // The number of requests sent so far in the test, not since the last call; tests that need one
    // step's share compare before and after.
    size_t SentCount(uint16_t id) { return m_Harness.Sent(id).size(); }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

struct FixedCase {
    const char* name;
    int32_t kind;
    int32_t id;
    // One row for each expected drop, as type, parameter and count, in the order of the list.
    std::vector<std::array<int32_t, 3>> rows;
};

class FixedListTest : public UIAwardsBoxPanelTest,
                      public ::testing::WithParamInterface<FixedCase> {};

// The expected names come from the same helper the rows are compared against, so the test fixes
// which drops are listed and in what order, not their wording. Comparing the whole vectors catches
// an extra, missing or swapped row.
TEST_P(FixedListTest, ListsOnlyTheShownKindsAsFarAsEveryGroupReaches) {
    const FixedCase& c = GetParam();
    UIAwardsBoxPanel* box = Open(c.kind, c.id, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Page(box->m_View, "type"), 1);
    std::vector<std::string> expected;
    for (const auto& [type, param, count] : c.rows) {
        expected.push_back(UICommonFun::GetDropName(type, param, count, false));
    }
    EXPECT_EQ(DropNames(*box), expected);
    EXPECT_EQ(box->_dropList->numItems(), static_cast<int>(c.rows.size()));
}

// In 77001 the type 36 counter is dropped and gold remains. 77005 has three types but two
// parameters, so two rows are complete. 9201 gives 77001 and must list the same. In 9401 zero gold
// and the counter are dropped, leaving money 50 as type 1 and two of card 1.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FixedListTest,
    ::testing::Values(FixedCase{"DailyBenefitThenGold", 3, 77001, {{2, 0, 100}}},
                      FixedCase{"UnequalGroups", 3, 77005, {{1, 0, 10}, {2, 0, 20}}},
                      FixedCase{"RebateOfThePresent", 1, 9201, {{2, 0, 100}}},
                      FixedCase{"CompetitionWithoutGold", 4, 9401, {{1, 0, 50}, {3, 1, 2}}}),
    zvtest::CaseName{});

TEST_F(UIAwardsBoxPanelTest, RandomDropsWithoutAPictureAreLeftOutInTheRecordsOrder) {
    // The test relies on drop type 9 having no picture, so that is checked first; if it gained
    // one, the count of two below would be wrong for another reason.
    ASSERT_TRUE(UICommonFun::GetDropIcon(9, 0).empty());
    UIAwardsBoxPanel* box = Open(3, 77002, 0);
    EXPECT_EQ(Page(box->m_View, "type"), 2);
    // Of the types 4, 9 and 1 the middle one is left out, and the other two keep their order.
    ASSERT_EQ(box->_randomList->numItems(), 2);
    struct Row {
        int32_t type;
        int32_t count;
        int color;
    };
    // The index runs along with the expected rows, so row 0 is compared with three of type 4 and
    // row 1 with 500 of type 1.
    for (int i = 0; const Row& r : {Row{4, 3, 0}, Row{1, 500, 4}}) {
        platform::ui::Component* row = RowOf(box->_randomList, i++);
        EXPECT_EQ(UIBind::Child<platform::ui::Loader>(row, "icon")->url(),
                  UICommonFun::GetDropIcon(r.type, 0));
        EXPECT_EQ(UIBind::Child<platform::ui::TextField>(row, "count")->text(),
                  UICommonFun::GetDropShowCount(r.type, 0, r.count));
        EXPECT_EQ(Page(row, "color"), r.color);
    }
}

// The type page tells the lists apart: 0 is a card choice, 1 the fixed list and 2 the random
// drops. In this choice 9101 is owned and stands first, while 9102 is unowned but still listed,
// greyed.
TEST_F(UIAwardsBoxPanelTest, TheOwnedCardChoiceListsOwnedCardsFirstAndGreysTheOthers) {
    UIAwardsBoxPanel* box = Open(3, 77003, 0);
    EXPECT_EQ(Page(box->m_View, "type"), 0);
    EXPECT_EQ(box->_selDesc->text(), UICommonFun::GetUIStr("BuyCardShowL3"));
    EXPECT_EQ(box->_showCardList, (std::vector<int32_t>{9101, 9102}))
        << "the banned card, the other quality and the non-player card are left out";
    ASSERT_EQ(box->_cardList->numItems(), 2);
    EXPECT_FALSE(
        UIBind::Child<platform::ui::Component>(RowOf(box->_cardList, 0), "item")->grayed());
    EXPECT_TRUE(UIBind::Child<platform::ui::Component>(RowOf(box->_cardList, 1), "item")->grayed());

    // Any card may be chosen: the same candidates in sorted order, none greyed.
    box = Open(2, 9301, 0);
    EXPECT_EQ(box->_selDesc->text(), UICommonFun::GetUIStr("BuyCardShowL4"));
    // The expected order is taken from the collection's own sorted list, filtered to the two
    // candidates, so the test does not depend on how that list ranks equal cards.
    std::vector<int32_t> sorted;
    for (int32_t card : m_Harness.Data().m_Card.m_AllCardSortList) {
        if (card == 9101 || card == 9102) {
            sorted.push_back(card);
        }
    }
    EXPECT_EQ(box->_showCardList, sorted);
    for (int i = 0; i < box->_cardList->numItems(); ++i) {
        EXPECT_FALSE(
            UIBind::Child<platform::ui::Component>(RowOf(box->_cardList, i), "item")->grayed());
    }
}

// A tap does not set the mark itself. It sends a request, and the row's state changes when the
// confirmation has updated the store and its event has redrawn the box.
TEST_F(UIAwardsBoxPanelTest, ATappedCardIsRequestedAndTheChoiceMarkMovesWithTheConfirmation) {
    UIAwardsBoxPanel* box = Open(1, 9203, 1);
    ASSERT_EQ(box->_cardList->numItems(), 2);
    EXPECT_EQ(Page(RowOf(box->_cardList, 0), "state"), 0);

    box->OnCardBoxClick(RowOf(box->_cardList, 0));
    // Runs until the request is on record. The count of 1 is also the starting point for the
    // refused tap further down.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return SentCount(c2s_request_select_present) == 1; }));
    // The choice is kept under the present 77003 and not under the rebate 9203 through which the
    // box was opened.
    EXPECT_EQ(m_Harness.Data().m_Rebate.GetSelectCardID(77003), 9101);
    EXPECT_EQ(Page(RowOf(box->_cardList, 0), "state"), 1) << "event 111 redraws the box";
    EXPECT_EQ(Page(RowOf(box->_cardList, 1), "state"), 0);

    // An unowned card where only owned ones may be chosen: the store refuses, nothing moves.
    box->OnCardBoxClick(RowOf(box->_cardList, 1));
    // Gives a wrongly sent request time to go out; checked at once, the unchanged count would
    // prove little.
    m_Harness.Advance(0.1f);
    EXPECT_EQ(SentCount(c2s_request_select_present), 1u);
    EXPECT_EQ(Page(RowOf(box->_cardList, 0), "state"), 1);
}

// page is the expected page of the collect button's controller, claims says whether a tap sends a
// claim, and hides whether the box is closed afterwards.
struct ButtonCase {
    const char* name;
    int32_t collect;
    int32_t claimedCount;
    int page;
    bool claims;
    bool hides;
};

class CollectButtonTest : public UIAwardsBoxPanelTest,
                          public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CollectButtonTest, ClaimsOnlyAClaimableRebateAndOtherwiseClosesOrWaits) {
    const ButtonCase& c = GetParam();
    // Rebate 9201 has a limit of one, so a count of 1 means it is already claimed and 0 that it
    // can still be claimed.
    m_Harness.Data().m_Rebate.m_RebateCounts[9201] = c.claimedCount;
    UIAwardsBoxPanel* box = Open(1, 9201, c.collect);
    EXPECT_EQ(Page(box->m_View, "colbtn"), c.page);
    m_Harness.Advance(0.5f);
    // Taken after the box has opened, so that anything sent by the show does not count as a claim.
    const size_t before = SentCount(c2s_request_rebate_present);

    ASSERT_TRUE(m_Harness.Driver().Tap("WT_AwardsBoxPanel.collectBtn"));
    m_Harness.Advance(0.5f);
    if (c.claims) {
        // Waits for a first claim and leaves the exact number to the comparison below, which would
        // also notice a second one.
        ASSERT_TRUE(
            m_Harness.RunUntil([&] { return SentCount(c2s_request_rebate_present) > before; }));
    }
    EXPECT_EQ(SentCount(c2s_request_rebate_present), before + (c.claims ? 1 : 0));
    EXPECT_EQ(box->IsShow(), !c.hides);
}

// A claimed rebate keeps the box open and sends nothing. A claimable one sends its claim and
// closes. Without the button, collect 0, the same tap simply closes the box.
INSTANTIATE_TEST_SUITE_P(States, CollectButtonTest,
                         ::testing::Values(ButtonCase{"Claimed", 1, 1, 3, false, false},
                                           ButtonCase{"Claimable", 1, 0, 2, true, true},
                                           ButtonCase{"WithoutTheButton", 0, 0, 0, false, true}),
                         zvtest::CaseName{});

TEST_F(UIAwardsBoxPanelTest, OnlyARebateIsClaimedAndAnUnknownIdShowsNothingNew) {
    // A present offered with the button is never claimed here, and the box stays.
    UIAwardsBoxPanel* box = Open(3, 77001, 1);
    // Page 1 appears for a present even though the button was asked for, and a click there neither
    // claims nor closes.
    EXPECT_EQ(Page(box->m_View, "colbtn"), 1);
    box->OnCollectBtnClick();
    EXPECT_TRUE(box->IsShow());

    box->Hide();
    m_Harness.Advance(0.5f);
    // No present has this id. The box takes over the id but finds nothing to draw, so the single
    // gold row of 77001 is still in the list.
    box = Open(3, 8888, 0);
    EXPECT_EQ(DropNames(*box),
              (std::vector<std::string>{UICommonFun::GetDropName(2, 0, 100, false)}))
        << "the earlier rows stay";
    EXPECT_EQ(box->_showID, 8888);
}

TEST_F(UIAwardsBoxPanelTest, TheShowIsLoggedWithTheRewardsOfTheRequestedBox) {
    // The listener is created before the box opens, so it already exists when the show is
    // reported.
    EventLogListener listener;
    Open(4, 9401, 0);
    // The line names the rewards in the order of the fixed list, money before card, and like that
    // list it leaves out the zero gold and the counter. The names are asked for with true here,
    // where the rows use false.
    const std::string line = "window shown: 30 | " + UICommonFun::GetDropName(1, 0, 50, true) +
                             " | " + UICommonFun::GetDropName(3, 1, 2, true);
    const std::vector<std::string> log = m_Harness.Log();
    // The line must match a log entry as a whole, so an additional reward at its end would fail
    // the test.
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
}

}  // namespace
