#pragma once
// The client's own transport and codec without the game-server client on top: sends requests
// under the game-server header and keeps every payload the loopback game server sent, so the
// peer's tests see its bytes as the client receives them.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/INet.h"
#include "net/TcpConnection.h"
#include "net/TcpEnDecode.h"

namespace zvtest {

class RawGameClient : public game::INet {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr auto kWait = std::chrono::seconds(5);
    static constexpr uint32_t kFrame = 77;

    void ProcessPacket(const std::vector<uint8_t>& data) override { m_Payloads.push_back(data); }
    void SetHandshakeRequest(bool usable) override {
        if (usable) {
            ++m_KeyFrames;
        }
    }

    // Connects and waits for the key frame.
    bool Connect(uint16_t port) {
        const int before = m_KeyFrames.load();
        m_Conn.Connect("127.0.0.1", port);
        return PumpUntil([&] { return m_KeyFrames.load() > before; });
    }
    bool Send(uint16_t id, const Bytes& body = {}) {
        Bytes payload{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
        for (int i = 0; i < 4; ++i) {
            payload.push_back(static_cast<uint8_t>(kFrame >> (8 * i)));
        }
        payload.insert(payload.end(), body.begin(), body.end());
        return m_Conn.Send(payload);
    }
    // The plain handshake with the role id and an empty session key.
    bool Handshake(uint32_t role) {
        Bytes body(20, 0);
        for (int i = 0; i < 4; ++i) {
            body[i] = static_cast<uint8_t>(role >> (8 * i));
        }
        return Send(1, body);
    }
    // Pumps the transport (only while it reports connected, as its owner does) until the
    // condition holds; false when the time is up.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < end) {
            if (m_Conn.IsConnected()) {
                m_Conn.Update();
            }
            if (done()) {
                return true;
            }
            // The peer's bytes are on their way over a real socket (kWait ends a hang).
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool WaitPayloads(std::size_t count) {
        return PumpUntil([&] { return m_Payloads.size() >= count; });
    }
    // Takes the payloads received so far.
    std::vector<Bytes> Take() {
        std::vector<Bytes> out;
        out.swap(m_Payloads);
        return out;
    }
    bool IsConnected() { return m_Conn.IsConnected(); }

private:
    std::atomic<int> m_KeyFrames{0};
    std::vector<Bytes> m_Payloads;
    game::TcpEnDecode m_Codec{this};
    game::TcpConnection m_Conn{&m_Codec, this};
};

}  // namespace zvtest
