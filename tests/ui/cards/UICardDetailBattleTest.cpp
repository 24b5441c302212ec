// The battlefield card window on the bundled data: a unit of either side with that side's
// units listed, the unit's attack speed, the server's attributes for the unit shown, a hand card
// at its level, and selling the player's own unit.
#include "ui/cards/UICardDetailBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/BattleData.h"
#include "net/NetProtocol.h"
#include "platform/ui/List.h"
#include "tests/ui/cards/CardWindowFixture.h"
#include "ui/core/UICommonFun.h"
#include "world/Npc.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_CardDetailBattle";
std::string P(const std::string& child) {
    return std::string(kView) + "." + child;
}

// The request test below compares these ids byte by byte, so changing kTheirs2 means changing the
// expected body there.
constexpr uint32_t kOwn1 = 0x40000301;
constexpr uint32_t kOwn2 = 0x40000302;
constexpr uint32_t kTheirs1 = 0x40000201;
constexpr uint32_t kTheirs2 = 0x40000202;

class CardDetailBattleTest : public zvtest::CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        // Makes kRole the player the world belongs to, so that units employed by kRole count as
        // the player's own and the others as the opponent's.
        m_Harness.GetWorld().m_ClientPlayerID = zvtest::WindowHarness::kRole;
        // The server's answers would overwrite what a case writes into the battle store.
        m_Harness.Server().SetRule(
            {c2s_request_npc_attribute, {}, {testpeer::GameServerPeer::Answer{}}});
    }
    BattleData& B() { return m_Harness.Data().m_Battle; }
    // Enters the unit in two places: the world, which holds its level and speed, and the card list
    // of its side. The order of calls is the order of the list, which the selection and row tap
    // cases rely on.
    void Unit(uint32_t id, int32_t card, bool own, int32_t speed = 100) {
        Npc* npc = m_Harness.GetWorld().NewNpc(id);
        ASSERT_NE(npc, nullptr);
        npc->m_CardID = static_cast<uint8_t>(card);
        npc->m_CardLevel = 2;
        npc->m_StarLevel = 1;
        npc->m_AttackSpeed = speed;
        npc->m_Employer = own ? zvtest::WindowHarness::kRole : 9001;
        (own ? B().m_BattleCards : B().m_DestBattleCards).push_back({card, id, 1});
    }
    // In the unit cases p1 is the unit's id and p4 is 0. In the hand card case p1 is the card's id
    // and p4 its level.
    UICardDetailBattle* Show(int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
        Open(UI_WND::WT_CardDetailBattle, p1, p2, p3, p4);
        return m_Harness.Window<UICardDetailBattle>(UI_WND::WT_CardDetailBattle);
    }
};

TEST_F(CardDetailBattleTest, AnOpponentsUnitListsTheOpponentsUnitsSelectsItAndOffersNoSale) {
    Unit(kOwn1, 4, true);
    B().m_DestBattleCards.push_back({0, 0, 0});  // a free entry before the tapped unit's
    Unit(kTheirs1, 3, false);
    Unit(kTheirs2, 2, false);

    UICardDetailBattle* window = Show(static_cast<int32_t>(kTheirs2), 0, 1, 0);

    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->_isSelfCardList);
    // The own unit is absent, so the right side was listed, and the free entry is skipped. That is
    // why kTheirs2 is selected at index 1 although it is third in the store.
    EXPECT_EQ(window->_allCardList, (std::vector<uint32_t>{kTheirs1, kTheirs2}));
    EXPECT_EQ(window->_usedList->selectedIndex(), 1);
    EXPECT_EQ(D().Page(kView, "haveTabList"), 0);
    EXPECT_FALSE(D().Visible(P("sellBtn")));
    // One request goes out, carrying the unit's id with the lowest byte first: 0x40000202 becomes
    // 02 02 00 40.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_npc_attribute),
              (std::vector<std::vector<uint8_t>>{{0x02, 0x02, 0x00, 0x40}}));
}

