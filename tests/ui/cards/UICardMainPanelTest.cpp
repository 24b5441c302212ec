// The card collection window on the bundled data: the deck tabs and their pages, the purchase
// of the second page, the deck's make-up, the collection's sections, the occupation filter,
// "use" from the detail window into a free slot or by choosing a slot, and the tutorial step its
// close starts once a run.
#include "ui/cards/UICardMainPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/tables/QuestSetting.h"
#include "config/tables/SeasonSpecialCard.h"
#include "core/EventType.h"
#include "data/QuestData.h"
#include "data/RebateData.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "tests/ui/cards/CardWindowFixture.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

// Seeds decks, card rows, claim counts and config through the shared fixture, opens the collection
// window, taps its children by path and then reads the window's fields, its drawn pages or the
// request bodies sent. Seeding comes before Main() in these cases, so the window's first drawing
// already reflects it. Local effects are checked right after a tap, while whatever depends on the
// bundled server's answer is waited for with RunUntil. The value-parameterised suites reuse the
// same helpers with one struct per case.
constexpr const char* kView = "WT_CardMain";
std::string P(const std::string& child) {
    return std::string(kView) + ".subwnd." + child;
}

class CardMainTest : public zvtest::CardWindowTest {
protected:
    // Returns whatever the harness holds for the window after the open, so callers assert it is
    // not null before they read its fields.
    UICardMainPanel* Main() {
        Open(UI_WND::WT_CardMain);
        return m_Harness.Window<UICardMainPanel>(UI_WND::WT_CardMain);
    }
    // Key 86 is the reward that the purchase test sees claimed. A count of 1 makes the second page
    // available and shows the switch button, while 0 leaves the add button in its place.
    void ClaimSecondPage(int32_t count) { m_Harness.Data().m_Rebate.m_RebateCounts[86] = count; }
    // Card rows of occupation 1 and quality 1 beside the bundled 1 and 9.
    void AddCards(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            // The row is copied by value, so row 1 itself stays as it was and the copies differ
            // from it in the id alone. In the section test the order among them therefore comes
            // down to the id, highest first.
            CardSetting card = CardRow(1);
            card.cardid = id;
            Tables().m_CardSettings.Insert(id, card);
        }
        // A list filled before these rows were inserted would lack their ids. Emptying it makes
        // the next use build it from the changed table.
        Cards().m_AllCardSortList.clear();
    }
    // Sets the three things the season lead depends on here: the season index, the config switch
    // and the card ids of season row 1. That row has to exist in the bundled table, as the result
    // of Find is used unchecked.
    void SeasonCards(std::vector<int32_t> ids) {
        m_Harness.GetWorld().m_SeasonIndex = 1;
        SetConfig(static_cast<int32_t>(CONST_CONFIG_KEY::cskIsOpenSeasonSpecialCardLevel), 1);
        Tables().m_SeasonSpecialCards.Find(1)->cardid = std::move(ids);
    }
    // Bodies of the deck change requests sent so far in the test. The middle byte is the slot
    // counted from 1, so list index 4 goes out as 5. The outer two are both 1 in these cases,
    // where deck 1 receives card 1.
    std::vector<std::vector<uint8_t>> DeckChanges() {
        return m_Harness.SentBodies(c2s_change_battle_card_request);
    }
};

// Decks and pages count from 1 and tabs from 0, with five decks to a page. Deck 7 is thus on page
// (7 - 1) / 5 + 1 = 2 at tab (7 - 1) % 5 = 1. The cases take both ends of each page, where an
// error of one would show.
struct TabCase {
    int32_t deck;
    int32_t page;
    int selected;
};

class CardMainTabTest : public CardMainTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(CardMainTabTest, TheDeckInUseOpensItsPageWithItsTabSelectedAndTheOtherPageSelectsNone) {
    const TabCase& c = GetParam();
    // Without this claim the window offers the add button instead of the switch button, and the
    // tap further down would fail.
    ClaimSecondPage(1);
    Deck(c.deck, {});
    Cards().m_BattleCardGroups[0].m_Name = "main";

