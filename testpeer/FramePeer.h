#pragma once
#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "testpeer/PeerLink.h"

namespace testpeer {

// A loopback server of the client's frame format: listens on 127.0.0.1 on a port the system
// picks, accepts every connection as a PeerLink and runs their reads on its own thread. Tests
// script it per case (the key frame to send on accept, how to answer each payload, or step by
// step through the links it hands out); the version server, gateway and game server stand-ins
// are built on it.
//
// Its timed tasks (RunAfter) run on real time by default, as the program runs them. With the
// manual clock they run when the owner advances the clock past their time: AdvanceClock runs the
// due tasks on the peer's thread, the earliest first (tasks scheduled by them too, when they fall
// due inside the step), and returns once they have run, so whatever they sent is written.
class FramePeer {
public:
    // Runs on the peer's thread for each new link, before its first read and before WaitLink
    // returns it.
    using AcceptHandler = std::function<void(PeerLink&)>;

    FramePeer();
    ~FramePeer();
    FramePeer(const FramePeer&) = delete;
    FramePeer& operator=(const FramePeer&) = delete;

    // Listens on 127.0.0.1 at the port (0: one the system picks); false when the socket cannot
    // be set up.
    bool Start(uint16_t port = 0);
    // Stops accepting and closes every link; safe to repeat.
    void Stop();
    uint16_t Port() const { return m_Port; }

    void SetOnAccept(AcceptHandler handler);
    // Installed on every link accepted from now on.
    void SetOnPayload(PeerLink::PayloadHandler handler);
    // Every link accepted from now on first gets a key frame with these values.
    void SetKeyFrameOnAccept(uint32_t recvValue, uint32_t sendValue);

    // Runs the task on the peer's thread once the delay has passed, unless the peer stops first.
    void RunAfter(std::chrono::milliseconds delay, std::function<void()> task);

    // From now on timed tasks wait for AdvanceClock instead of real time; call before Start.
    void UseManualClock();
    bool ManualClock() const { return m_Manual; }
    // Manual clock only, never on the peer's thread: moves the clock forward by the step and
    // runs every task that falls due, in the order of their times (then of their scheduling).
    void AdvanceClock(std::chrono::milliseconds step);
    // The manual clock's time since the peer was made.
    std::chrono::milliseconds ClockNow() const;
    // Timed tasks waiting on the manual clock.
    std::size_t PendingTasks() const;

    // The index-th accepted link, waiting up to timeout for it; null when it did not come.
    std::shared_ptr<PeerLink> WaitLink(std::size_t index, std::chrono::milliseconds timeout);
    std::size_t LinkCount() const;

private:
    void Accept();
    void OnAccept(std::error_code ec, asio::ip::tcp::socket socket);

    std::shared_ptr<asio::io_context> m_Io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> m_WorkGuard;
    asio::ip::tcp::acceptor m_Acceptor;
    std::thread m_Thread;
    uint16_t m_Port = 0;
    // Waiting tasks of RunAfter; the peer's thread only.
    std::vector<std::shared_ptr<asio::steady_timer>> m_Timers;

    // The manual clock: its time and its waiting tasks by (due time, scheduling order).
    struct Timed {
        int64_t m_Due = 0;
        uint64_t m_Order = 0;
        std::function<void()> m_Task;
    };
    bool m_Manual = false;
    mutable std::mutex m_ClockLock;
    int64_t m_NowMs = 0;
    uint64_t m_NextOrder = 0;
    std::vector<Timed> m_Due;

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::shared_ptr<PeerLink>> m_Links;
    AcceptHandler m_OnAccept;
    PeerLink::PayloadHandler m_OnPayload;
    std::optional<std::pair<uint32_t, uint32_t>> m_KeyFrameValues;
};

}  // namespace testpeer
