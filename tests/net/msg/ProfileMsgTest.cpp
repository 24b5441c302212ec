// The profile group's custom senders: the name request's cap and the debug console's command.
#include "net/msg/ProfileMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

class ProfileMsgTest : public SenderTest {};

// Sixty ids are offered and fifty go out: the body has 2 + 50 * 4 = 202 bytes. Its second byte is
// the number really sent, 50, not the length of the caller's list.
TEST_F(ProfileMsgTest, ANameRequestCarriesAtMostFiftyRoles) {
    std::vector<uint32_t> many(60, 7);
    EXPECT_TRUE(ProfileMsg::DoRequestGetPlayerName(m_Client, 1, many));
    Bytes body = SentBody();
    ASSERT_EQ(body.size(), 2u + 50 * 4);
    EXPECT_EQ(body[0], 1);
    EXPECT_EQ(body[1], 50);
    // An empty list is refused before anything is sent, so the count stays at one.
    EXPECT_FALSE(ProfileMsg::DoRequestGetPlayerName(m_Client, 1, {}));
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
}

TEST_F(ProfileMsgTest, ACommandCarriesTheClientPlayerAndIsRefusedFrom8191Bytes) {
    // DoCommand is given no player id; the 9 reaches the body through this World.
    World world;
    world.m_ClientPlayerID = 9;
    EXPECT_TRUE(ProfileMsg::DoCommand(m_Client, "go"));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_gm_command});
    EXPECT_EQ(SentBody(), Cat({U32(9), {'g', 'o', 0}}));

    platform::engine::EngineLog::Instance().ClearRecent();
    // The limit counts the text without its closing zero byte: 8190 characters pass, 8191 are
    // refused and logged.
    EXPECT_FALSE(ProfileMsg::DoCommand(m_Client, std::string(8191, 'c')));
    EXPECT_EQ(CountLines("do commond error length: 8191"), 1);
    EXPECT_TRUE(ProfileMsg::DoCommand(m_Client, std::string(8190, 'c')));
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 2u);
}

}  // namespace
