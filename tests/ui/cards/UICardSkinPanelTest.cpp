// The skin window on card 4 of the bundled data (skins 81 and 82 listed, 83 not): the rows, the
// selection on show, what a skin not obtained tells, putting a skin on through the bundled game
// server, and the model of a look without a model record.
#include "ui/cards/UICardSkinPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "config/tables/CardSkinSetting.h"
#include "net/NetProtocol.h"
#include "platform/ui/List.h"
#include "tests/ui/cards/CardWindowFixture.h"

using namespace game;

namespace {

// Opens the skin window for card 4 from a known set of card and skin records, then taps rows and
// the use button and reads the selection, the state page and the requests sent. Row 0 is the
// default look with skin id 0, and row n shows entry n - 1 of the window's id list. A skin is only
// put on once the server's answer has changed the card's record, so that case waits for the record
// before it checks the drawing. The last case looks at what the card windows hold and give back.
constexpr const char* kView = "WT_CardSkinPanel";
std::string P(const std::string& child) {
    return std::string(kView) + "." + child;
}

class CardSkinTest : public zvtest::CardWindowTest {
protected:
    // Card 4 at level `level` wearing `worn`, with skin 81 obtained and not yet seen.
    UICardSkinPanel* Skins(int32_t level, int32_t worn) {
        // Both stores are emptied so that a second call in the same test keeps nothing of the
        // first. The records have to be in place before the open.
        Cards().m_CardList.clear();
        Cards().m_CardSkinInfos.clear();
        // Level 0 leaves card 4 without a record, which is how the tests stand for a card not
        // owned.
        if (level > 0) {
            m_Harness.GiveCard(4, level, 0, worn);
        }
        Cards().UpdateCardSkinInfo(81, 1, 0);
        Open(UI_WND::WT_CardSkinPanel, 4);
        return m_Harness.Window<UICardSkinPanel>(UI_WND::WT_CardSkinPanel);
    }
    // Text of the skin table by key. For skin 82 the tests read key 182 as its description and 282
    // as the notice on how to get it.
    std::string SkinText(int32_t key) const {
        return ConfigManager::Inst->GetStr(LAN_TYPE::CardSkinTB, key);
    }
};

// Skin 81 is the first id of the list but the second row, because the default look takes row 0.
// The two listed skins thus give three rows and a selected index of 1.
TEST_F(CardSkinTest, ListsTheDefaultLookThenTheShownSkinsAndSelectsTheOneWorn) {
    UICardSkinPanel* window = Skins(1, 81);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_showSkinIDList, (std::vector<int32_t>{81, 82}));
    EXPECT_EQ(D().NumItems(P("list")), 3) << "83 is not shown";
    EXPECT_EQ(window->_list->selectedIndex(), 1);
    EXPECT_EQ(window->_curSkinID, 81);
    EXPECT_EQ(D().Page(kView, "type"), UICardSkinPanel::kTypeInUse);
}

// The first open leaves 81 selected. The second wears 83, which has no row, so both the selected
// row and the current skin id have to fall back to 0; resetting the row alone would keep the old
// id behind it.
TEST_F(CardSkinTest, AWornSkinNotListedSelectsTheDefaultRowNotThePreviousCardsSkin) {
    ASSERT_NE(Skins(1, 81), nullptr);
    Close(UI_WND::WT_CardSkinPanel);

    UICardSkinPanel* window = Skins(1, 83);

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_list->selectedIndex(), 0);
    EXPECT_EQ(window->_curSkinID, 0) << "use would otherwise put 81 on";
    EXPECT_EQ(D().Text(P("name")), UIText("CardSkinDefaultName"));
}

TEST_F(CardSkinTest, ASkinNotObtainedTellsHowToGetItAndCannotBePutOn) {
    ASSERT_NE(Skins(1, 0), nullptr);
    // Row 2 is skin 82, which the setup never grants. The tap still selects it and shows its
    // description; what is refused is putting it on.
    ASSERT_TRUE(D().TapItem(P("list"), 2)) << D().LastFailure();
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(Noticed(SkinText(282)));
    EXPECT_EQ(D().Page(kView, "type"), UICardSkinPanel::kTypeNotOwned);
    EXPECT_EQ(D().Text(P("desc")), SkinText(182));

    // The button takes the tap even for this skin, so the refusal shows only in that no request
    // leaves.
    ASSERT_TRUE(D().Tap(P("useBtn"))) << D().LastFailure();
    EXPECT_TRUE(m_Harness.SentBodies(c2s_change_use_card_skin_request).empty());
}

