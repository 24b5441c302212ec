#include "tests/support/ServerClock.h"

#include <memory>
#include <thread>

#include "core/ZvLog.h"
#include "net/NetClient.h"
#include "net/TcpConnection.h"
#include "platform/engine/Clock.h"
#include "testpeer/GameServerPeer.h"

namespace zvtest {

namespace {

// The peer's end of the client's connection; null while the peer has not accepted it.
std::shared_ptr<testpeer::PeerLink> LinkOf(testpeer::GameServerPeer& peer, uint16_t clientPort) {
    for (std::size_t i = peer.LinkCount(); i-- > 0;) {
        auto link = peer.WaitLink(i, std::chrono::milliseconds(0));
        if (link != nullptr && link->RemotePort() == clientPort) {
            return link;
        }
    }
    return nullptr;
}

}  // namespace

ServerClock::ServerClock(testpeer::GameServerPeer& peer, ClientSource client)
    : ServerClock(peer, ConnectionSource([client = std::move(client)]() -> game::TcpConnection* {
                      game::NetClient* net = client ? client() : nullptr;
                      return net != nullptr
                                 ? dynamic_cast<game::TcpConnection*>(net->m_ConnClient.get())
                                 : nullptr;
                  })) {}

ServerClock::ServerClock(testpeer::GameServerPeer& peer, ConnectionSource connection)
    : m_Peer(peer),
      m_Connection(std::move(connection)),
      m_Tick(platform::engine::Clock::Instance().TickMs()) {
    m_Peer.UseManualClock();
}

void ServerClock::Restart() {
    m_Tick = platform::engine::Clock::Instance().TickMs();
}

uint64_t ServerClock::BytesMoved() {
    game::TcpConnection* connection = m_Connection ? m_Connection() : nullptr;
    if (connection == nullptr) {
        return 0;
    }
    const game::TcpConnection::Traffic traffic = connection->GetTraffic();
    return traffic.m_Sent + traffic.m_Received;
}

bool ServerClock::Step() {
    const uint32_t tick = platform::engine::Clock::Instance().TickMs();
    // The tick counter wraps; the difference does not.
    const uint32_t step = tick - m_Tick;
    m_Tick = tick;
    return Advance(std::chrono::milliseconds(step));
}

bool ServerClock::Advance(std::chrono::milliseconds step) {
    bool settled = Settle();
    if (step.count() > 0) {
        m_Peer.AdvanceClock(step);
        settled = Settle() && settled;
    }
    return settled;
}

bool ServerClock::Settle() {
    game::TcpConnection* connection = m_Connection ? m_Connection() : nullptr;
    if (connection == nullptr || connection->GetPort() != m_Peer.Port()) {
        // No connection, or one to another server: nothing of this peer's is on its way.
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (true) {
        const game::TcpConnection::Traffic before = connection->GetTraffic();
        bool arrived = !before.m_Connecting;
        if (arrived && before.m_Open) {
            auto link = LinkOf(m_Peer, before.m_LocalPort);
            if (link == nullptr) {
                // Accepted a moment from now.
                arrived = false;
            } else if (link->Ended()) {
                // The peer closed it: in once the client has read the end.
                arrived = false;
            } else if (link->BytesHandled() < before.m_Sent) {
                arrived = false;
            } else {
                const uint64_t sent = link->BytesSent();
                const game::TcpConnection::Traffic after = connection->GetTraffic();
                arrived = after.m_Sent == before.m_Sent && after.m_Received >= sent;
            }
        }
        if (arrived) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            game::ZvLog::Error("test clock: the bytes on their way did not arrive");
            return false;
        }
        // The bytes are on their way between two threads of this process; no time is waited
        // for, only their arrival (kHangGuard above ends a hang).
        std::this_thread::yield();
    }
}

}  // namespace zvtest
