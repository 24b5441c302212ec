// The guild of the whole client against the bundled game server: the guild the server puts the
// player in after the login data, its notice of code 22 and the roster and information that the
// client's requests bring, each as one logged event.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/DataManager.h"
#include "testpeer/BundledGameServer.h"
#include "tests/support/LoopbackTestSupport.h"
#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

class TongLoopbackTest : public zvtest::LoopbackTest {
protected:
    void ScriptGameServer(GameServerPeer& peer) override {
        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        bundled.Apply(peer);
        peer.ClearDrop();
    }
    static TongData* Tong() {
        return DataManager::Inst != nullptr ? &DataManager::Inst->m_Tong : nullptr;
    }
};

TEST_F(TongLoopbackTest, TheJoinedGuildItsNoticeTheRosterAndTheInformation) {
    ASSERT_TRUE(RunUntil(
        [] { return Tong() != nullptr && Tong()->m_Rosters.size() == 30 && Tong()->m_Level == 3; },
        30s));
    EXPECT_EQ(Tong()->m_TongID, 7u);
    EXPECT_TRUE(Tong()->m_IsShowWelcome);
    EXPECT_EQ(Tong()->m_Master, 1001u);
    ASSERT_TRUE(RunUntil([] { return zvtest::CountLines("guild roster: 30 members") == 1; }));
    EXPECT_EQ(zvtest::CountLines("guild: 7 (reason 2)"), 1);
    EXPECT_GE(
        zvtest::CountLines("guild information: level 3, 30 members, total cup 10000, announcement "
                           "\"Welcome to the guild!\""),
        1);

    // The notice's refresh carries the versions the push gave, and no member ids yet.
    const auto rosters = m_GameServer.Requests(c2s_update_tong_roster_request);
    ASSERT_EQ(rosters.size(), 1u);
    EXPECT_EQ(rosters[0].m_Body, (GameServerPeer::Bytes{4, 0, 0, 0, 0, 0, 0, 0}));
    const auto infos = m_GameServer.Requests(c2s_apply_tong_info_request);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_Body, (GameServerPeer::Bytes{3, 0, 0, 0}));

    // The viewed guild and the histories come back from their requests.
    Tong()->RequestSearchTong(8);
    Tong()->RequestTongHistory();
    ASSERT_TRUE(RunUntil([] {
        return Tong()->m_FetchTong.members.size() == 3 && Tong()->m_ChatHistorys.size() == 1;
    }));
    EXPECT_EQ(Tong()->m_FetchTong.members[0]->id, 2001u);
    EXPECT_EQ(Tong()->m_FetchTong.announcement, "Guild eight welcomes you");
    EXPECT_EQ(Tong()->m_ChatHistorys[0]->chatMsg, "Hello guild");
    EXPECT_EQ(Tong()->_memberVersion, 3);
    EXPECT_EQ(Tong()->_chatVersion, 4);
}

}  // namespace