// Without a card record there is nothing to wear a look, not even the default one. The window
// answers with the error notice by itself and sends nothing to the server.
TEST_F(CardSkinTest, ALookOnACardNotOwnedReportsError105) {
    ASSERT_NE(Skins(0, 0), nullptr);
    ASSERT_TRUE(D().Tap(P("useBtn"))) << D().LastFailure();
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(Noticed(ErrorText(105)));
    EXPECT_TRUE(m_Harness.SentBodies(c2s_change_use_card_skin_request).empty());
}

TEST_F(CardSkinTest, PuttingOnASkinRedrawsOnTheServersAnswerAndKeepsTheSelection) {
    UICardSkinPanel* window = Skins(1, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(D().TapItem(P("list"), 1)) << D().LastFailure();
    EXPECT_EQ(D().Page(kView, "type"), UICardSkinPanel::kTypeOwned);
    // Skin 81 is obtained but not yet seen, so its red mark is up at this point; it has to be gone
    // by the end.
    EXPECT_TRUE(D().Visible(P("red")));

    ASSERT_TRUE(D().Tap(P("useBtn"))) << D().LastFailure();

    // Waits on the card's own record, which changes with the server's answer. The redraw that
    // follows must not move the selection back to row 0.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Cards().GetCardInfo(4)->m_UseSkinID == 81; }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(window->_list->selectedIndex(), 1);
    EXPECT_EQ(D().Page(kView, "type"), UICardSkinPanel::kTypeInUse);
    EXPECT_FALSE(D().Visible(P("red"))) << "the skin has been seen";
}

// The new skin copies row 82, so it is listed like that one and lands in row 3, after the default
// look, 81 and 82. Its model id has no record.
TEST_F(CardSkinTest, ALookWithoutAModelRecordClearsTheModelOfTheLookBefore) {
    CardSkinSetting skin = *Tables().m_CardSkinSettings.Find(82);
    skin.skinid = 84;
    skin.skinnpcid = 999999;
    Tables().m_CardSkinSettings.Insert(84, skin);
    UICardSkinPanel* window = Skins(1, 0);
    ASSERT_NE(window, nullptr);
    // The default look has to show a model first, or the null at the end would prove nothing about
    // clearing.
    ASSERT_NE(window->_showObj, nullptr);

    ASSERT_TRUE(D().TapItem(P("list"), 3)) << D().LastFailure();

    EXPECT_EQ(window->_curSkinID, 84);
    EXPECT_EQ(window->_showObj, nullptr);
}

// Every picture and model a card window takes while shown is given back when it hides.
TEST_F(CardSkinTest, PicturesAndModelsBalanceOverRepeatedShowsOfTheCardWindows) {
    Own({{1, 2, 1}, {4, 1, 0}});
    // Taken before the first open, so each later count is compared with the level at rest and not
    // with an assumed zero.
    const int32_t pictures = TextureRefs(UICardSkinPanel::kBgRes);
    int32_t idle = -1;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (UI_WND wnd :
             {UI_WND::WT_CardDetail, UI_WND::WT_CardUpSucPanel, UI_WND::WT_CardSkinPanel}) {
            Open(wnd, wnd == UI_WND::WT_CardSkinPanel ? 4 : 1, 1);
            ASSERT_TRUE(Shown(wnd));
            // Of the three windows only the skin window takes this picture, hence one reference
            // more while it is shown and none for the others.
            EXPECT_EQ(TextureRefs(UICardSkinPanel::kBgRes),
                      pictures + (wnd == UI_WND::WT_CardSkinPanel ? 1 : 0));
            // Long enough for the level-up window's close lock to run out before the close.
            m_Harness.Advance(1.6f);
            Close(wnd);
            EXPECT_EQ(TextureRefs(UICardSkinPanel::kBgRes), pictures)
                << "cycle " << cycle << " window " << static_cast<int>(wnd);
        }
        // What the first cycle made stays the pool's; later cycles take and give back alike.
        if (cycle == 0) {
            // The number is only known after the first cycle, so cycle 0 compares with itself and
            // cycles 1 and 2 do the real check: a growing or shrinking count means takes and
            // returns do not match.
            idle = IdleModels();
        }
        EXPECT_EQ(IdleModels(), idle) << "cycle " << cycle;
    }
}

}  // namespace
