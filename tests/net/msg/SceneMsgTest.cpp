// The scene group's list senders: ids taken from the front of the caller's list.
#include "net/msg/SceneMsg.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

class SceneMsgTest : public SenderTest {};

// The number argument is an upper limit. With five ids and a limit of 3, ids 1 to 3 are sent and
// removed from the caller's list; with a limit of 16 the remaining two go out, and the leading
// count byte says 2.
TEST_F(SceneMsgTest, ListSendersTakeTheirIdsFromTheFront) {
    std::vector<uint32_t> ids{1, 2, 3, 4, 5};
    EXPECT_TRUE(SceneMsg::DoCheckCharactersInvalid(m_Client, ids, 3));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_check_characters_invalid});
    EXPECT_EQ(SentBody(), Cat({{3}, U32(1), U32(2), U32(3)}));
    EXPECT_EQ(ids, (std::vector<uint32_t>{4, 5}));

    std::vector<uint32_t> none;
    EXPECT_FALSE(SceneMsg::DoCheckDoodadsInvalid(m_Client, none, 16));
    // Drops the first message, so that SentIds and SentBody show the next one alone.
    m_Client.Conn().m_Sent.clear();
    EXPECT_TRUE(SceneMsg::DoCheckDoodadsInvalid(m_Client, ids, 16));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_check_doodads_invalid});
    EXPECT_EQ(SentBody(), Cat({{2}, U32(4), U32(5)}));
    EXPECT_TRUE(ids.empty());
}

// Ids may leave the list only when they are really sent; otherwise they would be lost to a later
// call.
TEST_F(SceneMsgTest, WithoutASessionTheListStaysWhole) {
    m_Client.Reset();
    std::vector<uint32_t> ids{1, 2};
    EXPECT_FALSE(SceneMsg::DoCheckCharactersInvalid(m_Client, ids, 16));
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty());
}

}  // namespace
