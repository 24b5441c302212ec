#pragma once
// A scripted transport for the server clients: connects when told, records what it sends and
// the reasons it was closed with, and hands queued payloads to its client when pumped.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "net/INet.h"
#include "net/ITcpConnection.h"

namespace zvtest {

using Bytes = std::vector<uint8_t>;

class FakeConnection : public game::ITcpConnection {
public:
    explicit FakeConnection(game::INet* net) : m_Net(net) {}
    bool IsConnected() override { return m_Connected; }
    void Update() override {
        while (!m_Queue.empty()) {
            Bytes payload = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_Net->ProcessPacket(payload);
        }
    }
    void Connect(const std::string& address, int32_t port) override {
        m_Connects.emplace_back(address, port);
        m_Connected = m_ConnectSucceeds;
        m_Queue.clear();
    }
    void ReConnect() override {}
    bool Close(const std::string& reason) override {
        m_Closes.push_back(reason);
        m_Connected = false;
        return true;
    }
    bool Send(std::span<const uint8_t> data) override {
        if (!m_Connected) {
            return false;
        }
        m_Sent.emplace_back(data.begin(), data.end());
        return true;
    }

    game::INet* m_Net;
    bool m_Connected = false;
    bool m_ConnectSucceeds = true;
    std::deque<Bytes> m_Queue;
    std::vector<Bytes> m_Sent;
    std::vector<std::pair<std::string, int32_t>> m_Connects;
    std::vector<std::string> m_Closes;
};

// The factory of a client whose transport is a FakeConnection nobody scripts.
inline game::TcpConnectionFactory FakeConnectionFactory() {
    return [](game::ITcpEnDecode*, game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
        return std::make_unique<FakeConnection>(net);
    };
}

}  // namespace zvtest
