// The battle screen's synergy rows, side list and emoji end to end: the whole client with the
// bundled run's player against the loopback servers of data/testpeer/game-server.json. The
// server's group sync fills the own row, each deploy's stage sync redraws the side list, and the
// player's laughing emoji comes back from the server over the own tower.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "tests/support/ListRowReads.h"
#include "tests/support/LoopbackTestSupport.h"
#include "ui/battle/UIBattleMain.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

// The deck's core card that the player deploys second.
constexpr int32_t kDeployedCore = 5;

class BattleGroupsLoopbackTest : public zvtest::LoopbackTest {
protected:
    BattleGroupsLoopbackTest() { BundledPlayer::SetEnabled(true); }
    ~BattleGroupsLoopbackTest() override { BundledPlayer::SetEnabled(false); }
    void ScriptGameServer(testpeer::GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
    }
};

TEST_F(BattleGroupsLoopbackTest, TheRowsAndTheSideListFollowTheBattlesSyncs) {
    std::vector<std::string> coreCounts;
    std::vector<int32_t> ownRow;
    std::string emojiUrl;
    const auto watch = [&] {
        const UIManager* ui = UIManager::Inst;
        const World* world = World::Current();
        auto* screen = ui != nullptr && ui->m_WndMgr != nullptr
                           ? ui->m_WndMgr->GetPanel<UIBattleMain>(UI_WND::WT_BattleMain)
                           : nullptr;
        if (screen != nullptr && screen->IsShow() && world != nullptr &&
            world->m_ClientMapID == 101) {
            if (!screen->_selfGroupArr.empty()) {
                ownRow = screen->_selfGroupArr;
            }
            const auto at =
                std::find(screen->_sideBuffArr.begin(), screen->_sideBuffArr.end(), kDeployedCore);
            if (at != screen->_sideBuffArr.end() && screen->_sideBuffList != nullptr) {
                const int index = static_cast<int>(at - screen->_sideBuffArr.begin());
                const std::string count =
                    zvtest::RowText(screen->_sideBuffList->GetChildAt(index), "count");
                if (coreCounts.empty() || coreCounts.back() != count) {
                    coreCounts.push_back(count);
                }
            }
            if (screen->_selfEmojiIcon != nullptr && !screen->_selfEmojiIcon->url().empty()) {
                emojiUrl = screen->_selfEmojiIcon->url();
            }
        }
        return zvtest::LogMentions("story: back in the lobby");
    };
    ASSERT_TRUE(RunUntil(watch, 60s));

    // The server's group 1 of the role, at level 1; no machine of id 2 or more.
    EXPECT_EQ(ownRow, (std::vector<int32_t>{1}));
    // Off the stage the core counts toward 2 of 3; on it, its own star counts.
    ASSERT_GE(coreCounts.size(), 2u);
    EXPECT_EQ(coreCounts.front(), "0/3");
    EXPECT_EQ(coreCounts.back(), "1/3");
    EXPECT_EQ(m_GameServer.Requests(c2s_chitchat).size(), 1u);
    EXPECT_EQ(emojiUrl, "ui://chat/Emoji5");
    EXPECT_TRUE(zvtest::LogMentions("player: send the laughing emoji (tap \"laugh\")"));
    zvtest::ExpectNoErrorInTheSession();
}

}  // namespace
