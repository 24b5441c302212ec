// The battle screen's towers and boss, its timer and waiting box, the phases of a battle with
// their animations, both sides' names and the equipment, over the battle store's states.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "tests/support/BattleScreenFixture.h"
#include "ui/core/UITipPanel.h"
#include "world/Npc.h"
#include "world/Player.h"

using namespace game;

namespace {

// Puts hand-written states into the battle store and checks what the battle screen draws from
// them. The fixture's helpers cover the ways a change reaches the window: a store write followed
// by its event, a step of the frame loop against the logic frame, and a unit placed in the world.
// Tests fill the store before opening the window, since the first draw reads what is there by
// then; later changes need an event or a step. Advancing the harness lets trails, delays and
// chained animations run, so the amounts advanced are part of what is tested. The parameterised
// suites derive from this fixture to share its helpers.
class BattleStateTest : public zvtest::BattleMainTest {
protected:
    // Both fields are written before the event goes out, so that the window finds the new state
    // and round together. A call without a round puts the round back to 0, which matters in a test
    // that has moved on to a later one.
    void State(int32_t state, int32_t round = 0) {
        B().m_BattleState = state;
        B().m_RoundIndex = round;
        m_Harness.Fire(EVENT_TYPE_N_BroadcastBattleState);
    }
    // The frame step with the battle elapsed frames since it began.
    void FrameAt(int32_t elapsed) {
        // Moves the beginning back instead of the logic frame forward: with the loop at 1000 and
        // 40 frames elapsed, the begin frame becomes 960. The world's own frame stays as it was.
        B().m_BeginFrame = W().m_GameLoop - elapsed;
        // A step of zero time, so that what changes on the screen comes from the frame numbers and
        // not from time passing.
        Window()->FrameLoop(0.0f);
    }
    // Writes the template and both lives straight into the new unit and sends no event. Made
    // before the window opens, the unit is found on opening; made later, the test fires the add
    // event itself. The result is null when the world gives no unit, so callers assert on it.
    Npc* Boss(uint32_t id, int32_t templateID, int32_t life, int32_t maxLife) {
        Npc* npc = W().NewNpc(id);
        if (npc != nullptr) {
            npc->m_TemplateID = templateID;
            npc->m_CurrentLife = life;
            npc->m_MaxLife = maxLife;
        }
        return npc;
    }
};

// One synced tower life with the bar width and the text it must lead to, the same for both towers.
struct LifeCase {
    const char* name;
    // A share of the tower's maximum in units of 1/65535, not life points.
    int32_t life;
    // Of a full bar 259 wide.
    float width;
    std::string value;
};

class BattleLifeTest : public BattleStateTest, public ::testing::WithParamInterface<LifeCase> {};

// Opens with both towers full, so that the trailing strip starts at 259, then syncs the life of
// the case. The bar and the number must jump at once, while the strip moves to the same width by a
// tween.
TEST_P(BattleLifeTest, TheBarsShowTheLifeAndTheirTrailFollowsWithin01Seconds) {
    const LifeCase& c = GetParam();
    B().m_SelfTowerMaxLife = 3000;
    B().m_DestTowerMaxLife = 3000;
    B().m_SelfTowerLife = 65535;
    B().m_DestTowerLife = 65535;
    Open();
    EXPECT_EQ(D().Width(P("selfLifeBar.selfLifeBar.bai")), 259.0f);

    B().m_SelfTowerLife = c.life;
    B().m_DestTowerLife = c.life;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncTowerLife);
    // Both towers were given the same maximum and life, so one expected width and text serves both
    // sides.
    for (const char* side : {"selfLifeBar.selfLifeBar", "destLifeBar.destLifeBar"}) {
        SCOPED_TRACE(side);
        const std::string box = side;
        EXPECT_EQ(D().Width(P(box + ".bar")), c.width);
        EXPECT_EQ(D().Text(P(box + ".title")), c.value);
        // Read before any time passes: the strip is on its way where the width changed and at rest
        // where the synced life still means a full bar.
        EXPECT_EQ(D().IsTweening(P(box + ".bai")), c.width != 259.0f) << "only a change trails";
    }
    // A little more than the 0.1 seconds the trail may take, so it must now stand at its end.
    m_Harness.Advance(0.12f);
    EXPECT_EQ(D().Width(P("selfLifeBar.selfLifeBar.bai")), c.width);
    EXPECT_EQ(D().Width(P("destLifeBar.destLifeBar.bai")), c.width);
}