    UICardMainPanel* window = Main();

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_curShowGroupIndex, c.page);
    EXPECT_EQ(window->_tabList->selectedIndex(), c.selected);
    // Only deck 1 has a name; the others show their number.
    auto* first = dynamic_cast<platform::ui::Button*>(window->_tabList->GetChildAt(0));
    ASSERT_NE(first, nullptr);
    // Tab 0 is deck 1 on the first page but deck 6 on the second, so the expected title also
    // proves that the tabs were filled for the right page.
    EXPECT_EQ(first->title(), c.page == 1 ? "main" : "6");
    ASSERT_TRUE(D().Tap(P("switchBtn"))) << D().LastFailure();
    // 3 - page turns 1 into 2 and 2 into 1. The deck in use lies on the page just left, so no tab
    // may stay selected; a leftover index would mark a deck that is not in use.
    EXPECT_EQ(window->_curShowGroupIndex, 3 - c.page);
    EXPECT_EQ(window->_tabList->selectedIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Decks, CardMainTabTest,
                         ::testing::Values(TabCase{1, 1, 0}, TabCase{5, 1, 4}, TabCase{6, 2, 0},
                                           TabCase{7, 2, 1}, TabCase{10, 2, 4}),
                         [](const auto& info) { return "deck" + std::to_string(info.param.deck); });

TEST_F(CardMainTest, ATabTapSwitchesTheDeckInUseAndKeepsThePage) {
    Deck(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    UICardMainPanel* window = Main();
    ASSERT_NE(window, nullptr);

    // Tab indices start at 0, so index 2 on the first page is deck 3. Only deck 1 was filled,
    // which is why the make-up text has to turn empty after the switch.
    ASSERT_TRUE(D().TapItem(P("tabList"), 2)) << D().LastFailure();

    EXPECT_EQ(Cards().m_UseBattleCardGroup, 3);
    EXPECT_EQ(window->_tabList->selectedIndex(), 2);
    EXPECT_EQ(window->_cardGroup->text(), "") << "deck 3 is empty";
    // Exactly one request: redrawing the tabs after the switch must not send the change a second
    // time.
    EXPECT_EQ(m_Harness.SentBodies(c2s_change_battle_group_request).size(), 1u);
}

TEST_F(CardMainTest, TheSecondPageIsBoughtThroughItsRewardAndItsSyncSwapsTheButtons) {
    ClaimSecondPage(0);
    // Enough for the price of 100 that the message box quotes, so the claim is not held up by
    // missing gold.
    m_Harness.SetGold(1000);
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(D().Visible(P("addBtn")));
    EXPECT_FALSE(D().Visible(P("switchBtn")));

    ASSERT_TRUE(D().Tap(P("addBtn"))) << D().LastFailure();
    m_Harness.Advance(0.3f);
    ASSERT_TRUE(m_Harness.MessageBox().shown);
    // The price is part of the expected text, so a change of the bundled price breaks this line
    // and not the claim below.
    EXPECT_EQ(m_Harness.MessageBox().text, UICommonFun::FormatStr(UIText("unlockcardgroup"), 100));
    ASSERT_TRUE(D().Tap("WT_MessageBox.n9")) << D().LastFailure();

    const auto claims = m_Harness.SentBodies(c2s_request_rebate_present);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0], (std::vector<uint8_t>{86, 0, 0, 0, 0, 0, 1}))
        << "reward, parameter, count";
    // The claim only asks the server. The buttons swap once its answer has been handled, hence the
    // wait instead of an immediate check.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return D().Visible(P("switchBtn")); }));
    EXPECT_FALSE(D().Visible(P("addBtn")));
}

// The text "x" is a marker and not the expected string. Case values are built before a fixture has
// started the harness, so localised names cannot be looked up there and the test body puts the
// real text together.
struct MakeUpCase {
    const char* name;
    std::array<int32_t, 10> deck;
    std::string text;
};

class CardMainMakeUpTest : public CardMainTest, public ::testing::WithParamInterface<MakeUpCase> {};

