#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/ChatMessageSink.h"

namespace game {

// The chat store: the world channels' messages and the one-to-one messages that the chat
// service delivered or that the player sent. It is the chat wrapper's sink while it exists.
class ChatData : public ChatMessageSink {
public:
    struct ChatMsg {
        uint32_t m_PlayerID = 0;
        uint32_t m_ServerID = 0;
        // One-to-one messages only.
        uint32_t m_ReceiverID = 0;
        uint32_t m_ReceiverServerID = 0;
        int32_t m_SendTime = 0;
        std::string m_Text;
    };

    ChatData();
    ~ChatData() override;
    ChatData(const ChatData&) = delete;
    ChatData& operator=(const ChatData&) = delete;

    // Ignores a message without sender or text.
    void AddWorldMsg(uint32_t playerID, uint32_t serverID, int32_t sendTime, uint32_t channelType,
                     const std::string& text) override;
    // Ignores a message without sender, receiver or text.
    void AddSingleMsg(uint32_t playerID, uint32_t serverID, uint32_t receiverID,
                      uint32_t receiverServerID, int32_t sendTime,
                      const std::string& text) override;
    void ClearData();
    // Restores the private-chat partners from the device.
    void LoadClientData();

    // Messages of each channel type, oldest first.
    std::map<uint32_t, std::vector<ChatMsg>> m_WorldMsgs;
    // One-to-one messages in arrival order.
    std::vector<ChatMsg> m_SingleMsgs;
};

}  // namespace game