// Number and width both drop their fraction: 3000 * 32767 / 65535 is 1499.98 and shows 1499, and
// 259 * 32767 / 65535 is 129.5 and gives 129. Lives outside 0 to 65535 are held to the nearer end,
// so 65536 reads as full and -1 as empty.
INSTANTIATE_TEST_SUITE_P(Lives, BattleLifeTest,
                         ::testing::Values(LifeCase{"Full", 65535, 259, "3000"},
                                           LifeCase{"Half", 32767, 129, "1499"},
                                           LifeCase{"Gone", 0, 0, "0"},
                                           // Server values outside the fraction of 65535.
                                           LifeCase{"AboveTheFraction", 65536, 259, "3000"},
                                           LifeCase{"Int32Max", INT32_MAX, 259, "3000"},
                                           LifeCase{"Negative", -1, 0, "0"},
                                           LifeCase{"Int32Min", INT32_MIN, 0, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 2000000000 * 65535 is about 1.3 * 10^14, far past int32, although the result after the division
// fits again. A product taken in 32 bits would show a wrong number here.
TEST_F(BattleStateTest, TheTowerValueIsReckonedIn64Bits) {
    B().m_SelfTowerMaxLife = 2000000000;
    B().m_SelfTowerLife = 65535;
    Open();
    EXPECT_EQ(D().Text(P("selfLifeBar.selfLifeBar.title")), "2000000000");
}

// The number comes from the maximum, the width from the share alone. With a full share of 65535
// the bar therefore stays at 259 while the number is held at 0 and never turns negative.
TEST_F(BattleStateTest, ANegativeTowerMaximumShowsNoLife) {
    for (int32_t maxLife : {-1, INT32_MIN}) {
        SCOPED_TRACE(maxLife);
        B().m_SelfTowerMaxLife = maxLife;
        B().m_SelfTowerLife = 65535;
        Open();
        EXPECT_EQ(D().Text(P("selfLifeBar.selfLifeBar.title")), "0");
        EXPECT_EQ(D().Width(P("selfLifeBar.selfLifeBar.bar")), 259.0f);
    }
}

TEST_F(BattleStateTest, TheBossBarFollowsItsUnitFoundNowOrWhenItEnters) {
    // A co-op battle whose rounds 0 and 1 are battle 4: boss 3301 with 40000 life, of round 1.
    B().m_MatchType = BattleData::smrtMatchCooperate;
    // Battle 4 stands for both rounds, so the same boss is looked for in round 0, where it is
    // still to come, and in round 1, where it is due.
    B().m_CooperateBattleIDs = {{0, 4}, {1, 4}};
    // The unit exists before the window opens, so it has to be found by its template on opening,
    // without an add event.
    ASSERT_NE(Boss(0x40000031u, 3301, 500, 1000), nullptr);
    UIBattleMain* window = Open();
    EXPECT_EQ(window->_bossNpcID, 0x40000031u);
    EXPECT_EQ(D().Text(P("bossname")), "食人魔");
    EXPECT_EQ(D().Url(P("bossicon")), "ui://avatar/boss_ogre");
    EXPECT_TRUE(D().Visible(P("incoming"))) << "the boss belongs to a later round";
    // The unit's own life serves as a share of the 40000 in the battle's record: 500 of 1000 shows
    // 20000, and half of the 285 wide bar is 142.5, cut to 142.
    m_Harness.Advance(0.2f);
    EXPECT_EQ(D().Text(P("n116.title")), "20000");
    EXPECT_EQ(D().Width(P("n116.bar")), 142.0f);
    EXPECT_LT(D().Width(P("n116.bai")), 285.0f) << "the trail follows";

    // Round 1: the boss is this round's; its unit has not come yet.
    W().DelNpc(W().GetNpc(0x40000031u));
    // With the unit gone, the new round makes the window drop its id and note the template to wait
    // for. Until that unit enters, the bar shows the record's full 40000.
    State(1, 1);
    EXPECT_FALSE(D().Visible(P("incoming")));
    EXPECT_EQ(window->_bossNpcID, 0u);
    EXPECT_EQ(window->_findNpcID, 3301);
    EXPECT_EQ(D().Text(P("n116.title")), "40000");
    EXPECT_EQ(D().Width(P("n116.bar")), 285.0f);

    // A unit of another template must not end the search, or the bar would follow the wrong unit.
    ASSERT_NE(Boss(0x40000032u, 3302, 10, 10), nullptr);
    // The event is given the id as int32. These ids lie below 2^31, so the cast keeps their value.
    m_Harness.Fire(EVENT_TYPE_S_OnAddNpc, static_cast<int32_t>(0x40000032u));
    EXPECT_EQ(window->_findNpcID, 3301) << "another template";
    ASSERT_NE(Boss(0x40000033u, 3301, 250, 1000), nullptr);
    m_Harness.Fire(EVENT_TYPE_S_OnAddNpc, static_cast<int32_t>(0x40000033u));
    // The matching unit fills in the id and clears the template waited for, which ends the search.
    // Its 250 of 1000 then gives 10000, and 285 / 4 = 71.25 is cut to 71.
    EXPECT_EQ(window->_bossNpcID, 0x40000033u);
    EXPECT_EQ(window->_findNpcID, 0);
    m_Harness.Advance(0.2f);
    EXPECT_EQ(D().Text(P("n116.title")), "10000");
    EXPECT_EQ(D().Width(P("n116.bar")), 71.0f);
}

// The share is life over maximum, so a maximum of 0 must be caught before the division. The bar is
// then empty although the unit has 500 life.
TEST_F(BattleStateTest, ABossWithoutMaximumLifeShowsAnEmptyBar) {
    B().m_MatchType = BattleData::smrtMatchCooperate;
    B().m_CooperateBattleIDs = {{0, 4}};
    ASSERT_NE(Boss(0x40000031u, 3301, 500, 0), nullptr);
    Open();
    m_Harness.Advance(0.2f);
    EXPECT_EQ(D().Text(P("n116.title")), "0");
    EXPECT_EQ(D().Width(P("n116.bar")), 0.0f);
}

// Lives the server sends far outside the maximum leave int32 once scaled; held at its ends.
TEST_F(BattleStateTest, ABossLifeFarOutsideItsMaximumIsHeldToInt32) {
    B().m_MatchType = BattleData::smrtMatchCooperate;
    B().m_CooperateBattleIDs = {{0, 4}};
    // With a maximum of 1 the scaled life is INT32_MAX * 40000, about 8.6 * 10^13. It has to be
    // reckoned wider than 32 bits and then held, so that the text ends at the highest int32.
    Npc* boss = Boss(0x40000031u, 3301, INT32_MAX, 1);
    ASSERT_NE(boss, nullptr);
    Open();
    m_Harness.Advance(0.2f);
    EXPECT_EQ(D().Text(P("n116.title")), "2147483647");
    // Written into the unit with no event fired: the bar must pick up the unit's current life by
    // itself as time passes, and here end at the lowest int32.
    boss->m_CurrentLife = INT32_MIN;
    m_Harness.Advance(0.2f);
    EXPECT_EQ(D().Text(P("n116.title")), "-2147483648");
}

// A match type and a round, with whether the mark of a boss still to come must show.
struct IncomingCase {
    const char* name;
    int32_t matchType;
    int32_t round;
    bool incoming;
};

class BattleIncomingTest : public BattleStateTest,
                           public ::testing::WithParamInterface<IncomingCase> {};

// Every case gets the same rounds and battles, so the match type and the round alone decide. The
// round text counts from 1, so index 0 reads as round 1.
TEST_P(BattleIncomingTest, IncomingShowsWhileTheBossIsStillToCome) {
    const IncomingCase& c = GetParam();
    B().m_MatchType = c.matchType;
    B().m_CooperateBattleIDs = {{0, 4}, {1, 4}, {2, 5}};
    B().m_RoundIndex = c.round;
    Open();
    EXPECT_EQ(D().Visible(P("incoming")), c.incoming);
    EXPECT_EQ(D().Text(P("round")), "第" + std::to_string(c.round + 1) + "回合");
}

// In the co-op rows the boss of battle 4 belongs to round 1, so round 0 still announces it and
// round 1 does not. The loop boss rows turn at the same point.
INSTANTIATE_TEST_SUITE_P(
    Bosses, BattleIncomingTest,
    ::testing::Values(
        IncomingCase{"LoopBossRound0", BattleData::smrtActivityLoopBoss1, 0, true},
        IncomingCase{"LoopBossRound1", BattleData::smrtActivityLoopBoss1, 1, false},
        IncomingCase{"CoopBossOfALaterRound", BattleData::smrtMatchCooperate, 0, true},
        IncomingCase{"CoopBossOfThisRound", BattleData::smrtMatchCooperate, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames since the battle began, with the layout page and the timer text expected at that moment.
struct TimerCase {
    int32_t elapsed;
    int readyPage;
    std::string time;
};

// With 48 ready frames the layout turns at 48 - 7 = 41, while the timer starts at 48 and counts 16
// frames to the second. Frame 63 is 15 frames into the fight and still shows 0, frame 64 shows 01,
// and 1200 frames into it are 75 seconds, shown as 01:15.
TEST_F(BattleStateTest, TheFightingLayoutComes7FramesEarlyAndTheTimerCountsFromTheFight) {
    B().m_ReadyFrame = 48;
    // State 1 with the begin frame at the present one opens the window at the very start of the
    // ready phase, which the assertion on the animation index confirms.
    B().m_BattleState = 1;
    B().m_BeginFrame = W().m_GameLoop;
    UIBattleMain* window = Open();
    ASSERT_EQ(window->_battleAniIndex, 1);
    const TimerCase cases[] = {
        {40, 0, "0"}, {41, 1, "0"}, {63, 1, "0"}, {64, 1, "01"}, {48 + 16 * 75, 1, "01:15"}};
    // One window goes through all the cases, so their frames must ascend: the fighting layout
    // stays once shown, and an earlier frame after it would not bring page 0 back.
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.elapsed);
        FrameAt(c.elapsed);
        EXPECT_EQ(D().Page(kView, "ready"), c.readyPage);
        EXPECT_EQ(D().Text(P("n12")), c.time);
        EXPECT_EQ(D().Text(P("n26")), c.time);
    }
    // The index has moved from 1 to 2 through the frame steps alone; no state event was fired.
    EXPECT_EQ(window->_battleAniIndex, 2);
}

// The logic frame and the begin frame both come from the server; no pair of them overflows.
TEST_F(BattleStateTest, TheTimerTakesAnyFramesTheServerSends) {
    // The expected page, and whether the timer must have left 0, for one set of frames from the
    // server.
    struct Case {
        const char* name;
        int32_t gameLoop;
        int32_t beginFrame;
        int32_t readyFrame;
        int readyPage;
        bool fighting;
    } cases[] = {
        {"begin far ahead", 1000, INT32_MAX, 48, 0, false},
        {"begin ahead of the lowest frame", INT32_MIN, INT32_MAX, 48, 0, false},
        {"ready phase past the highest frame", INT32_MAX, INT32_MAX - 10, INT32_MAX, 0, false},
        // Last: the fighting layout, once shown, stays.
        {"begin far behind", INT32_MAX, INT32_MIN, 48, 1, true},
    };
    // Opens on an ordinary ready phase first, so that each row meets a window still waiting for
    // the fight.
    B().m_ReadyFrame = 48;
    B().m_BattleState = 1;
    B().m_BeginFrame = W().m_GameLoop;
    UIBattleMain* window = Open();
    ASSERT_EQ(window->_battleAniIndex, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        B().m_ReadyFrame = c.readyFrame;
        W().m_GameLoop = c.gameLoop;
        B().m_BeginFrame = c.beginFrame;
        window->FrameLoop(0.0f);
        EXPECT_EQ(D().Page(kView, "ready"), c.readyPage);
        // Only leaving 0 is asked for, not an exact time, since the last row lies billions of
        // frames into the fight.
        EXPECT_EQ(D().Text(P("n12")) != "0", c.fighting) << D().Text(P("n12"));
        EXPECT_EQ(D().Text(P("n26")), D().Text(P("n12")));
    }
}

// The wait starts at 15000 milliseconds, and the box appears below 14500, so exactly half a second
// gone still hides it. Seconds are cut, not rounded: 14499 reads 14 and 999 reads 0. At 0 the wait
// is over and the box goes.
TEST_F(BattleStateTest, TheWaitingBoxCountsTheSecondsLeftOnceHalfASecondHasGone) {
    Open();
    struct Case {
        int32_t ms;
        bool shown;
        std::string text;
    };
    for (const Case& c : {Case{15000, false, ""}, Case{14500, false, ""}, Case{14499, true, "14"},
                          Case{999, true, "0"}, Case{0, false, ""}}) {
        SCOPED_TRACE(c.ms);
        B().m_WaitDestTime = c.ms;
        Window()->FrameLoop(0.0f);
        EXPECT_EQ(D().Visible(P("waitbox")), c.shown);
        // While the box is hidden its text does not matter, so it is left unchecked.
        if (c.shown) {
            EXPECT_EQ(D().Text(P("waitbox.waitDesc")), "等待对手中 " + c.text);
        }
    }
}

// Follows the chain from the begin animation to the fight and counts the plays of each step, so
// that a step left out, started early or played twice shows up.
TEST_F(BattleStateTest, APhaseRunsBeginOutReadyAndTheFightOnce) {
    // A ready phase this long keeps the timer from bringing the fighting layout by itself, so what
    // follows comes from the state events and the animations.
    B().m_ReadyFrame = 10000;
    B().m_BeginFrame = W().m_GameLoop;
    B().m_MatchType = BattleData::smrtMatchPlayer;
    Open();
    EXPECT_FALSE(D().Visible(P("n140")));
    EXPECT_FALSE(D().Visible(P("exitBtn")));

    State(1);
    EXPECT_EQ(Window()->_battleAniIndex, 1);
    EXPECT_EQ(D().Text(P("n7")), "对战");
    EXPECT_EQ(D().Page(kView, "ready"), 0);
    EXPECT_EQ(D().TransitionPlays(kView, "beginAni").size(), 1u);
    // The steps are chained by time, so each advance goes just past one of them. Here the closing
    // animation has been started, with its own delay of 0.5 seconds, and the ready animation must
    // not have begun.
    m_Harness.Advance(0.55f);
    ASSERT_EQ(D().TransitionPlays(kView, "beginOut").size(), 1u) << "after the begin";
    EXPECT_EQ(D().TransitionPlays(kView, "beginOut")[0].delay, 0.5f);
    EXPECT_TRUE(D().TransitionPlays(kView, "battleReady").empty());
    m_Harness.Advance(0.9f);
    ASSERT_EQ(D().TransitionPlays(kView, "battleReady").size(), 1u);
    EXPECT_EQ(D().Page(kView, "ready"), 1);
    EXPECT_EQ(D().Page(kView, "cooperate"), 1);
    EXPECT_TRUE(D().Visible(P("n140")));
    EXPECT_EQ(D().Text(P("n140")), "战斗中");
    EXPECT_TRUE(D().TransitionPlays(kView, "battle").empty());

    // States 2 and 3 both belong to the fight. The first plays the animation and the second must
    // find it played already.
    State(2);
    State(3);
    EXPECT_EQ(D().TransitionPlays(kView, "battle").size(), 1u) << "once per layout";
    EXPECT_EQ(Window()->_battleAniIndex, 2);
    EXPECT_TRUE(D().Visible(P("exitBtn")));
}

// The state is in the store before the window opens and no event follows, as when a battle is
// joined at its end. Opening must catch up by itself: no begin animation, but the finish and the
// fighting layout.
TEST_F(BattleStateTest, AWindowFirstShownOnAFinishedBattleShowsTheFinishAndTheFightingLayout) {
    B().m_BattleState = 5;
    Open();
    EXPECT_TRUE(D().TransitionPlays(kView, "beginAni").empty());
    EXPECT_EQ(D().TransitionPlays(kView, "finish").size(), 1u);
    EXPECT_EQ(D().TransitionPlays(kView, "battle").size(), 1u);
    EXPECT_EQ(D().Page(kView, "ready"), 1);
    EXPECT_EQ(D().Text(P("n140")), "战斗中") << "the fighting layout's subtitle comes last";
}

TEST_F(BattleStateTest, AReusedWindowShowsTheNextFightOnlyAfterThatBattlesState1) {
    B().m_ReadyFrame = 10000;
    B().m_BeginFrame = W().m_GameLoop;
    Open();
    State(1);
    State(2);
    ASSERT_EQ(D().TransitionPlays(kView, "battle").size(), 1u);
    // Hiding keeps the window and its record of plays, so the counts below run on from the first
    // battle.
    m_Harness.Hide(UI_WND::WT_BattleMain);
    m_Harness.Advance(0.1f);

    // The next battle: its store is cleared, and the server says state 2 before state 1.
    B().ClearData();
    B().m_ReadyFrame = 10000;
    B().m_BeginFrame = W().m_GameLoop;
    Open();
    // The mark that the fight has been shown outlives the hide and the cleared store. State 2
    // alone therefore plays nothing, and state 1 has to lift the mark before the next state 2 can
    // play.
    State(2);
    EXPECT_EQ(D().TransitionPlays(kView, "battle").size(), 1u) << "still the last battle's";
    State(1);
    State(2);
    EXPECT_EQ(D().TransitionPlays(kView, "battle").size(), 2u);
}

// The counts add up over the loop: 15070 plays the own frame, 15071 the opponent's, and 15072
// neither, so both stay at 1. The caster is the same each time, so the side follows from the
// skill.
TEST_F(BattleStateTest, TheEquipmentSkillsReplayTheirSidesFrame) {
    Open();
    for (const auto& [skill, self, dest] :
         {std::tuple{15070, 1, 0}, std::tuple{15071, 1, 1}, std::tuple{15072, 1, 1}}) {
        SCOPED_TRACE(skill);
        m_Harness.Fire(EVENT_TYPE_N_OnCastSkill, 0x40000099, skill);
        EXPECT_EQ(Plays("selfEquip", "change"), self);
        EXPECT_EQ(Plays("destEquip", "change"), dest);
    }
}

TEST_F(BattleStateTest, EquipmentChangesFoldIntoOneRedrawASecondAfterTheLast) {
    Open();
    EXPECT_FALSE(D().Visible(P("selfEquip")));
    B().m_SelfEquipID = 1;
    B().m_SelfEquipQuality = 2;
    m_Harness.Fire(EVENT_TYPE_N_OnEquipChange);
    m_Harness.Advance(0.5f);
    m_Harness.Fire(EVENT_TYPE_N_OnEquipChange);
    m_Harness.Advance(0.9f);
    EXPECT_FALSE(D().Visible(P("selfEquip"))) << "the second change restarted the delay";
    m_Harness.Advance(0.2f);
    EXPECT_TRUE(D().Visible(P("selfEquip")));
    EXPECT_EQ(D().Url(P("selfEquip.item")), "ui://avatar/equip_sword");
}

// A quality given to both sides, with the item picture they share and the frame expected on each.
struct EquipCase {
    const char* name;
    int32_t quality;
    std::string item;
    std::string selfFrame;
    std::string destFrame;
};

class BattleEquipTest : public BattleStateTest, public ::testing::WithParamInterface<EquipCase> {};

// Both sides wear the same item at the same quality, so a difference between the frames comes from
// the side alone.
TEST_P(BattleEquipTest, FramesFollowTheQualityAndABadOneDrawsNoOwnFrame) {
    const EquipCase& c = GetParam();
    B().m_SelfEquipID = 1;
    B().m_DestEquipID = 1;
    B().m_SelfEquipQuality = c.quality;
    B().m_DestEquipQuality = c.quality;
    Open();
    EXPECT_TRUE(D().Visible(P("selfEquip")));
    EXPECT_TRUE(D().Visible(P("destEquip")));
    EXPECT_EQ(D().Url(P("selfEquip.item")), c.item);
    EXPECT_EQ(D().Url(P("selfEquip.quality")), c.selfFrame);
    EXPECT_EQ(D().Url(P("destEquip.quality")), c.destFrame);
}

// The two sides differ where the quality has no frame of its own: at 0 the own frame is empty and
// at 9 its address stops at the package name, while the opponent's falls back to the lowest frame
// both times. Quality 4 also changes the item picture.
INSTANTIATE_TEST_SUITE_P(
    Qualities, BattleEquipTest,
    ::testing::Values(EquipCase{"None", 0, "ui://avatar/equip_sword", "", "ui://avatar/i_djk_lv"},
                      EquipCase{"Blue", 2, "ui://avatar/equip_sword", "ui://avatar/i_djk_lan",
                                "ui://avatar/i_djk_lan"},
                      EquipCase{"Highest", 4, "ui://avatar/equip_sword_max",
                                "ui://avatar/i_djk_jin", "ui://avatar/i_djk_jin"},
                      EquipCase{"OutsideTheFrames", 9, "ui://avatar/equip_sword", "ui://avatar/",
                                "ui://avatar/i_djk_lv"}),
    [](const auto& info) { return std::string(info.param.name); });

// The side without quality is tapped first, while no tip has been open yet; after the other tap an
// open tip would prove nothing about it.
TEST_F(BattleStateTest, ATapOnTheEquipmentTellsItsNameAndItsLevelsText) {
    B().m_SelfEquipID = 1;
    B().m_SelfEquipQuality = 2;
    B().m_DestEquipID = 1;
    B().m_DestEquipQuality = 0;
    Open();
    ASSERT_TRUE(D().FireClick(P("destEquip"))) << D().LastFailure();
    EXPECT_FALSE(m_Harness.Tip()->IsTipOpen()) << "no quality, no tip";
    ASSERT_TRUE(D().FireClick(P("selfEquip"))) << D().LastFailure();
    ASSERT_TRUE(m_Harness.Tip()->IsTipOpen());
    EXPECT_EQ(m_Harness.Tip()->_title->text(), "铁剑");
}

// No opponent player is created, so the name and the head picture have to come from the dummy's
// configuration row.
TEST_F(BattleStateTest, ADummyOpponentShowsItsRowsHeadAndNameInBothPlaces) {
    B().m_DummyID = 2;
    Open();
    for (const char* name : {"destname", "player1name"}) {
        EXPECT_EQ(D().Text(P(name)), "热血少年") << name;
    }
    EXPECT_EQ(D().Url(P("destavatar.icon")), "ui://avatar/card_icon_2");
    EXPECT_EQ(D().Url(P("player1.icon")), "ui://avatar/card_icon_2");
}

// The client's seat in a match type, with the page of the name box and whose name stands first in
// it.
struct CoNameCase {
    const char* name;
    int32_t matchType;
    bool bottom;
    int page;
    bool ownFirst;
};

class BattleCoNameTest : public BattleStateTest,
                         public ::testing::WithParamInterface<CoNameCase> {};

// The bottom seat is named first, so a client at the top reads the partner's name before its own.
// The two single name labels do not depend on the seat.
TEST_P(BattleCoNameTest, TheOwnBoxNamesBothPartnersInSeatOrder) {
    const CoNameCase& c = GetParam();
    // The partner must be in the world under the id the store names as the opponent, and both must
    // be set before opening, or there would be no nickname to show.
    Player* partner = W().NewPlayer(4242);
    ASSERT_NE(partner, nullptr);
    partner->m_NickName = "Partner";
    Player* self = W().GetClientPlayer();
    ASSERT_NE(self, nullptr);
    self->m_NickName = "Me";
    B().m_DestPlayerID = 4242;
    B().m_MatchType = c.matchType;
    B().m_IsBottom = c.bottom;
    Open();
    EXPECT_EQ(D().Page(P("selfLifeBar"), "coName"), c.page);
    EXPECT_EQ(D().Text(P("player2name")), "Me");
    EXPECT_EQ(D().Text(P("player1name")), "Partner");
    // On the solo page the pair of names is not looked at, so that row's order flag has no effect.
    if (c.page != UIBattleMain::kCoNamePageSolo) {
        EXPECT_EQ(D().Text(P("selfLifeBar.selfName")), c.ownFirst ? "Me" : "Partner");
        EXPECT_EQ(D().Text(P("selfLifeBar.otherName")), c.ownFirst ? "Partner" : "Me");
    }
    // The world made this player for the test, and it is taken out again through the world as
    // well.
    W().DelPlayer(partner);
}

INSTANTIATE_TEST_SUITE_P(
    Seats, BattleCoNameTest,
    ::testing::Values(CoNameCase{"CoopBottom", BattleData::smrtMatchCooperate, true, 0, true},
                      CoNameCase{"CoopTop", BattleData::smrtMatchCooperate, false, 1, false},
                      CoNameCase{"PlayerBattle", BattleData::smrtMatchPlayer, true, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The panels open in two ways, by themselves in the ready phase and by a tap on their button, and
// close in two ways, by the fight and by a tap.
TEST_F(BattleStateTest, SceneBuffsShowTheirRowsAndTheirPanelsOpenAndCloseOnATap) {
    B().m_ReadyFrame = 10000;
    B().m_BeginFrame = W().m_GameLoop;
    // Id 4 has a row to show; id 0 means no buff, so neither the second panel nor its button may
    // appear.
    B().m_SceneBuffID1 = 4;
    B().m_SceneBuffID2 = 0;
    Open();
    EXPECT_EQ(D().Url(P("sceneBuff1.icon")), "ui://main/scene_buff_4");
    EXPECT_EQ(D().Url(P("sceneBuffBtn1.icon")), "ui://main/scene_buff_4");
    EXPECT_EQ(D().Text(P("sceneBuff1.title")), "节俭");
    EXPECT_EQ(D().Text(P("sceneBuffBtn1.title")), "节俭");
    EXPECT_EQ(D().Text(P("sceneBuff1.desc")), "购买卡槽费用减半");

    // The ready phase opens the panel of each buff; the fight shows the buttons and hides them.
    State(1);
    // The same 1.45 seconds the phase test needs to get past the begin animations and into the
    // ready phase.
    m_Harness.Advance(1.45f);
    EXPECT_TRUE(D().Visible(P("sceneBuff1")));
    EXPECT_FALSE(D().Visible(P("sceneBuff2"))) << "no second buff";
    State(2);
    EXPECT_TRUE(D().Visible(P("sceneBuffBtn1")));
    EXPECT_FALSE(D().Visible(P("sceneBuffBtn2")));
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(D().Visible(P("sceneBuff1"))) << "the fight puts the panel away";

    ASSERT_TRUE(D().Tap(P("sceneBuffBtn1"))) << D().LastFailure();
    EXPECT_TRUE(D().Visible(P("sceneBuff1")));
    // One play in all, although the panel has by now opened twice: the opening in the ready phase
    // and the one by a tap do not both play it.
    EXPECT_EQ(D().TransitionPlays(kView, "buffShow").size(), 1u);
    ASSERT_TRUE(D().Tap(P("sceneBuffClose"))) << D().LastFailure();
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(D().Visible(P("sceneBuff1")));
}

// Round 0 is set to battle 1 before opening. The tap on the boss then opens the shared tip panel,
// with one subtitle in use for each tip of that battle's record.
TEST_F(BattleStateTest, TheBossTipsListTheRecordsTipsUnderTheirTitles) {
    B().m_MatchType = BattleData::smrtSelfPVE;
    B().m_CooperateBattleIDs = {{0, 1}};
    Open();
    ASSERT_TRUE(D().FireClick(P("bosstip"))) << D().LastFailure();
    UITipPanel* tip = m_Harness.Tip();
    ASSERT_TRUE(tip->IsTipOpen());
    EXPECT_EQ(tip->_title->text(), UIText("grouptitle"));
    EXPECT_EQ(tip->_usedTitleSubs.size(), 2u) << "rune battle 1 has two tips";
}

}  // namespace
