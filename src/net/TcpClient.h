#pragma once
#include <asio.hpp>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace game {

// One socket, used from two threads: its worker thread starts and completes the asynchronous
// connect and reads, the main thread writes and closes. Every call on the socket object is made
// under the socket's own lock; the connected and closed marks are atomics that either thread may
// read. Keeps its I/O context alive as long as the socket exists.
class TcpClient {
public:
    using Protocol = asio::ip::tcp;

    // A new socket for the address family of protocol; null with ec set when it cannot be opened.
    static std::shared_ptr<TcpClient> Open(std::shared_ptr<asio::io_context> io,
                                           const Protocol& protocol, std::error_code& ec);
    // Wraps a socket that is already connected (the accepting side of a loopback peer).
    static std::shared_ptr<TcpClient> Adopt(std::shared_ptr<asio::io_context> io,
                                            Protocol::socket socket);

    TcpClient(std::shared_ptr<asio::io_context> io, Protocol::socket socket, bool connected);
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Connected: the connect completed and no write has failed since, and not closed.
    bool IsConnected() const { return m_Connected.load() && !m_Closed.load(); }
    bool IsClosed() const { return m_Closed.load(); }
    void SetConnected(bool connected) { m_Connected.store(connected); }

    // Closes the socket; later starts of connects and reads are refused. Safe to repeat.
    void Close();
    // Stops sending (the peer reads the end of the stream) but keeps receiving.
    void ShutdownSend();
    // Closes so that the other side reads a connection reset instead of the end of the stream.
    void Abort();

    // Starts an asynchronous connect; handler(std::error_code) runs on the worker thread.
    template <class Handler>
    void AsyncConnect(const Protocol::endpoint& endpoint, Handler&& handler) {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Closed.load()) {
            asio::post(m_Socket.get_executor(), [h = std::forward<Handler>(handler)]() mutable {
                h(asio::error::operation_aborted);
            });
            return;
        }
        m_Socket.async_connect(endpoint, std::forward<Handler>(handler));
    }

    // Starts one asynchronous read of up to buffer.size() bytes; false (and nothing started) once
    // the socket is closed. handler(std::error_code, std::size_t) runs on the worker thread.
    template <class Handler>
    bool AsyncRead(asio::mutable_buffer buffer, Handler&& handler) {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Closed.load()) {
            return false;
        }
        m_Socket.async_read_some(buffer, std::forward<Handler>(handler));
        return true;
    }

    // A blocking write of all bytes; a failed write marks the socket not connected.
    std::error_code WriteAll(const uint8_t* bytes, std::size_t size);

    // The peer's port, and this side's (0 when unknown).
    uint16_t RemotePort() const;
    uint16_t LocalPort() const;

private:
    std::shared_ptr<asio::io_context> m_Io;
    mutable std::mutex m_Lock;
    Protocol::socket m_Socket;
    std::atomic<bool> m_Connected{false};
    std::atomic<bool> m_Closed{false};
};

}  // namespace game
