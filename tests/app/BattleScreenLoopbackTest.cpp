// The battle screen end to end: the whole client with the bundled run's player against the
// loopback servers scripted by data/testpeer/game-server.json. The match brings arena map 101 and
// the battle screen; the player's touch on "btnR" sends the refresh and on "card1" the deploy,
// and each of the server's syncs redraws the money, the hand and the stage count.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "tests/support/LoopbackTestSupport.h"
#include "ui/battle/UIBattleMain.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

class BattleScreenLoopbackTest : public zvtest::LoopbackTest {
protected:
    BattleScreenLoopbackTest() { BundledPlayer::SetEnabled(true); }
    ~BattleScreenLoopbackTest() override { BundledPlayer::SetEnabled(false); }
    void ScriptGameServer(testpeer::GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
    }

    // What the battle screen shows at one moment, with the requests the server had by then.
    struct Shown {
        std::string hand;
        std::string income;
        std::string battleCount;
        std::size_t refreshes = 0;
        std::size_t deploys = 0;
        bool operator==(const Shown&) const = default;
    };
    static std::string HandNames(const UIBattleMain& screen) {
        std::string names;
        for (const platform::ui::Component* card : screen._cards) {
            const auto* name =
                card != nullptr
                    ? dynamic_cast<const platform::ui::TextField*>(card->GetChildByPath("name"))
                    : nullptr;
            if (name != nullptr && card->visible()) {
                names += (names.empty() ? "" : " ") + name->text();
            }
        }
        return names;
    }
    static std::string Names(std::initializer_list<int32_t> cards) {
        std::string names;
        for (int32_t card : cards) {
            names += (names.empty() ? "" : " ") + BattleMainText::CardName(card);
        }
        return names;
    }
};

TEST_F(BattleScreenLoopbackTest, TheBattleIsPlayedByTouchesOnTheScreenAndEachSyncRedrawsIt) {
    bool shownOnTheArena = false;
    std::vector<Shown> seen;
    const auto watch = [&] {
        const UIManager* ui = UIManager::Inst;
        const World* world = World::Current();
        auto* screen = ui != nullptr && ui->m_WndMgr != nullptr
                           ? ui->m_WndMgr->GetPanel<UIBattleMain>(UI_WND::WT_BattleMain)
                           : nullptr;
        if (screen != nullptr && screen->IsShow() && world != nullptr &&
            world->m_ClientMapID == 101) {
            shownOnTheArena = true;
            Shown now{HandNames(*screen), screen->_moneyLa->text(), screen->_battleCountLa->text(),
                      m_GameServer.Requests(c2s_refresh_hand_cards_request).size(),
                      m_GameServer.Requests(c2s_add_card_in_stage_request).size()};
            if (!now.hand.empty() && (seen.empty() || seen.back().hand != now.hand)) {
                seen.push_back(now);
            }
            // Every label shows the store as it is now.
            const BattleData& battle = DataManager::Inst->m_Battle;
            EXPECT_EQ(now.income, std::to_string(battle.m_BattleMoney));
        }
        return zvtest::LogMentions("story: back in the lobby") && seen.size() >= 4;
    };
    ASSERT_TRUE(RunUntil(watch, 60s));
    EXPECT_TRUE(shownOnTheArena);

    // The first hand, the refreshed one after "btnR", and the next two after each "card1".
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].hand, Names({1, 2, 3}));
    EXPECT_EQ(seen[0].refreshes, 0u);
    EXPECT_EQ(seen[1].hand, Names({4, 5, 1}));
    EXPECT_EQ(seen[1].refreshes, 1u);
    EXPECT_EQ(seen[1].deploys, 0u);
    EXPECT_EQ(seen[2].hand, Names({5, 1, 2}));
    EXPECT_EQ(seen[2].deploys, 1u);
    EXPECT_EQ(seen[3].hand, Names({1, 2, 3}));
    EXPECT_EQ(seen[3].deploys, 2u);
    EXPECT_EQ(seen[0].battleCount, "0/2");
    EXPECT_EQ(seen[3].battleCount, "2/2");

    const auto deploys = m_GameServer.Requests(c2s_add_card_in_stage_request);
    ASSERT_EQ(deploys.size(), 2u);
    EXPECT_EQ(deploys[0].m_Body, (std::vector<uint8_t>{1, 4}));
    EXPECT_EQ(deploys[1].m_Body, (std::vector<uint8_t>{1, 5}));
    EXPECT_TRUE(zvtest::LogMentions("player: refresh the hand (tap \"btnR\")"));
    EXPECT_TRUE(zvtest::LogMentions("battle screen: "));
    zvtest::ExpectNoErrorInTheSession();
}

}  // namespace
