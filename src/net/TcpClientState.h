#pragma once
#include <cstdint>
#include <memory>

#include "net/TcpClient.h"

namespace game {

// What travels with every asynchronous connect and read: the socket it was started on and the
// connection attempt it belongs to, so that a completion of an earlier attempt changes nothing.
class TcpClientState {
public:
    TcpClientState(std::shared_ptr<TcpClient> tcpClient, int64_t connectIndex)
        : m_TcpClient(std::move(tcpClient)), m_ConnectIndex(connectIndex) {}

    const std::shared_ptr<TcpClient>& GetTcpClient() const { return m_TcpClient; }
    int64_t GetConnectIndex() const { return m_ConnectIndex; }

private:
    std::shared_ptr<TcpClient> m_TcpClient;
    int64_t m_ConnectIndex;
};

}  // namespace game
