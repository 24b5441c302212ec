#pragma once
// A game-server client over a scripted transport: connects when told, records what it sends
// and the reasons it was closed with, and hands queued payloads to the client when pumped.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "net/ITcpConnection.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"
#include "platform/engine/EngineLog.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace nettest {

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

// A handler call seen by the recording reader.
struct Call {
    uint16_t m_Size;
    int64_t m_Position;
    Bytes m_Read;
    bool operator==(const Call&) const = default;
};

class TestClient : public game::NetClient {
public:
    TestClient() {
        m_ConnectionFactory = [this](game::ITcpEnDecode*,
                                     game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
            auto conn = std::make_unique<FakeConnection>(net);
            m_Fake = conn.get();
            return conn;
        };
    }
    // Reads m_ReadCount bytes (or as many as it is asked to) and writes the call down.
    void Record(uint16_t size) {
        auto& br = m_NetUtil->m_ReadBr;
        Call call{size, br.Position(), {}};
        br.ReadBytes(m_ReadCount, call.m_Read);
        m_Calls.push_back(call);
    }
    // Makes the reader of an id the recording reader, keeping its size.
    void RecordId(uint16_t id) {
        auto& obj = m_NetClientMsg->m_RecvDataCallback.at(id);
        obj.m_RecvDataCallBack =
            static_cast<game::NetClientMsgObj::RecvDataCallBack>(&TestClient::Record);
    }

    FakeConnection& Conn() { return *m_Fake; }
    // A connected session in the given state.
    void Open(SOCKET_STATE state, uint32_t roleID = 42) {
        StartConnect("127.0.0.1", 7000, roleID);
        m_SocketConnectState = state;
    }
    void Receive(Bytes payload) {
        m_Fake->m_Queue.push_back(std::move(payload));
        m_Fake->Update();
    }
    // The ids of what was sent, in order.
    std::vector<uint16_t> SentIds() const {
        std::vector<uint16_t> ids;
        for (const Bytes& b : m_Fake->m_Sent) {
            ids.push_back(static_cast<uint16_t>(b.at(0) | b.at(1) << 8));
        }
        return ids;
    }

    game::World* m_World = nullptr;
    std::size_t m_ReadCount = 0;
    std::vector<Call> m_Calls;

protected:
    game::World* GetWorld() const override { return m_World; }

private:
    FakeConnection* m_Fake = nullptr;
};

// A shown window that writes down every event.
class ListenerPanel : public game::UIBasePanel {
public:
    ListenerPanel() : UIBasePanel(game::UI_WND::WT_GuidePanel) {}
    void OnNotifyUI(int32_t evt) override { m_Events.push_back(evt); }
    std::vector<int32_t> m_Events;
};

inline int CountLines(const std::string& text) {
    int n = 0;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        if (line.text.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

inline Bytes U16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

inline Bytes U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

}  // namespace nettest
