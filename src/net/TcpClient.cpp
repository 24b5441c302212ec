/*
 * Wraps one socket so that a worker thread and the main thread can share it. Open gives an
 * unconnected socket and Adopt a connected one; closing sets m_Closed under the same lock that
 * guards the starting of connects, reads and writes, so none of them can begin on a closed socket.
 */
#include "net/TcpClient.h"

namespace game {

std::shared_ptr<TcpClient> TcpClient::Open(std::shared_ptr<asio::io_context> io,
                                           const Protocol& protocol, std::error_code& ec) {
    Protocol::socket socket(*io);
    socket.open(protocol, ec);
    if (ec) {
        return nullptr;
    }
    return std::make_shared<TcpClient>(std::move(io), std::move(socket), false);
}

std::shared_ptr<TcpClient> TcpClient::Adopt(std::shared_ptr<asio::io_context> io,
                                            Protocol::socket socket) {
    return std::make_shared<TcpClient>(std::move(io), std::move(socket), true);
}

TcpClient::TcpClient(std::shared_ptr<asio::io_context> io, Protocol::socket socket, bool connected)
    : m_Io(std::move(io)), m_Socket(std::move(socket)), m_Connected(connected) {}

TcpClient::~TcpClient() {
    Close();
}

void TcpClient::Close() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Closed.store(true);
    if (m_Socket.is_open()) {
        std::error_code ignored;
        m_Socket.close(ignored);
    }
}

void TcpClient::ShutdownSend() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Socket.is_open()) {
        std::error_code ignored;
        m_Socket.shutdown(Protocol::socket::shutdown_send, ignored);
    }
}

void TcpClient::Abort() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Closed.store(true);
    if (m_Socket.is_open()) {
        std::error_code ignored;
        // A linger time of 0 drops unsent data and makes the close send a reset.
        m_Socket.set_option(asio::socket_base::linger(true, 0), ignored);
        m_Socket.close(ignored);
    }
}

std::error_code TcpClient::WriteAll(const uint8_t* bytes, std::size_t size) {
    std::error_code ec;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Closed.load()) {
            // Returned without touching m_Connected, as IsConnected is already false once closed.
            return asio::error::bad_descriptor;
        }
        asio::write(m_Socket, asio::buffer(bytes, size), ec);
    }
    if (ec) {
        // The socket stays open after a failed write; closing it is left to the owner.
        m_Connected.store(false);
    }
    return ec;
}

uint16_t TcpClient::RemotePort() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::error_code ec;
    auto endpoint = m_Socket.remote_endpoint(ec);
    // An unconnected or closed socket gives 0 through the error code instead of an exception.
    return ec ? 0 : endpoint.port();
}

uint16_t TcpClient::LocalPort() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::error_code ec;
    auto endpoint = m_Socket.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

}  // namespace game
