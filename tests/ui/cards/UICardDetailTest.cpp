// The card detail window on the bundled cards: what a season special card shows at its raised
// level, the copies bar, the level-up button and its cost by what the player holds, the empty
// look of a card without a row, and the model giving way to the level-up result window.
#include "ui/cards/UICardDetail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConstConfigKey.h"
#include "core/LogicDef.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "tests/ui/cards/CardWindowFixture.h"
#include "ui/cards/UICardUpSucPanel.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_CardDetail";
std::string P(const std::string& child) {
    return std::string(kView) + "." + child;
}

class CardDetailTest : public zvtest::CardWindowTest {
protected:
    // Most cases pass 1 as the second value, as the use button is offered with it. With 0 the
    // button is left out even for a card that could be used.
    UICardDetail* Detail(int32_t cardID, int32_t operate = 1) {
        Open(UI_WND::WT_CardDetail, cardID, operate);
        return m_Harness.Window<UICardDetail>(UI_WND::WT_CardDetail);
    }
};

TEST_F(CardDetailTest, ASeasonSpecialCardShowsItsRaisedLevelAndSkillsButValuesAtItsOwnLevel) {
    m_Harness.GetWorld().m_SeasonIndex = 1;  // cards 5 and 6
    SetConfig(static_cast<int32_t>(CONST_CONFIG_KEY::cskIsOpenSeasonSpecialCardLevel), 1);
    SetConfig(static_cast<int32_t>(CONST_CONFIG_KEY::cskSeasonSpecialCardLevel), 9);
    // The card is owned at level 3 and raised to 9 by the settings above, so each check below can
    // tell which of the two levels the window used.
    Own({{5, 3, 4}});

    ASSERT_NE(Detail(5), nullptr);

    EXPECT_EQ(D().Text(P("currentLvl")), "9");
    EXPECT_EQ(D().Page(kView, "stCard"), 1);
    EXPECT_EQ(D().Text(P("skillDesc")),
              UIText("cardskill3") + Cards().GetCardSkillDesc(5, 3, 9, 0));
    // Guards the check above: if both levels gave the same words, it would pass whichever level
    // the window had used.
    EXPECT_NE(Cards().GetCardSkillDesc(5, 3, 9, 0), Cards().GetCardSkillDesc(5, 3, 3, 0))
        << "the fixture's skill reads differently at the two levels";
    // Card 5 (attack 150, life 650) at quality 3 level 3 (rate 12100).
    EXPECT_EQ(D().Text(P("attcValue")), "181");
    EXPECT_EQ(D().Text(P("lifeValue")), "786");
    // The preview marks use level 3: the level-4 skill is still locked.
    ASSERT_EQ(D().NumItems(P("preview.list")), 2);
    auto* row = dynamic_cast<platform::ui::Component*>(D().Find(P("preview.list"), 1));
    ASSERT_NE(row, nullptr);
    auto* icon = dynamic_cast<platform::ui::Loader*>(row->GetChildByPath("icon"));
    ASSERT_NE(icon, nullptr);
    // Level 3 is below the 4 this skill needs, so it is locked. Judged by the raised level 9 it
    // would be open.
    EXPECT_EQ(icon->url(), UICardDetail::kLockedSkillIcon);
}

struct BarCase {
    const char* name;
    int32_t copies;
    int32_t required;
    float width;
};

class CardDetailBarTest : public CardDetailTest, public ::testing::WithParamInterface<BarCase> {};

// The full bar is 180 wide. Holding 5 of 10 gives 90, and 12 of 10 stops at 180 instead of growing
// past the frame. With 0 required, the test for holding enough comes before the division, so the
// bar is full and nothing is divided by zero.
TEST_P(CardDetailBarTest, TheCopiesBarIsTheShareOfTheNextLevelsCopies) {
    const BarCase& c = GetParam();
    // The card is at level 3, so the row that counts is that of level 4, the level it would reach.
    UpRow(1, 4).requireselfcount = c.required;
    Own({{1, 3, c.copies}});

    ASSERT_NE(Detail(1), nullptr);

    EXPECT_EQ(D().Text(P("lvlvalue")), std::to_string(c.copies) + "/" + std::to_string(c.required));
    EXPECT_FLOAT_EQ(D().Width(P("lvlbar")), c.width);
}

INSTANTIATE_TEST_SUITE_P(Cases, CardDetailBarTest,
                         ::testing::Values(BarCase{"half", 5, 10, 90}, BarCase{"more", 12, 10, 180},
                                           // Holding at least what is needed comes first.
                                           BarCase{"noneNeeded", 5, 0, 180},
                                           BarCase{"noneHeld", 0, 10, 0}),
                         [](const auto& info) { return info.param.name; });

struct UpCase {
    const char* name;
    int32_t level;
    int32_t copies;
    int32_t money;
    int32_t stones;
    bool visible;
    bool grey;
    // The cost text with its colours; "" when not checked.
    std::string cost;
    // The notice a tap shows; 0 for none.
    int32_t error;
    bool sends;
};

class CardDetailUpTest : public CardDetailTest, public ::testing::WithParamInterface<UpCase> {};

