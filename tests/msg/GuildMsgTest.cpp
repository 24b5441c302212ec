// The guild group's custom sender: the guild-name request's cap.
#include "msg/GuildMsg.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

class GuildMsgTest : public SenderTest {};

TEST_F(GuildMsgTest, AGuildNameRequestCarriesAtMostFiftyGuilds) {
    // Sixty guilds exceed the cap by ten. The first differs from the rest, so body[1] shows that
    // the copy starts at the head of the list.
    std::vector<uint32_t> many(60, 7);
    many[0] = 1;
    EXPECT_TRUE(GuildMsg::DoGetTongNameRequest(m_Client, many));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_get_tong_name_request});
    Bytes body = SentBody();
    // A count byte and fifty ids make 201 bytes.
    ASSERT_EQ(body.size(), 1u + 50 * 4);
    EXPECT_EQ(body[0], 50);
    EXPECT_EQ(body[1], 1);
    // An empty list is refused and sends nothing.
    EXPECT_FALSE(GuildMsg::DoGetTongNameRequest(m_Client, {}));
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
}

}  // namespace