TEST_F(CardDetailBattleTest, TheServersAttributesShowOnlyOnceTheAnswerForThisUnitCame) {
    Unit(kOwn1, 4, true);
    Unit(kOwn2, 5, true);
    B().m_Attack = 999;  // the answer for another unit
    UICardDetailBattle* window = Show(static_cast<int32_t>(kOwn1), 0, 1, 0);
    ASSERT_NE(window, nullptr);
    // Card 4 (attack 90) at level 2 (rate 11000).
    EXPECT_EQ(D().Text(P("attcValue")), "99");
    EXPECT_TRUE(D().Visible(P("sellBtn")));

    // The event says which unit the answer belongs to. The window shows kOwn1, so an answer for
    // kOwn2 must not make it read the store.
    m_Harness.Fire(EVENT_TYPE_N_OnRespondNpcAttribute, static_cast<int32_t>(kOwn2));
    EXPECT_EQ(D().Text(P("attcValue")), "99") << "another unit's answer";

    // The store is written before the event, because the window reads attack and selling price
    // from it when the event arrives.
    B().m_Attack = 100;
    B().m_SellMoney = 10;
    m_Harness.Fire(EVENT_TYPE_N_OnRespondNpcAttribute, static_cast<int32_t>(kOwn1));
    EXPECT_EQ(D().Text(P("attcValue")), "100");
    EXPECT_EQ(D().Text(P("sellBtn.title")), UICommonFun::FormatStr(UIText("SellBtn"), 10));
}

struct SpeedCase {
    int32_t speed;
    std::string shown;
};

class CardDetailBattleSpeedTest : public CardDetailBattleTest,
                                  public ::testing::WithParamInterface<SpeedCase> {};

// The value is rounded to two decimals and then loses its trailing zeros: 100 / 75 gives 1.33, 100
// / 40 gives 2.5 and 100 / 100 gives 1. A speed of 0 shows an empty value instead of dividing by
// zero.
TEST_P(CardDetailBattleSpeedTest, AUnitsAttackSpeedIsAHundredOverItsSpeedWithoutTrailingZeros) {
    Unit(kOwn1, 4, true, GetParam().speed);
    ASSERT_NE(Show(static_cast<int32_t>(kOwn1), 0, 0, 0), nullptr);
    EXPECT_EQ(D().Text(P("attcspeedValue")),
              UICommonFun::FormatStr(UIText("attackspeed"), GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Speeds, CardDetailBattleSpeedTest,
                         ::testing::Values(SpeedCase{75, "1.33"}, SpeedCase{0, ""},
                                           SpeedCase{100, "1"}, SpeedCase{40, "2.5"},
                                           // 0.125 keeps the even digit.
                                           SpeedCase{800, "0.12"}),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores, so the
                             // speed serves as a name as long as it is not negative and appears
                             // once in the list.
                             return "speed" + std::to_string(info.param.speed);
                         });

TEST_F(CardDetailBattleTest, AHandCardWithANegativeLevelIsShownAtLevelOne) {
    // The level of -3 is raised to 1, where card 4 shows its plain attack of 90. A hand card has
    // no unit in the world, so there is nothing to sell and no attributes to ask the server for.
    UICardDetailBattle* window = Show(4, 0, 0, -3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_cardLevel, 1);
    EXPECT_EQ(D().Text(P("attcValue")), "90");
    EXPECT_EQ(D().Page(kView, "haveTabList"), 1);
    EXPECT_FALSE(D().Visible(P("sellBtn")));
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_npc_attribute).empty());
}

TEST_F(CardDetailBattleTest, SellingTheOwnUnitSendsItsCardAndCloses) {
    Unit(kOwn1, 4, true);
    ASSERT_NE(Show(static_cast<int32_t>(kOwn1), 0, 1, 0), nullptr);
    ASSERT_TRUE(D().Tap(P("sellBtn"))) << D().LastFailure();
    m_Harness.Advance(0.5f);
    // The body is the single byte 4, the card's id, and not the four bytes of the unit's id that
    // opened the window.
    EXPECT_EQ(m_Harness.SentBodies(c2s_sell_battle_card_request),
              (std::vector<std::vector<uint8_t>>{{4}}));
    EXPECT_FALSE(Shown(UI_WND::WT_CardDetailBattle));
}

TEST_F(CardDetailBattleTest, ARowTapShowsThatUnit) {
    Unit(kOwn1, 4, true);
    Unit(kOwn2, 5, true);
    UICardDetailBattle* window = Show(static_cast<int32_t>(kOwn1), 0, 1, 0);
    ASSERT_NE(window, nullptr);
    // Row 1 is kOwn2, the second unit entered. The tap has to change unit and card together in the
    // window already open, otherwise it would show one unit's numbers under another's card.
    ASSERT_TRUE(D().TapItem(P("usedList"), 1)) << D().LastFailure();
    EXPECT_EQ(window->_npcID, kOwn2);
    EXPECT_EQ(window->_cardID, 5);
}

}  // namespace