// Only missing copies turn the button grey. Missing money or stones shows as red in the cost, and
// the button still takes the tap, so the player learns the reason from the notice. No request may
// leave in any of these cases.
TEST_P(CardDetailUpTest, TheLevelUpButtonShowsItsCostAndTellsWhatIsMissingOnlyOnTheTap) {
    const UpCase& c = GetParam();
    Own({{1, c.level, c.copies}});
    m_Harness.SetMoney(c.money);
    m_Harness.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctUpCardStone), c.stones);

    ASSERT_NE(Detail(1), nullptr);

    ASSERT_EQ(D().Visible(P("upBtn")), c.visible);
    // At the highest level there is no button to tap, so the test ends after the text that
    // replaces the copies count.
    if (!c.visible) {
        EXPECT_EQ(D().Text(P("lvlvalue")), UIText("maxLv"));
        return;
    }
    EXPECT_EQ(D().Grayed(P("upBtn")), c.grey);
    if (!c.cost.empty()) {
        EXPECT_EQ(D().Text(P("upBtn.cost")), c.cost);
    }
    ASSERT_TRUE(D().Tap(P("upBtn"))) << D().LastFailure();
    m_Harness.Advance(0.1f);
    if (c.error != 0) {
        EXPECT_TRUE(Noticed(ErrorText(c.error))) << "error " << c.error;
    }
    EXPECT_EQ(m_Harness.SentBodies(c2s_up_card_level_request).size(), c.sends ? 1u : 0u);
}

// The price is that of the next level. From level 1, holding 10 of 20 money gives error 6 and 1 of
// 2 copies gives error 7. From level 3, 1000 money covers the 150, but 0 of 1 stone gives error
// 31, with just the stone part in red. At level 5 the button is gone, however many copies are
// held.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardDetailUpTest,
    ::testing::Values(
        // Level 2 of quality 1: 20 money, no stones, 2 copies.
        UpCase{"affordable", 1, 3, 1000, 0, true, false, "[color=#FFFFFF]金币20[/color]", 0, true},
        UpCase{"moneyShort", 1, 3, 10, 0, true, false, "[color=#FF0000]金币20[/color]", 6, false},
        UpCase{"copiesShort", 1, 1, 1000, 0, true, true, "", 7, false},
        // Level 4: 150 money and 1 stone.
        UpCase{"stonesShown", 3, 10, 1000, 0, true, false,
               "[color=#FFFFFF]金币150[/color] [color=#FF0000]升级石1[/color]", 31, false},
        UpCase{"maxLevel", 5, 30, 1000, 5, false, false, "", 0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(CardDetailTest, UseIsOfferedOnlyForARecordedCardOutsideTheDeck) {
    Own({{1, 1, 0}, {2, 1, 0}});
    Deck(1, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    struct Case {
        int32_t card;
        int32_t operate;
        int page;
    };
    // Page 0 offers the use button. Card 1 is owned and outside the deck, so it gets it. Card 2 is
    // already in the deck, card 3 is not owned, and the last case is card 1 again with 0 as the
    // second value.
    for (const Case& c : {Case{1, 1, 0}, Case{2, 1, 1}, Case{3, 1, 1}, Case{1, 0, 1}}) {
        ASSERT_NE(Detail(c.card, c.operate), nullptr);
        EXPECT_EQ(D().Page(kView, "useBtn"), c.page) << "card " << c.card << " p2 " << c.operate;
        Close(UI_WND::WT_CardDetail);
    }
}

TEST_F(CardDetailTest, AReusedWindowShowsNothingOfThePreviousCardForACardWithoutARow) {
    Own({{1, 2, 1}});
    // Fills the window first, and the assertion below makes sure of it. Without old text in the
    // fields, the empty ones at the end would prove nothing about clearing.
    ASSERT_NE(Detail(1), nullptr);
    ASSERT_FALSE(D().Text(P("heroname")).empty());
    Close(UI_WND::WT_CardDetail);

    ASSERT_NE(Detail(0), nullptr);

    for (const char* field : {"heroname", "attcValue", "lifeValue", "currentLvl", "skillDesc"}) {
        EXPECT_EQ(D().Text(P(field)), "") << field;
    }
    EXPECT_FALSE(D().Visible(P("upBtn")));
    EXPECT_EQ(D().NumItems(P("preview.list")), 0);
    EXPECT_EQ(D().Page(kView, "useBtn"), 1);
}

TEST_F(CardDetailTest, TheModelGivesWayToTheLevelUpResultAndComesBackWithoutItsShowAnimation) {
    // Level 2 costs 20 money and 2 copies, so 3 copies and 1000 money make sure that the level-up
    // goes through.
    Own({{1, 1, 3}});
    m_Harness.SetMoney(1000);
    UICardDetail* detail = Detail(1);
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->_showObj, nullptr);
    EXPECT_TRUE(detail->_showObj->_isPlayUIShow);

    ASSERT_TRUE(D().Tap(P("upBtn"))) << D().LastFailure();
    // The result window opens after the server has answered the request, so the test waits for it
    // to appear instead of for a fixed time.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Shown(UI_WND::WT_CardUpSucPanel); }));
    EXPECT_EQ(detail->_showObj, nullptr) << "both models never show at once";
    EXPECT_EQ(D().Text(P("currentLvl")), "2") << "the level-up redraws the detail";

    m_Harness.Advance(1.6f);
    ASSERT_TRUE(D().Tap("WT_CardUpSucPanel.modelClose")) << D().LastFailure();
    m_Harness.Advance(0.5f);
    ASSERT_FALSE(Shown(UI_WND::WT_CardUpSucPanel));
    // The model dropped for the result window has been built anew. This time it must not play its
    // show animation, which belongs to opening the detail, but go straight to its idle one.
    ASSERT_NE(detail->_showObj, nullptr);
    EXPECT_FALSE(detail->_showObj->_isPlayUIShow);
    EXPECT_EQ(detail->_showObj->_uiDefaultAni, "battle_idle");
}

}  // namespace
