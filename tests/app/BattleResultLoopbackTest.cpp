// The end of the bundled battle end to end: the whole client with the bundled run's player
// against the loopback servers scripted by data/testpeer/game-server.json. The peer's finish
// (s2c 98) opens the result window about 2 s later with its line; the player's "detailBtn"
// shows the statistics with theirs, "bg.closeBtn" closes them and "confirmBtn" closes the result,
// and the lobby is shown again. The bundled battle is on arena map 101, where the client sends no
// back-to-lobby request: the server sends the player back by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "net/NetProtocol.h"
#include "tests/support/LoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

class BattleResultLoopbackTest : public zvtest::LoopbackTest {
protected:
    BattleResultLoopbackTest() { BundledPlayer::SetEnabled(true); }
    ~BattleResultLoopbackTest() override { BundledPlayer::SetEnabled(false); }
    void ScriptGameServer(testpeer::GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
    }
    static bool Shown(UI_WND wnd) {
        const UIManager* ui = UIManager::Inst;
        return ui != nullptr && ui->m_WndMgr != nullptr && ui->m_WndMgr->IsPanelShow(wnd);
    }
    // The first logged line that starts so; empty when none.
    static std::string LineStarting(const std::string& prefix) {
        for (const std::string& message : zvtest::LoggedMessages()) {
            if (message.starts_with(prefix)) {
                return message;
            }
        }
        return {};
    }
    // Where the line stands in the log; the log's size when it is not there.
    static std::size_t At(const std::string& line) {
        const std::vector<std::string> messages = zvtest::LoggedMessages();
        return static_cast<std::size_t>(std::find(messages.begin(), messages.end(), line) -
                                        messages.begin());
    }
};

TEST_F(BattleResultLoopbackTest, TheFinishOpensTheResultAndThePlayerTapsThroughItToTheLobby) {
    // The host's frames are 1/60 s of game time each, one per look.
    int frame = 0;
    int finished = -1;
    int opened = -1;
    bool detailOverResult = false;
    const auto watch = [&] {
        ++frame;
        if (finished < 0 &&
            zvtest::LogMentions("story: the battle is over: won in round 3, 30 cups")) {
            finished = frame;
        }
        if (opened < 0 && Shown(UI_WND::WT_BattleResult)) {
            opened = frame;
        }
        detailOverResult = detailOverResult ||
                           (Shown(UI_WND::WT_BattleResultDetail) && Shown(UI_WND::WT_BattleResult));
        return zvtest::LogMentions("story: back in the lobby") &&
               zvtest::LogMentions("player: tap \"confirmBtn\" on the result window");
    };
    ASSERT_TRUE(RunUntil(watch, 60s));
    ASSERT_GE(finished, 0);
    ASSERT_GE(opened, 0);
    // About 2000 ms: 120 frames, give or take the stores' tenth-of-a-second steps.
    EXPECT_GE(opened - finished, 114);
    EXPECT_LE(opened - finished, 132);
    EXPECT_TRUE(detailOverResult);

    // What each window shows, as the log tells it.
    const std::string result = LineStarting("window shown: 15");
    EXPECT_EQ(result.substr(0, result.find(" | rewards")),
              "window shown: 15 | won | cups 150 (+30) and 100 (-20) | streaks 2连胜 and none | "
              "damage 伤害占比80% and 伤害占比20%");
    EXPECT_NE(result.find(" | rewards "), std::string::npos);
    const std::string detail = LineStarting("window shown: 16");
    EXPECT_EQ(detail,
              "window shown: 16 | 总伤害 1200 and 300 | 承受伤害 300 and 1200 | 总治疗 0 and 0 | "
              "最高单次伤害 800 and 300 | 获得金币 30 and 20 | 刷新次数 1 and 0");

    // The taps in order; each is told once it is made, after what it opened.
    const std::size_t tapDetail = At("player: tap \"detailBtn\" on the result window");
    const std::size_t tapClose = At("player: tap \"bg.closeBtn\" on the statistics window");
    const std::size_t tapConfirm = At("player: tap \"confirmBtn\" on the result window");
    EXPECT_LT(At(result), At(detail));
    EXPECT_LT(At(detail), tapDetail);
    EXPECT_LT(tapDetail, tapClose);
    EXPECT_LT(tapClose, tapConfirm);

    ASSERT_TRUE(RunUntil([] { return Shown(UI_WND::WT_Main); }, 10s));
    EXPECT_FALSE(Shown(UI_WND::WT_BattleResult));
    EXPECT_FALSE(Shown(UI_WND::WT_BattleResultDetail));
    EXPECT_EQ(World::Current()->m_ClientMapID, LogicDef::CITY_MAP_ID);
    EXPECT_TRUE(m_GameServer.Requests(c2s_player_back_city).empty())
        << "an arena has no back-to-lobby request";
    zvtest::ExpectNoErrorInTheSession();
}

}  // namespace
