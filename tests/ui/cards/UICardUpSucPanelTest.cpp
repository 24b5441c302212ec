// The level-up result window: opened by the card sync of a level-up from the bundled game
// server, its close lock against the player's taps (but not the framework's hides), the values
// at the new level with their increase, and the skill row.
#include "ui/cards/UICardUpSucPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "config/ConstConfigKey.h"
#include "tests/ui/cards/CardWindowFixture.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_CardUpSucPanel";
std::string P(const std::string& child) {
    return std::string(kView) + "." + child;
}

class CardUpSucTest : public zvtest::CardWindowTest {
protected:
    // Asks the bundled server to level card 1 (level 1, 3 copies) and waits for the result.
    UICardUpSucPanel* LevelUpThroughThePeer() {
        Own({{1, 1, 3}});
        m_Harness.SetMoney(1000);
        Cards().RequestUpCardLevel(1);
        if (!m_Harness.RunUntil([&] { return Shown(UI_WND::WT_CardUpSucPanel); })) {
            return nullptr;
        }
        return m_Harness.Window<UICardUpSucPanel>(UI_WND::WT_CardUpSucPanel);
    }
};

TEST_F(CardUpSucTest, ThePlayersClosesWaitForTheLockButTheFrameworksHideDoesNot) {
    UICardUpSucPanel* window = LevelUpThroughThePeer();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_ShowParam1, 1);
    EXPECT_EQ(D().TransitionPlays(kView, "t1").size(), 1u);

    m_Harness.Advance(1.0f);
    ASSERT_TRUE(D().Tap(P("modelClose"))) << D().LastFailure();
    m_Harness.Advance(0.05f);
    EXPECT_TRUE(Shown(UI_WND::WT_CardUpSucPanel)) << "a tap at 1 s is ignored";
    ASSERT_TRUE(D().TapAt(5, 5)) << D().LastFailure();
    m_Harness.Advance(0.05f);
    EXPECT_TRUE(Shown(UI_WND::WT_CardUpSucPanel)) << "so is the mask's";

    m_Harness.Advance(0.5f);
    ASSERT_TRUE(D().Tap(P("modelClose"))) << D().LastFailure();
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_CardUpSucPanel)) << "at 1.6 s it closes";

    ASSERT_NE(LevelUpThroughThePeer(), nullptr);
    m_Harness.UI().m_WndMgr->HidePanel(UI_WND::WT_CardUpSucPanel);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_CardUpSucPanel)) << "the framework's hide is not held";
}

struct AttrCase {
    const char* name;
    int32_t attack;
    int32_t life;
    // The life rate at the level before; the new level's is 10000.
    int32_t lifeRateBefore;
    bool firstLevel;
    // "attr1" and "attr4": the value and its increase.
    std::string attack1, attack2, tower1, tower2;
};

class CardUpSucAttrTest : public CardUpSucTest, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(CardUpSucAttrTest, ValuesAtTheNewLevelWithTheirIncrease) {
    const AttrCase& c = GetParam();
    CardRow(1).addattack = c.attack;
    CardRow(1).addlife = c.life;
    UpRow(1, 2).addliferate = 10000;
    UpRow(1, 1).addliferate = c.lifeRateBefore;
    SetConfig(static_cast<int32_t>(CONST_CONFIG_KEY::cskBattleTowerAttrRate), 5000);
    Own({{1, c.firstLevel ? 1 : 2, 1}});
    if (c.firstLevel) {
        UpRow(1, 1).addattackrate = 10000;
        UpRow(1, 1).addliferate = 10000;
    }

    ASSERT_NE(Open(UI_WND::WT_CardUpSucPanel, 1), nullptr);

    EXPECT_EQ(D().Text(P("attr0.leftValue2")), c.firstLevel ? "0" : "1");
    EXPECT_EQ(D().Text(P("attr0.rightValue2")), c.firstLevel ? "1" : "2");
    EXPECT_EQ(D().Text(P("attr1.leftValue2")), c.attack1);
    EXPECT_EQ(D().Text(P("attr1.rightValue2")), c.attack2);
    EXPECT_EQ(D().Text(P("attr4.leftValue2")), c.tower1);
    EXPECT_EQ(D().Text(P("attr4.rightValue2")), c.tower2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardUpSucAttrTest,
    ::testing::Values(
        // Attack 200 at 10000 then 11000; life 300 at 9000 then 10000: tower 150 (+15).
        AttrCase{"levelTwo", 200, 300, 9000, false, "220", "20", "150", "15"},
        // Without a row before it every increase is the whole value.
        AttrCase{"levelOne", 200, 300, 9000, true, "200", "200", "150", "150"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CardUpSucTest, TheSkillRowShowsTheNextSkillGreyUntilItsLevelIsReached) {
    PreviewRow(11).requirelevel = 5;  // card 1's first preview
    PreviewRow(12).requirelevel = 6;
    struct Case {
        int32_t level;
        const char* title;
        bool grey;
    };
    for (const Case& c : {Case{3, "nextUnlock", true}, Case{5, "unlocked", false}}) {
        Own({{1, c.level, 1}});
        ASSERT_NE(Open(UI_WND::WT_CardUpSucPanel, 1), nullptr);
        EXPECT_EQ(D().Text(P("attr5.rightValue")), UIText(c.title)) << "level " << c.level;
        EXPECT_EQ(D().Text(P("attr5.lvl")), "5");
        EXPECT_EQ(D().Grayed(P("attr5.icon")), c.grey);
        m_Harness.UI().m_WndMgr->HidePanel(UI_WND::WT_CardUpSucPanel);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(CardUpSucTest, AReusedWindowShowsNothingOfThePreviousCardForACardWithoutARecord) {
    Own({{1, 2, 1}});
    ASSERT_NE(Open(UI_WND::WT_CardUpSucPanel, 1), nullptr);
    ASSERT_EQ(D().Text(P("attr0.rightValue2")), "2");
    m_Harness.UI().m_WndMgr->HidePanel(UI_WND::WT_CardUpSucPanel);
    m_Harness.Advance(0.5f);

    ASSERT_NE(Open(UI_WND::WT_CardUpSucPanel, 2), nullptr);  // no record of card 2

    for (const char* field : {"attr0.rightValue2", "attr1.leftValue2", "attr5.rightValue"}) {
        EXPECT_EQ(D().Text(P(field)), "") << field;
    }
}

}  // namespace
