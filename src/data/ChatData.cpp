#include "data/ChatData.h"

namespace game {

ChatData::ChatData() {
    Register(this);
}

ChatData::~ChatData() {
    Unregister(this);
}

void ChatData::AddWorldMsg(uint32_t playerID, uint32_t serverID, int32_t sendTime,
                           uint32_t channelType, const std::string& text) {
    if (playerID == 0 || text.empty()) {
        return;
    }
    m_WorldMsgs[channelType].push_back({playerID, serverID, 0, 0, sendTime, text});
}

void ChatData::AddSingleMsg(uint32_t playerID, uint32_t serverID, uint32_t receiverID,
                            uint32_t receiverServerID, int32_t sendTime, const std::string& text) {
    if (receiverID == 0 || playerID == 0 || text.empty()) {
        return;
    }
    m_SingleMsgs.push_back({playerID, serverID, receiverID, receiverServerID, sendTime, text});
}

void ChatData::ClearData() {
    m_WorldMsgs.clear();
    m_SingleMsgs.clear();
}

void ChatData::LoadClientData() {}

}  // namespace game
