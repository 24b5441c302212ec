// The lobby fight on the bundled data and account: the lobby window starts it with the deck,
// machine and pet the account uses and ends it when it hides, and every enemy template the fight
// draws has its look and skill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "tests/support/WindowHarness.h"
#include "ui/lobby/UIBattleManager.h"

using namespace game;

namespace {

class LobbyFightBundledTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }

    bool Logged(const std::string& line) const {
        const std::vector<std::string> log = m_Harness.Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& logged) {
            return logged.find(line) != std::string::npos;
        });
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(LobbyFightBundledTest, TheLobbyStartsTheFightWithTheAccountsDeckTowerAndPetAndEndsIt) {
    ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
    UIBattleManager& fight = UIBattleManager::Ins();
    // The login shows the lobby before the deck is in: show it again now that it is.
    m_Harness.Hide(UI_WND::WT_Main);
    m_Harness.Advance(0.5f);

    m_Harness.Open(UI_WND::WT_Main);
    EXPECT_TRUE(fight.IsBattleBegin());
    EXPECT_TRUE(
        Logged("lobby fight begins: 6 fighters (cards 1 2 3 4 5 6), tower of machine 1, pet 1"));
    EXPECT_EQ(fight._enemyNpcIDList.size(), 2u);

    m_Harness.Advance(6.0f);
    EXPECT_EQ(fight._selfNpcIDList.size(), 6u) << "a place for each of the first six cards";
    EXPECT_FALSE(Logged("rror")) << "no error line while it fights";

    m_Harness.Hide(UI_WND::WT_Main);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(fight.IsBattleBegin());
    EXPECT_TRUE(fight.m_NpcList.empty());
    EXPECT_TRUE(Logged("lobby fight ends"));
}

TEST_F(LobbyFightBundledTest, EveryEnemyTemplateHasItsLookAndSkill) {
    const ConfigExport& tables = *ConfigManager::Inst->m_Configs;
    for (int32_t id : UIBattleManager::Ins().ENEMY_NPC_IDS) {
        SCOPED_TRACE(id);
        const NpcTemplate* npc = tables.GetNpcTemplate(id);
        ASSERT_NE(npc, nullptr);
        EXPECT_NE(tables.GetNpcRepresent(npc->representid), nullptr);
        EXPECT_NE(tables.GetSkill(npc->skillid_1), nullptr);
    }
    EXPECT_EQ(UIBattleManager::Ins().ENEMY_NPC_IDS.size(), 9u);
}

}  // namespace
