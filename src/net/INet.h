#pragma once
#include <cstdint>
#include <vector>

namespace game {

// What a server client (version server, gateway, game server) offers to its transport.
class INet {
public:
    virtual ~INet() = default;
    // One whole, unscrambled payload; main thread, from TcpConnection::Update.
    virtual void ProcessPacket(const std::vector<uint8_t>& data) = 0;
    // The connection's key frame has arrived; called on the connection's worker thread, after
    // the codec has stored the new keys. Implementations keep the flag in an atomic.
    virtual void SetHandshakeRequest(bool usable) = 0;
};

}  // namespace game