// Cards 1 and 9 share occupation 1 and card 3 has occupation 3, so the deck {1, 9, 3} reads as the
// first name with x2 and the third with x1. Each entry ends in a space, the last one too. The
// zeros are empty slots and add nothing.
TEST_P(CardMainMakeUpTest, TheDeckMakeUpCountsEachOccupationOnce) {
    Own({{1, 1, 0}, {3, 1, 0}, {9, 1, 0}});
    Deck(1, GetParam().deck);
    UICardMainPanel* window = Main();
    ASSERT_NE(window, nullptr);
    const std::string want = GetParam().text == "x"
                                 ? UIText("occupation1") + "x2 " + UIText("occupation3") + "x1 "
                                 : GetParam().text;
    EXPECT_EQ(window->_cardGroup->text(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, CardMainMakeUpTest,
    ::testing::Values(MakeUpCase{"twoOccupations", {1, 9, 3, 0, 0, 0, 0, 0, 0, 0}, "x"},
                      MakeUpCase{"empty", {}, ""},
                      // An id without a row counts nowhere.
                      MakeUpCase{"unknownCard", {99, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""}),
    [](const auto& info) { return info.param.name; });

// Holds the season's card ids and the whole order expected from them. The order in which the
// season ids are given does not matter: {1, 12} still puts 12 ahead of 1, as in the sorted list.
struct SectionCase {
    const char* name;
    std::vector<int32_t> season;
    std::vector<int32_t> order;
};

class CardMainSectionTest : public CardMainTest,
                            public ::testing::WithParamInterface<SectionCase> {};

// Occupation 1 sorted 14, 13, 12, 11, 9, 1; 9 and 12 in the deck; 13 and 14 not owned.
TEST_P(CardMainSectionTest, SeasonCardsLeadThenTheDeckThenOwnedThenNotOwned) {
    // The rows go in before the window opens, since its sections are built from the card table.
    AddCards({11, 12, 13, 14});
    SeasonCards(GetParam().season);
    Own({{1, 1, 0}, {9, 1, 0}, {11, 1, 0}, {12, 1, 0}});
    Deck(1, {9, 12, 0, 0, 0, 0, 0, 0, 0, 0});
    UICardMainPanel* window = Main();
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(D().Choose(P("careerCombo"), 1)) << D().LastFailure();  // value "1"

    EXPECT_EQ(window->_allOccTypes, std::vector<int32_t>{1});
    EXPECT_EQ(window->_tempAllCardIDs, GetParam().order);
    // The filter leaves a single section, so row 0 of the outer list holds all the cards of
    // occupation 1 in a list of its own.
    auto* section = dynamic_cast<platform::ui::Component*>(D().Find(P("cardList"), 0));
    ASSERT_NE(section, nullptr);
    auto* cards = dynamic_cast<platform::ui::List*>(section->GetChildByPath("CardList"));
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->numItems(), static_cast<int>(GetParam().order.size()));
    for (int i = 0; i < cards->numItems(); ++i) {
        const int32_t id = GetParam().order[i];
        auto* row = dynamic_cast<platform::ui::Component*>(cards->GetChildAt(i));
        // Repeats the deck set above, cards 9 and 12. Page 0 of "used" marks a card in the deck
        // and page 1 one outside it, and this must hold wherever the season rule has moved the
        // card.
        const bool inDeck = id == 9 || id == 12;
        EXPECT_EQ(row->GetController("used")->selectedIndex(), inDeck ? 0 : 1) << "card " << id;
    }
}

// With season cards {12, 14}, 12 leads, then 9 from the deck, then 11 and 1 as owned. Card 14 is
// not lifted, because it is not owned, and stays in the last block before 13. With {1, 12}, card 1
// comes before 9 although only 9 is in the deck, so the season rule outranks the deck rule.
INSTANTIATE_TEST_SUITE_P(
    Seasons, CardMainSectionTest,
    ::testing::Values(SectionCase{"inDeckAndNotOwned", {12, 14}, {12, 9, 11, 1, 14, 13}},
                      SectionCase{"ownedOutsideTheDeck", {1, 12}, {12, 1, 9, 11, 14, 13}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CardMainTest, TheFilterAllBringsBackOneSectionPerOccupationOfTheCombo) {
    UICardMainPanel* window = Main();
    ASSERT_NE(window, nullptr);
    // Opening without a choice equals the filter "all": eight occupations, one section each. Entry
    // 0 has to restore all eight after a narrower choice, not just add to the section left.
    EXPECT_EQ(window->_allOccTypes, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(D().Choose(P("careerCombo"), 3));
    EXPECT_EQ(D().NumItems(P("cardList")), 1);
    ASSERT_TRUE(D().Choose(P("careerCombo"), 0));
    EXPECT_EQ(D().NumItems(P("cardList")), 8);
}

TEST_F(CardMainTest, UseFillsTheLowerOfTwoEmptySlots) {
    Own({{1, 1, 0}, {2, 1, 0}});
    // The zeros at indices 2 and 6 are slots 3 and 7. The request has to name slot 3, so the
    // search runs from the front and stops at the first free one.
    Deck(1, {2, 3, 0, 4, 5, 6, 0, 8, 9, 10});
    ASSERT_NE(Main(), nullptr);
    // The detail window opens on top of the collection, which has to be there already, as it is
    // the one that places the card.
    Open(UI_WND::WT_CardDetail, 1, 1);

    ASSERT_TRUE(D().Tap("WT_CardDetail.entranceBtn")) << D().LastFailure();
    m_Harness.Advance(0.5f);

    EXPECT_EQ(DeckChanges(), (std::vector<std::vector<uint8_t>>{{1, 3, 1}}));
    EXPECT_FALSE(Shown(UI_WND::WT_CardDetail));
}

TEST_F(CardMainTest, UseOnAFullDeckWobblesTheSlotsUntilOneIsTapped) {
    Own({{1, 1, 0}, {2, 1, 0}});
    // Ten cards and no zero, so there is no free slot to fill and the window has to wait for the
    // player to choose one.
    Deck(1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    UICardMainPanel* window = Main();
    ASSERT_NE(window, nullptr);

    // Called directly instead of through the detail window, so the samples below count time from
    // the start of the wobble.
    window->ShowUseCard(1);
    EXPECT_EQ(D().Page("WT_CardMain.subwnd", "selectedBox"), 1);
    EXPECT_EQ(window->_selectedCardID, 1);
    platform::ui::Object* slot = D().Find(P("usecard"), 4);
    ASSERT_NE(slot, nullptr);
    // +3 degrees in 0.115 s, then +3 to -3 and back, 0.23 s each way.
    struct Sample {
        float at;
        float rotation;
    };
    float now = 0;
    // Advance takes a step and not a point in time, so each pass moves on by the difference to the
    // last sample. The sample at 0.23 s lies halfway through the swing from 3 to -3 and is
    // therefore 0. The tolerance of 1 degree leaves room for frame steps.
    for (const Sample& s : {Sample{0.115f, 3}, Sample{0.23f, 0}, Sample{0.345f, -3},
                            Sample{0.575f, 3}, Sample{0.805f, -3}}) {
        m_Harness.Advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(slot->rotation(), s.rotation, 1.0f) << "at " << s.at << " s";
    }
    m_Harness.Advance(5.0f);
    EXPECT_TRUE(platform::ui::Toolkit::Inst()->GetTweens().IsTweening(slot)) << "without end";

    ASSERT_TRUE(D().TapItem(P("usecard"), 4)) << D().LastFailure();
    EXPECT_EQ(DeckChanges(), (std::vector<std::vector<uint8_t>>{{1, 5, 1}}));
    EXPECT_EQ(window->_selectedCardID, 0);
    EXPECT_EQ(D().Page("WT_CardMain.subwnd", "selectedBox"), 0);
    // Ending the tween is not enough: a slot stopped in mid-swing would stay tilted, so the choice
    // has to set the rotation back as well.
    EXPECT_FLOAT_EQ(slot->rotation(), 0.0f);
}

// The deck has nine free slots, so a card with a record would be sent off at once. No selection
// and no request show that the missing record stops the call before a slot is looked for.
TEST_F(CardMainTest, UseOfACardWithoutARecordDoesNothing) {
    Own({{1, 1, 0}});
    Deck(1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    UICardMainPanel* window = Main();
    ASSERT_NE(window, nullptr);
    window->ShowUseCard(2);
    EXPECT_EQ(window->_selectedCardID, 0);
    EXPECT_TRUE(DeckChanges().empty());
}

TEST_F(CardMainTest, ClosingWithTheMainLineAt103StartsGuide43OnceARun) {
    QuestSetting quest;
    quest.questid = 103;
    quest.achievetype = 14;  // the highest card level
    quest.achievecount = 3;
    Tables().m_QuestSettings.Insert(103, quest);
    m_Harness.Data().m_Quest.m_MainLineQuestID = 103;
    // The best card is at level 2, below the 3 the quest asks for, so the quest's goal is still
    // open when the window closes.
    Own({{1, 2, 0}});
    UIManager::Inst->m_RunFlags.m_IsLoginShowGuide43 = true;

    // The first close uses up the flag, so the second finds it cleared and must not start the
    // guide again.
    for (int run = 0; run < 2; ++run) {
        ASSERT_NE(Main(), nullptr);
        Close(UI_WND::WT_CardMain);
        EXPECT_EQ(Shown(UI_WND::WT_GuidePanel), run == 0) << "close " << run + 1;
        // Without this hide a guide left from the first close would still be on screen and the
        // second check could not tell it from a new one.
        m_Harness.Hide(UI_WND::WT_GuidePanel);
        m_Harness.Advance(0.5f);
    }
    EXPECT_FALSE(UIManager::Inst->m_RunFlags.m_IsLoginShowGuide43);
    // The flag lives on the shared manager instance, so it is set again for whatever runs
    // afterwards.
    UIManager::Inst->m_RunFlags.m_IsLoginShowGuide43 = true;
}

}  // namespace
