// The battle screen's money, its two purchase buttons and the stage-count label over the battle
// store's states (the prices themselves are the store's and tested with it): the labels and
// their colours, and what a tap on each button sends or refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextField.h"
#include "tests/support/BattleScreenFixture.h"

using namespace game;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

struct MoneyCase {
    const char* name;
    int32_t slots;
    int32_t money;
    int32_t refreshes;
    int32_t buff1;
    int32_t buff2;
    std::string slotLabel;
    uint32_t slotColour;
    std::string refreshLabel;
    uint32_t refreshColour;
    // What a tap on each button does: sent, or the error shown.
    bool slotSent;
    int32_t slotError;
    bool refreshSent;
    int32_t refreshError;
};

class BattleMoneyTest : public zvtest::BattleMainTest,
                        public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(BattleMoneyTest, LabelsShowThePricesInTheirColourAndTheButtonsFollowTheStoresRules) {
    const MoneyCase& c = GetParam();
    // Slot prices by slot count, the last one for every count past the list; a refresh costs 10
    // per refresh made, at most 25 in a player battle; 6 slots at most.
    SetConfig(6, 0, {75, 20, 40});
    SetConfig(7, 10);
    SetConfig(8, 25);
    SetConfig(14, 6);
    B().m_MatchType = BattleData::smrtMatchPlayer;
    B().m_BattleCardCount = c.slots;
    B().m_BattleMoney = c.money;
    B().m_RefreshCount = c.refreshes;
    B().m_SceneBuffID1 = c.buff1;
    B().m_SceneBuffID2 = c.buff2;
    UIBattleMain* window = Open();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(D().Text(P("income")), std::to_string(c.money));
    EXPECT_EQ(D().Text(P("btnL.value")), c.slotLabel);
    EXPECT_EQ(window->_countCost->color(), c.slotColour);
    EXPECT_EQ(D().Text(P("btnR.value")), c.refreshLabel);
    EXPECT_EQ(window->_refreshCost->color(), c.refreshColour);
    EXPECT_FALSE(D().Grayed(P("btnL")));
    EXPECT_FALSE(D().Grayed(P("btnR")));

    ASSERT_TRUE(D().Tap(P("btnL"))) << D().LastFailure();
    ASSERT_TRUE(D().Tap(P("btnR"))) << D().LastFailure();
    EXPECT_EQ(Sent(c2s_add_battle_card_count_request).size(), c.slotSent ? 1u : 0u);
    EXPECT_EQ(Sent(c2s_refresh_hand_cards_request).size(), c.refreshSent ? 1u : 0u);
    std::vector<std::string> errors;
    for (int32_t error : {c.slotError, c.refreshError}) {
        if (error != 0) {
            errors.push_back(ErrorText(error));
        }
    }
    EXPECT_EQ(m_Harness.Notices(), errors);
}

INSTANTIATE_TEST_SUITE_P(
    States, BattleMoneyTest,
    ::testing::Values(
        // At the slot maximum the label says so in white and a tap is refused whatever the money.
        MoneyCase{"SlotMaximum", 6, 1000, 0, 0, 0, "已满", kWhite, "0", kWhite, false, 9, true, 0},
        // Two halving buffs on 75: 37, then 18.
        MoneyCase{"TwoHalvingBuffs", 0, 18, 1, 4, 4, "18", kWhite, "10", kWhite, true, 0, true, 0},
        MoneyCase{"MoneyEqualToBothPrices", 1, 20, 2, 0, 0, "20", kWhite, "20", kWhite, true, 0,
                  true, 0},
        // The refresh price stops at its cap.
        MoneyCase{"ShortOfTheSlot", 2, 39, 4, 0, 0, "40", kRed, "25", kWhite, false, 10, true, 0},
        MoneyCase{"ShortOfTheRefresh", 0, 19, 2, 4, 0, "37", kRed, "20", kRed, false, 10, false,
                  8}),
    [](const auto& info) { return std::string(info.param.name); });

using BattleCountTest = zvtest::BattleMainTest;

TEST_F(BattleCountTest, TheStageCountShowsUsedAndAvailableSlotsAndFollowsTheSyncs) {
    B().m_BattleCardCount = 3;
    B().m_BattleCards = {{1, 0x40000011u, 1}, {0, 0, 0}, {4, 0x40000012u, 0}};
    Open();
    EXPECT_EQ(D().Text(P("battleCount")), "2/3");

    B().m_BattleCardCount = 4;
    B().m_BattleMoney = 7;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncBattleCardCount);
    EXPECT_EQ(D().Text(P("battleCount")), "2/4");
    EXPECT_EQ(D().Text(P("income")), "7");

    B().m_BattleCards.push_back({5, 0x40000013u, 1});
    m_Harness.Fire(EVENT_TYPE_N_OnSyncTowerLife);
    EXPECT_EQ(D().Text(P("battleCount")), "3/4");
}

}  // namespace
