#pragma once
// A game-server client over a scripted transport that records the calls of the handlers it is
// given, and the fixtures of the session's tests and of its message groups' tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowTable.h"
#include "core/EventManager.h"
#include "core/ZvTime.h"
#include "msg/NetClientMsgGroups.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetGateway.h"
#include "net/NetUtil.h"
#include "net/UtilManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/FakeConnection.h"
#include "tests/support/PanelParams.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

#include "tests/support/ResetGlobals.h"

namespace zvtest {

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
        // The message groups' handlers, as the application installs them.
        game::NetClientMsg::SetGroupRegistrar(&game::RegisterNetClientMsgGroups);
        m_ConnectionFactory = [this](game::ITcpEnDecode*,
                                     game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
            auto conn = std::make_unique<FakeConnection>(net);
            m_Fake = conn.get();
            return conn;
        };
    }
    // Reads m_ReadCount bytes (or as many as it is asked to) and writes the call down.
    static void Record(game::NetClient& client, game::BinaryReader& br) {
        auto& self = static_cast<TestClient&>(client);
        Call call{static_cast<uint16_t>(br.Stream().Length()), br.Position(), {}};
        br.ReadBytes(self.m_ReadCount, call.m_Read);
        self.m_Calls.push_back(call);
    }
    // Makes the reader of an id the recording reader, keeping its size.
    void RecordId(uint16_t id) {
        m_NetClientMsg->m_RecvDataCallback.at(id).m_RecvDataCallBack = &TestClient::Record;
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

    std::size_t m_ReadCount = 0;
    std::vector<Call> m_Calls;

private:
    FakeConnection* m_Fake = nullptr;
};

// A shown window that writes down every event.
class ListenerPanel : public game::UIBasePanel {
public:
    ListenerPanel() : UIBasePanel(game::UI_WND::WT_GuidePanel) {}
    void OnNotifyUI(int32_t evt) override {
        if (!zvtest::IsWindowEvent(evt)) {
            m_Events.push_back(evt);
        }
    }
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

constexpr int64_t kStartMs = 1767225600000LL;

inline game::Guid KeyOf(uint8_t first) {
    game::Guid key;
    key.m_Data1 = first;
    key.m_Data4 = {first, 1, 2, 3, 4, 5, 6, 7};
    return key;
}

inline Bytes KeyBytes(uint8_t first) {
    return {first, 0, 0, 0, 0, 0, 0, 0, first, 1, 2, 3, 4, 5, 6, 7};
}

// A session over the scripted transport, with a world, a gateway client (for the account of
// the reconnect handshake), the windows and a shown window that writes down every event, on a
// manual clock.
class NetClientTest : public ::testing::Test {
protected:
    using State = game::NetClient::SOCKET_STATE;

    void SetUp() override {
        ResetGlobals();
        platform::engine::Clock::Instance().UseManual(0, kStartMs);
        game::EventManager::Inst();
        m_UI = std::make_unique<game::UIManager>();
        ASSERT_TRUE(m_UI->Init());
        m_Listener = static_cast<ListenerPanel*>(
            m_UI->m_WndMgr->AddPanel(std::make_unique<ListenerPanel>()));
        m_UI->m_WndMgr->ShowPanel(game::UI_WND::WT_GuidePanel);
        m_World = std::make_unique<game::World>();
        m_Gateway = std::make_unique<game::NetGateway>();
        m_Client = std::make_unique<TestClient>();
        ASSERT_TRUE(m_Client->Init());
        game::UtilManager::GetInstance()->m_Guid = KeyOf(0xA1);
    }
    void TearDown() override {
        m_Client->UnInit();
        m_Client.reset();
        m_Gateway.reset();
        m_World.reset();
        m_UI->UnInit();
        m_UI.reset();
        ResetGlobals();
    }

    static uint32_t Now() { return static_cast<uint32_t>(game::ZvTime::GetNowUnixTime()); }
    static void Advance(int seconds) {
        platform::engine::Clock::Instance().AdvanceMs(seconds * 1000LL);
    }
    FakeConnection& Conn() { return m_Client->Conn(); }
    bool ReconnectShown() const {
        game::UIBasePanel* panel = m_UI->m_WndMgr->GetPanel(game::UI_WND::WT_ConnectServerPanel);
        return panel != nullptr && panel->IsShow();
    }

    std::unique_ptr<game::UIManager> m_UI;
    ListenerPanel* m_Listener = nullptr;
    std::unique_ptr<game::World> m_World;
    std::unique_ptr<game::NetGateway> m_Gateway;
    std::unique_ptr<TestClient> m_Client;
};

// A valid session over the scripted transport and nothing else, for the bytes of requests.
class SenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        platform::engine::Clock::Instance().UseManual(0);
        ASSERT_TRUE(m_Client.Init());
        m_Client.Open(game::NetClient::SOCKET_STATE::ConnectSuccess);
    }
    void TearDown() override {
        m_Client.UnInit();
        ResetGlobals();
    }
    // The body of the only message sent (after the 6-byte header).
    Bytes SentBody() {
        EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
        if (m_Client.Conn().m_Sent.empty()) {
            return {};
        }
        const Bytes& b = m_Client.Conn().m_Sent.back();
        return Bytes(b.begin() + 6, b.end());
    }
    TestClient m_Client;
};

}  // namespace zvtest
