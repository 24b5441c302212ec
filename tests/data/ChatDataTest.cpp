#include "data/ChatData.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Config.h"
#include "services/ChatWrapper.h"

using namespace game;
using platform::sdk::ChatConvType;
using platform::sdk::ChatMessage;

namespace {

// A world text from role 2 of server 7, as the chat service hands it to the wrapper.
ChatMessage WorldText(const std::string& text) {
    ChatMessage message;
    message.m_Sender = "40000070000000002";
    message.m_ConvId = Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID();
    message.m_ConvType = ChatConvType::Group;
    message.m_ServerTime = 1767225600;
    message.m_Elements.push_back({text});
    return message;
}

TEST(ChatDataTest, ReceivesTheWrappersWorldMessagesWhileItLives) {
    ChatWrapper chat;
    auto older = std::make_unique<ChatData>();
    EXPECT_EQ(ChatMessageSink::Get(), older.get());
    chat.IMSDKRecvNewMsgCallback({WorldText("17hello")});
    ASSERT_EQ(older->m_WorldMsgs[17].size(), 1u);
    EXPECT_EQ(older->m_WorldMsgs[17][0].m_PlayerID, 2u);
    EXPECT_EQ(older->m_WorldMsgs[17][0].m_ServerID, 7u);
    EXPECT_EQ(older->m_WorldMsgs[17][0].m_SendTime, 1767225600);
    EXPECT_EQ(older->m_WorldMsgs[17][0].m_Text, "hello");

    // A newer store takes the messages, and the older one going away leaves it registered.
    ChatData newer;
    older.reset();
    EXPECT_EQ(ChatMessageSink::Get(), &newer);
    chat.IMSDKRecvNewMsgCallback({WorldText("18again")});
    EXPECT_EQ(newer.m_WorldMsgs[18].size(), 1u);
}

TEST(ChatDataTest, WithoutAStoreTheMessagesAreDropped) {
    { ChatData gone; }
    EXPECT_EQ(ChatMessageSink::Get(), nullptr);
    ChatWrapper chat;
    chat.IMSDKRecvNewMsgCallback({WorldText("17nobody listens")});
    ChatData later;
    EXPECT_TRUE(later.m_WorldMsgs.empty());
}

}  // namespace
