#pragma once
#include <cstdint>
#include <vector>

namespace game {

enum class TcpRecvDataType : uint8_t { Error = 1, Message = 2, Connect = 3, Disconnect = 4 };

// One payload waiting in a connection's receive queue for the main thread.
struct TcpRecvDataInfo {
    std::vector<uint8_t> m_Data;  // the frame without its length field, already unscrambled
    TcpRecvDataType m_RecvDataType = TcpRecvDataType::Message;
};

}  // namespace game
