#pragma once
#include <cstdint>
#include <string>

#include "core/Registered.h"

namespace game {

// Where the chat wrapper puts the world and one-to-one messages that the chat service delivered
// or confirmed. The chat store registers itself for as long as it exists; without one, the
// messages are dropped.
class ChatMessageSink : public Registered<ChatMessageSink> {
public:
    virtual ~ChatMessageSink() = default;

    virtual void AddWorldMsg(uint32_t playerID, uint32_t serverID, int32_t sendTime,
                             uint32_t channelType, const std::string& text) = 0;
    virtual void AddSingleMsg(uint32_t playerID, uint32_t serverID, uint32_t receiverID,
                              uint32_t receiverServerID, int32_t sendTime,
                              const std::string& text) = 0;
};

}  // namespace game
