// The lobby fight's registry as its drivers see it: stopped after Init and EndBattle, running
// after BeginBattle, with its two countdowns on UI-frame time, and driven by the UI root's tick
// and gated frame once the application's hooks are in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/UIRootHooks.h"
#include "core/ZvObjectPool.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "ui/lobby/UIBattleManager.h"
#include "world/EngineObj.h"

using namespace game;

namespace {

// The manager is a single instance reached through Ins(), so what one test leaves in it would show
// up in the next. The fixture therefore resets the globals on both sides of a test and brackets
// the body with Init and UnInit.
class UIBattleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        Fight().Init();
    }
    void TearDown() override {
        Fight().UnInit();
        zvtest::ResetGlobals();
    }
    static UIBattleManager& Fight() { return UIBattleManager::Ins(); }
};

// Each field is given a value Init would not choose, and the fight is left running, so that the
// second Init has something to undo. The spawn row is the exception: it keeps the 1 planted here.
TEST_F(UIBattleManagerTest, InitStopsTheFightAndStartsTheIdsAgain) {
    Fight()._battleNpcBeginID = 12;
    Fight()._bulletBeginID = 30;
    Fight()._enemyAddPosIndex = 1;
    Fight().BeginBattle();

    Fight().Init();

    EXPECT_FALSE(Fight().IsBattleBegin());
    EXPECT_EQ(Fight()._battleNpcBeginID, 0);
    EXPECT_EQ(Fight()._bulletBeginID, 0);
    EXPECT_EQ(Fight()._enemyAddPosIndex, 1) << "the spawn row is never reset";
    EXPECT_EQ(Fight().ENEMY_NPC_IDS,
              (std::vector<int32_t>{687, 676, 677, 668, 673, 689, 669, 688, 692}));
}

// The frame times are fed to FrameMove in order, and the two expected values are what the
// countdowns hold afterwards. An empty list checks the values BeginBattle itself sets.
struct CountdownCase {
    const char* name;
    std::vector<float> frames;
    float nextCheckEnemy;
    float beginAIAction;
};

class UIBattleManagerCountdownTest : public UIBattleManagerTest,
                                     public ::testing::WithParamInterface<CountdownCase> {};

// With frames 1.0 and 0.6 the enemy check goes 1.5, 0.5, -0.1 and is set back to a full 1.5, while
// the walk-in delay goes 4.0, 3.0, 2.4. The comparison has a tolerance because repeated float
// subtraction is not exact.
TEST_P(UIBattleManagerCountdownTest, CountsDownOnUIFrameTime) {
    const CountdownCase& c = GetParam();
    Fight().BeginBattle();
    for (float dt : c.frames) {
        Fight().FrameMove(dt);
    }
    EXPECT_NEAR(Fight()._nextCheckEnemyTime, c.nextCheckEnemy, 1e-5);
    EXPECT_NEAR(Fight()._beginAIActionTime, c.beginAIAction, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, UIBattleManagerCountdownTest,
    ::testing::Values(CountdownCase{"JustBegun", {}, 1.5f, 4.0f},
                      CountdownCase{"HalfAPeriod", {0.5f, 0.25f}, 0.75f, 3.25f},
                      // The top-up comes at 0 and drops the overshoot.
                      CountdownCase{"TopUpDropsTheOvershoot", {1.0f, 0.6f}, 1.5f, 2.4f},
                      CountdownCase{"ExactlyAPeriod", {1.5f}, 1.5f, 2.5f},
                      // The walk-in delay counts on below 0.
                      CountdownCase{"PastTheWalkIn", {1.4f, 1.4f, 1.4f}, 0.1f, -0.2f}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

TEST_F(UIBattleManagerTest, BeginWhileRunningStartsTheFightAgain) {
    Fight().BeginBattle();
    Fight().FrameMove(1.0f);
    Fight()._selfNpcIDList = {41, 42};
    Fight()._enemyNpcIDList = {43, 44};

    // No EndBattle comes before this call, so BeginBattle alone has to clear the planted ids and
    // the second already counted down.
    Fight().BeginBattle();

    EXPECT_TRUE(Fight().IsBattleBegin());
    EXPECT_TRUE(Fight()._selfNpcIDList.empty()) << "the running fight is released first";
    EXPECT_EQ(Fight()._enemyNpcIDList.size(), 2u) << "and two enemies come anew";
    EXPECT_FLOAT_EQ(Fight()._nextCheckEnemyTime, 1.5f);
    EXPECT_FLOAT_EQ(Fight()._beginAIActionTime, 4.0f);
}

TEST_F(UIBattleManagerTest, AStoppedFightIgnoresItsDrivers) {
    Fight().BeginBattle();
    Fight().m_PetObj = ZvObjectPool<EngineObj>::Get();
    Fight()._selfNpcIDList = {1, 2};
    Fight()._enemyNpcIDList = {3};

    Fight().EndBattle();

    EXPECT_FALSE(Fight().IsBattleBegin());
    EXPECT_EQ(Fight().m_PetObj, nullptr);
    EXPECT_TRUE(Fight()._selfNpcIDList.empty());
    EXPECT_TRUE(Fight()._enemyNpcIDList.empty());
    // Both drivers are called with the fight stopped. A frame of 2.0 would be long enough to pass
    // the 1.5 enemy check, so unchanged countdowns show that it was ignored.
    Fight().FrameMove(2.0f);
    Fight().Activate();
    EXPECT_FLOAT_EQ(Fight()._nextCheckEnemyTime, 1.5f) << "nothing moves while stopped";
    EXPECT_FLOAT_EQ(Fight()._beginAIActionTime, 4.0f);
    Fight().EndBattle();
    EXPECT_FALSE(Fight().IsBattleBegin()) << "ending a stopped fight does nothing more";
}

TEST_F(UIBattleManagerTest, TheUIRootDrivesItWithTheGatedFrameTime) {
    // The hooks go in before the UI starts, because the start is what initialises the fight. The
    // fight is begun first so that its being stopped afterwards is visible.
    InstallUIRootHooks();
    UIManager ui;
    Fight().BeginBattle();
    ASSERT_TRUE(ui.Init());
    EXPECT_FALSE(Fight().IsBattleBegin()) << "the UI's start initialises the fight, stopped";

    Fight().BeginBattle();
    ui.FrameLoop(0.016f);
    EXPECT_FLOAT_EQ(Fight()._beginAIActionTime, 4.0f) << "the UI gate holds the first frame";
    ui.FrameLoop(0.016f);
    // The held frame is not lost: the second call passes on both frames, 0.016 + 0.016 = 0.032,
    // which leaves 3.968.
    EXPECT_NEAR(Fight()._beginAIActionTime, 4.0f - 0.032f, 1e-5);

    ui.UnInit();
    EXPECT_FALSE(Fight().IsBattleBegin()) << "the UI's shut-down stops it";
    // The hooks are removed only after UnInit, since stopping the fight at shut-down goes through
    // them.
    RemoveUIRootHooks();
}

}  // namespace
