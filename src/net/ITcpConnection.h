#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace game {

class INet;
class ITcpEnDecode;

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

// Makes a server client's transport at its Init from the client's codec and the client itself,
// both of which outlive the transport. Each of the three server clients holds one, set to the
// real transport; a test sets its own to script the server.
using TcpConnectionFactory =
    std::function<std::unique_ptr<ITcpConnection>(ITcpEnDecode* enDecode, INet* net)>;

// The real transport, a TcpConnection.
std::unique_ptr<ITcpConnection> MakeTcpConnection(ITcpEnDecode* enDecode, INet* net);

}  // namespace game
