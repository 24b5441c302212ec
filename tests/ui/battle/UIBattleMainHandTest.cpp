// The battle screen's hand: which widgets show and what they draw, the press that deploys on a
// quick release and opens the card's detail once held for half a second, the stage-full refusal,
// and the field tap that picks the nearest card unit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/tables/SysOpenSetting.h"
#include "framework/ECamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/ui/TextField.h"
#include "tests/support/BattleScreenFixture.h"
#include "ui/core/UICommonFun.h"
#include "world/Npc.h"

using namespace game;

namespace {

class BattleHandTest : public zvtest::BattleMainTest {};

struct HandCase {
    const char* name;
    std::array<int32_t, 3> hand;
    std::array<bool, 3> shown;
    bool hint;
};

class BattleHandShowTest : public BattleHandTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(BattleHandShowTest, ShowsAWidgetPerCardAndTheHintOnlyForAnEmptyHand) {
    const HandCase& c = GetParam();
    Open();
    Hand(1, 2, 3);
    Hand(c.hand[0], c.hand[1], c.hand[2]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(D().Visible(P("card" + std::to_string(i + 1))), c.shown[i]) << i;
    }
    EXPECT_EQ(D().Visible(P("refreshTips")), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, BattleHandShowTest,
    ::testing::Values(HandCase{"Empty", {0, 0, 0}, {false, false, false}, true},
                      HandCase{"Full", {1, 2, 3}, {true, true, true}, false},
                      HandCase{"LastOnly", {0, 0, 4}, {false, false, true}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleHandTest, AWidgetShowsTheCardInItsSkinUnderItsOwnNameAndReplaysItsEntrance) {
    m_Harness.GiveCard(4, 2, 0, 81);
    Open();
    const int births = Plays("card1", "birth");
    Hand(4, 5);
    EXPECT_EQ(D().Url(P("card1.quality")), "ui://card/i_yx_boxdi1");
    EXPECT_EQ(D().Url(P("card1.cardicon")), "ui://card/skin_big_81");
    EXPECT_EQ(D().Text(P("card1.name")), "弓箭手") << "never the skin's name";
    EXPECT_EQ(D().Url(P("card1.classbg")), "ui://card/i_txk_lv");
    EXPECT_EQ(D().Url(P("card1.classicon")), "ui://card/icon_zy_lr");
    EXPECT_EQ(D().Url(P("card2.cardicon")), "ui://card/card_big_5") << "not owned: no skin";

    Hand(4, 5);
    EXPECT_EQ(Plays("card1", "birth"), births + 2) << "every redraw replays it";

    SetConfig(24, 0);
    Hand(4, 5);
    EXPECT_FALSE(D().Visible(P("card1.classbg")));
    EXPECT_FALSE(D().Visible(P("card1.classicon")));
}

TEST_F(BattleHandTest, CoreCardsCarryTheirLabelWithTheirOccupation) {
    AddCard(26, 3, 2);
    AddCard(27, 3, 2);
    Open();
    Hand(26, 27);
    EXPECT_TRUE(UIBattleMain::IsCoreCard(26));
    EXPECT_FALSE(UIBattleMain::IsCoreCard(27));
    EXPECT_TRUE(D().Visible(P("card1.core")));
    EXPECT_TRUE(D().Visible(P("card1.btmbg")));
    EXPECT_EQ(D().Text(P("card1.core")), "核心:刺客");
    EXPECT_FALSE(D().Visible(P("card2.core")));
    EXPECT_FALSE(D().Visible(P("card2.btmbg")));
}

TEST_F(BattleHandTest, TheRecommendTagShowsOnlyUntilTheRecommendFeatureOpens) {
    // Card 1 is the only card of its core's occupation on the stage.
    B().m_CoreIDs = {1};
    B().m_OccCounts = {{1, 1}};
    ASSERT_TRUE(B().IsShowRecommendDesc(1));
    Open();
    Hand(1, 2);
    EXPECT_TRUE(D().Visible(P("card1.recomm")));
    EXPECT_FALSE(D().Visible(P("card2.recomm"))) << "the store does not recommend it";

    SysOpenSetting open;
    open.id = static_cast<int32_t>(LogicDef::SYS_TYPE::Recommend);
    Tables().m_SysOpenSettings.Insert(open.id, open);
    ASSERT_TRUE(UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Recommend, false));
    Hand(1, 2);
    EXPECT_FALSE(D().Visible(P("card1.recomm")));
}

TEST_F(BattleHandTest, ACardOnTheStageShowsItsLevelUpMark) {
    B().m_BattleCards = {{2, 0x40000011u, 1}};
    Open();
    Hand(1, 2);
    EXPECT_FALSE(D().Visible(P("card1.canuplv")));
    EXPECT_TRUE(D().Visible(P("card2.canuplv")));
}

TEST_F(BattleHandTest, ACardWithoutASettingKeepsWhatItsWidgetShowed) {
    Open();
    Hand(1);
    Hand(99);
    EXPECT_TRUE(D().Visible(P("card1")));
    EXPECT_EQ(D().Text(P("card1.name")), "步兵");
    EXPECT_EQ(D().Url(P("card1.quality")), "ui://card/i_yx_boxdi1");
}

TEST_F(BattleHandTest, AnOccupationOrQualityOutsideTheImageTablesDrawsNoClassIcon) {
    AddCard(30, 9, 5);
    Open();
    Hand(30);
    EXPECT_EQ(D().Url(P("card1.classbg")), "ui://card/");
    EXPECT_EQ(D().Url(P("card1.classicon")), "ui://card/");
}

// The press: a release before half a second deploys the slot, a press held that long opens the
// card's detail instead.
struct PressCase {
    const char* name;
    int32_t card;
    // The owned card's level and skin; level 0 for a card not owned.
    int32_t level;
    int32_t skin;
    int32_t seasonLevel;
    int frames;
    std::vector<std::vector<uint8_t>> deploys;
    std::vector<int32_t> detail;
};

class BattlePressTest : public BattleHandTest, public ::testing::WithParamInterface<PressCase> {
protected:
    static constexpr float kStep = 0.049f;
};

TEST_P(BattlePressTest, AQuickReleaseDeploysAndAHeldPressOpensTheDetail) {
    const PressCase& c = GetParam();
    if (c.level > 0) {
        m_Harness.GiveCard(c.card, c.level, 1, c.skin);
    } else {
        m_Harness.RemoveCard(c.card);
    }
    W().m_SeasonIndex = 1;
    SetConfig(72, c.seasonLevel);
    B().m_BattleCardCount = 2;
    Open();
    Hand(c.card, 2, 3);

    // A frame longer than the UI step runs one step of its own, so the press's time counts
    // from the touch-down exactly.
    m_Harness.Frames(1, kStep);
    ASSERT_TRUE(D().Press(P("card1"))) << D().LastFailure();
    m_Harness.Frames(c.frames, kStep);
    EXPECT_EQ(CardDetail(), c.detail) << "while still pressed";
    ASSERT_TRUE(D().Release());
    m_Harness.Frames(2);

    EXPECT_EQ(Sent(c2s_add_card_in_stage_request), c.deploys);
    EXPECT_EQ(CardDetail(), c.detail);
    EXPECT_EQ(Window()->_holdEndTime, 0.0f);
    EXPECT_EQ(Window()->_holdEndIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, BattlePressTest,
    ::testing::Values(
        // Frames of 0.049 s: 10 are 0.49 s, 11 pass the half second.
        PressCase{"ReleasedAt049", 7, 3, 0, 10, 10, {{1, 7}}, {}},
        PressCase{"HeldOwned", 4, 4, 81, 10, 11, {}, {4, 81, 0, 4}},
        PressCase{"HeldSeasonSpecialAtLevel3", 6, 3, 0, 10, 11, {}, {6, 0, 0, 10}},
        PressCase{"HeldSeasonSpecialAboveTheSetting", 6, 12, 0, 10, 11, {}, {6, 0, 0, 12}},
        PressCase{"HeldNotOwned", 8, 0, 0, 10, 11, {}, {8, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleHandTest, TheReleaseDeploysWhatThePressedSlotHoldsByThen) {
    B().m_BattleCardCount = 3;
    Open();
    Hand(1, 2, 3);
    ASSERT_TRUE(D().Press(P("card2"))) << D().LastFailure();
    m_Harness.Frames(6);
    Hand(4, 5, 6);
    ASSERT_TRUE(D().Release());
    EXPECT_EQ(Sent(c2s_add_card_in_stage_request), (std::vector<Bytes>{{2, 5}}));
}

TEST_F(BattleHandTest, ATapOnAFullStageIsRefusedWithItsError) {
    B().m_BattleCardCount = 1;
    B().m_BattleCards = {{1, 0x40000011u, 1}};
    Open();
    // Card 7 is a machine, which never takes a slot; card 1 levels up its unit.
    Hand(2, 7, 1);
    for (const char* card : {"card1", "card2", "card3"}) {
        ASSERT_TRUE(D().Tap(P(card))) << D().LastFailure();
    }
    EXPECT_EQ(Sent(c2s_add_card_in_stage_request), (std::vector<Bytes>{{2, 7}, {3, 1}}));
    EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{ErrorText(14)});
    EXPECT_FALSE(ErrorText(14).empty());
}

// The field tap, under a camera at the origin looking along +z: a unit on the ground at logic
// (0, 320) stands at the centre of an 828 x 1470 screen.
class BattleFieldTapTest : public BattleHandTest {
public:
    struct Unit {
        uint32_t id;
        bool own;
        float x;
        int32_t card;
    };

protected:
    void SetUp() override {
        BattleHandTest::SetUp();
        platform::engine::Screen::Instance().SetSize(828, 1470);
        D().SetScreen(828, 1470);
        m_Harness.Advance(0.2f);
    }
    // The scene's own camera rig may name its camera the main one on any frame, and a scene
    // change takes the test's node with it: the test's camera is made right before the tap.
    void UseTestCamera() {
        m_Camera = platform::engine::Node::Create("battle camera");
        ECamera::MainCamera = platform::engine::Ref<platform::engine::Camera>(
            m_Camera.Get()->AddComponent<platform::engine::Camera>());
    }
    void TearDown() override {
        ECamera::MainCamera = {};
        platform::engine::Screen::Instance().Reset();
        BattleHandTest::TearDown();
    }
    void Place(const Unit& unit) {
        Npc* npc = W().NewNpc(unit.id);
        ASSERT_NE(npc, nullptr);
        npc->m_RepresentX = unit.x;
        npc->m_RepresentY = 320.0f;
        npc->m_RLZ = 2048.0f;
        npc->m_CardID = static_cast<uint8_t>(unit.card);
        (unit.own ? B().m_BattleCards : B().m_DestBattleCards).push_back({unit.card, unit.id, 1});
    }
    platform::engine::Vec3 At(uint32_t id) {
        const Npc* npc = W().GetNpc(id);
        return UICommonFun::GameToScreenPoint(npc->m_RepresentX, npc->m_RepresentY, npc->m_RLZ,
                                              false);
    }
    platform::engine::Ref<platform::engine::Node> m_Camera;
};

struct FieldCase {
    const char* name;
    std::vector<BattleFieldTapTest::Unit> units;
    // The tap lands this far right of the first unit.
    float dx;
    uint32_t opened;
};

class BattleFieldTapTableTest : public BattleFieldTapTest,
                                public ::testing::WithParamInterface<FieldCase> {};

TEST_P(BattleFieldTapTableTest, PicksTheNearestCardUnitCloserThan64Units) {
    const FieldCase& c = GetParam();
    Open();
    // Placed after the frames that open the window, which would move the display positions to
    // the units' logic positions; the tap is handled at once.
    for (const auto& unit : c.units) {
        Place(unit);
    }
    UseTestCamera();
    const platform::engine::Vec3 first = At(c.units[0].id);
    ASSERT_NEAR(first.x, 414.0f, 0.01f);
    ASSERT_NEAR(first.y, 735.0f, 0.01f);
    const std::size_t sounds = D().SoundLog().size();

    ASSERT_TRUE(D().TapAt(first.x + c.dx, first.y)) << D().LastFailure();
    m_Harness.Advance(0.1f);

    if (c.opened == 0) {
        EXPECT_EQ(CardDetail(), std::vector<int32_t>{});
        return;
    }
    EXPECT_EQ(CardDetail(), (std::vector<int32_t>{static_cast<int32_t>(c.opened), 0, 1, 0}));
    ASSERT_TRUE(m_Harness.RunUntil([&] { return D().SoundLog().size() > sounds; }))
        << "the pick's sound";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, BattleFieldTapTableTest,
    ::testing::Values(FieldCase{"JustInside", {{0x40000011u, true, 0, 1}}, 63.9f, 0x40000011u},
                      FieldCase{"Exactly64", {{0x40000011u, true, 0, 1}}, 64.0f, 0},
                      FieldCase{"OpponentsUnit", {{0x40000021u, false, 0, 2}}, 10.0f, 0x40000021u},
                      // The nearest unit has no card: nothing, though a card unit is in reach.
                      // Logic x 2 is about 8 units to the right on this screen.
                      FieldCase{"NearestWithoutCard",
                                {{0x40000011u, true, 0, 1}, {0x40000012u, false, 2, 0}},
                                8.0f,
                                0},
                      // The same distance from both: the own unit, whose stage is walked first.
                      FieldCase{"TieGoesToTheOwnUnit",
                                {{0x40000021u, false, 0, 2}, {0x40000011u, true, 0, 1}},
                                20.0f,
                                0x40000011u}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
