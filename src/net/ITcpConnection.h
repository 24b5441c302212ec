#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace game {

// The client side of one TCP connection to one server, as its owner uses it.
class ITcpConnection {
public:
    virtual ~ITcpConnection() = default;
    virtual bool IsConnected() = 0;
    // Main thread, once per pump while connected: handles a recorded failure or hands every
    // queued payload to the owner.
    virtual void Update() = 0;
    virtual void Connect(const std::string& address, int32_t port) = 0;
    virtual void ReConnect() = 0;
    virtual bool Close(const std::string& reason) = 0;
    // Writes one frame synchronously; true when it went out.
    virtual bool Send(std::span<const uint8_t> data) = 0;
};

}  // namespace game
