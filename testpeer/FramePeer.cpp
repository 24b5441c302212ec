/*
 * Listens on the loopback address and runs all its network work on one thread of its own. Each
 * accepted socket becomes a PeerLink, set up with the stored handlers and key values and then kept
 * in a list that other threads can wait on. Tasks can be delayed by real timers or by a manual
 * clock that moves only when it is told to. m_Lock guards the links and handlers, m_ClockLock the
 * manual clock and its tasks, while the acceptor and the timers are left to the peer's thread once
 * it runs.
 */
#include "testpeer/FramePeer.h"

#include <algorithm>
#include <future>

#include "core/ZvLog.h"

namespace testpeer {

FramePeer::FramePeer() : m_Io(std::make_shared<asio::io_context>()), m_Acceptor(*m_Io) {}

// Stop joins the thread; destroying a std::thread that is still joinable would end the program.
FramePeer::~FramePeer() {
    Stop();
}

// A peer that already runs returns true and ignores the port. Port 0 lets the system choose a free
// one, and m_Port then holds the port really bound. Each step runs only if the ones before it
// succeeded, so ec keeps the first error.
bool FramePeer::Start(uint16_t port) {
    if (m_Thread.joinable()) {
        return true;
    }
    std::error_code ec;
    asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    m_Acceptor.open(endpoint.protocol(), ec);
    if (!ec && port != 0) {
        // The program's fixed port must be usable again right after a previous run stopped.
        m_Acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        m_Acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        m_Acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (!ec) {
        m_Port = m_Acceptor.local_endpoint(ec).port();
    }
    if (ec) {
        game::ZvLog::Error("test peer listen error: " + ec.message());
        std::error_code ignored;
        m_Acceptor.close(ignored);
        return false;
    }
    // Keeps run() from returning while no handler is waiting; Stop releases it.
    m_WorkGuard.emplace(asio::make_work_guard(*m_Io));
    Accept();
    m_Thread = std::thread([io = m_Io] { io->run(); });
    return true;
}

// Must not be called from the peer's own thread: it waits for a task which that thread has to run,
// and then joins it.
void FramePeer::Stop() {
    if (!m_Thread.joinable()) {
        return;
    }
    // The acceptor and the timers belong to the peer's thread; close them there, so that no
    // waiting task keeps the thread running.
    std::promise<void> closed;
    asio::post(*m_Io, [this, &closed] {
        std::error_code ignored;
        m_Acceptor.close(ignored);
        for (auto& timer : m_Timers) {
            timer->cancel();
        }
        m_Timers.clear();
        {
            std::lock_guard<std::mutex> lock(m_ClockLock);
            m_Due.clear();
        }
        closed.set_value();
    });
    closed.get_future().wait();
    std::vector<std::shared_ptr<PeerLink>> links;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Copied so that Close is called without m_Lock held.
        links = m_Links;
    }
    for (auto& link : links) {
        link->Close();
    }
    m_WorkGuard.reset();
    m_Thread.join();
}

void FramePeer::SetOnAccept(AcceptHandler handler) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_OnAccept = std::move(handler);
}

void FramePeer::SetOnPayload(PeerLink::PayloadHandler handler) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_OnPayload = std::move(handler);
}

void FramePeer::SetKeyFrameOnAccept(uint32_t recvValue, uint32_t sendValue) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_KeyFrameValues = std::make_pair(recvValue, sendValue);
}

// A negative delay counts as zero on the manual clock: at 500 ms, a delay of 200 falls due at 700
// and one of -50 at 500.
void FramePeer::RunAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    if (m_Manual) {
        std::lock_guard<std::mutex> lock(m_ClockLock);
        m_Due.push_back(
            {m_NowMs + std::max<int64_t>(delay.count(), 0), m_NextOrder++, std::move(task)});
        return;
    }
    asio::post(*m_Io, [this, delay, task = std::move(task)]() mutable {
        // A task that arrives after Stop closed the acceptor is dropped, so no new timer can hold
        // up the join.
        if (!m_Acceptor.is_open()) {
            return;
        }
        auto timer = std::make_shared<asio::steady_timer>(*m_Io, delay);
        m_Timers.push_back(timer);
        // The handler holds the timer, so it lives until the wait ends even after Stop cleared the
        // list. A cancelled wait comes back with an error and its task does not run.
        timer->async_wait([this, timer, task = std::move(task)](std::error_code ec) {
            std::erase(m_Timers, timer);
            if (!ec) {
                task();
            }
        });
    });
}

// Timers already started stay on real time, so this belongs before the first RunAfter.
void FramePeer::UseManualClock() {
    m_Manual = true;
}

// Runs the tasks in order of time, each with the clock at its own due time. From 0 with tasks at
// 100 and 300, a step of 250 runs the first at 100; if that one asks for another 100 later, it
// runs at 200 in the same step, and the clock ends at 250. Waits for the peer's thread, so a task
// must not call it.
void FramePeer::AdvanceClock(std::chrono::milliseconds step) {
    if (!m_Manual) {
        return;
    }
    int64_t until = 0;
    {
        std::lock_guard<std::mutex> lock(m_ClockLock);
        until = m_NowMs + std::max<int64_t>(step.count(), 0);
    }
    // The next due task, taken off the list with the clock moved to its time; none once every
    // task left falls due after the step.
    const auto next = [this, until]() -> std::function<void()> {
        // Released before the task runs, since a task that calls RunAfter takes the same lock.
        std::lock_guard<std::mutex> lock(m_ClockLock);
        auto first =
            std::min_element(m_Due.begin(), m_Due.end(), [](const Timed& a, const Timed& b) {
                // Tasks due at the same time run in the order they were added.
                return a.m_Due != b.m_Due ? a.m_Due < b.m_Due : a.m_Order < b.m_Order;
            });
        if (first == m_Due.end() || first->m_Due > until) {
            m_NowMs = until;
            return nullptr;
        }
        m_NowMs = first->m_Due;
        std::function<void()> task = std::move(first->m_Task);
        m_Due.erase(first);
        return task;
    };
    if (!m_Thread.joinable()) {
        // Not running: no task may run, the time still passes.
        std::lock_guard<std::mutex> lock(m_ClockLock);
        m_NowMs = until;
        return;
    }
    // The tasks run on the peer's thread, as real timers would run them, between its reads.
    std::promise<void> ran;
    asio::post(*m_Io, [this, &ran, &next] {
        while (auto task = next()) {
            if (m_Acceptor.is_open()) {
                task();
            }
        }
        ran.set_value();
    });
    ran.get_future().wait();
}

std::chrono::milliseconds FramePeer::ClockNow() const {
    std::lock_guard<std::mutex> lock(m_ClockLock);
    return std::chrono::milliseconds(m_NowMs);
}

// Counts the tasks of the manual clock only; real timers are not in this list.
std::size_t FramePeer::PendingTasks() const {
    std::lock_guard<std::mutex> lock(m_ClockLock);
    return m_Due.size();
}

// Waits until the link of that index, counted from 0, has been accepted and set up; null when the
// time runs out first.
std::shared_ptr<PeerLink> FramePeer::WaitLink(std::size_t index,
                                              std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!m_Changed.wait_for(lock, timeout, [&] { return m_Links.size() > index; })) {
        return nullptr;
    }
    return m_Links[index];
}

std::size_t FramePeer::LinkCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Links.size();
}

void FramePeer::Accept() {
    // Takes one connection only, so OnAccept must call Accept again to keep listening.
    m_Acceptor.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
        OnAccept(ec, std::move(socket));
    });
}

void FramePeer::OnAccept(std::error_code ec, asio::ip::tcp::socket socket) {
    if (ec) {
        // A failed accept is tried again, except when Stop closed the acceptor.
        if (ec != asio::error::operation_aborted && m_Acceptor.is_open()) {
            Accept();
        }
        return;
    }
    // Copied under the lock and used outside it, so that the accept handler may itself call
    // methods that take m_Lock.
    AcceptHandler onAccept;
    PeerLink::PayloadHandler onPayload;
    std::optional<std::pair<uint32_t, uint32_t>> keys;
    std::size_t index = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        onAccept = m_OnAccept;
        onPayload = m_OnPayload;
        keys = m_KeyFrameValues;
        // Stays right until the push_back below, because links are added only here, on the peer's
        // thread.
        index = m_Links.size();
    }
    auto link = std::make_shared<PeerLink>(game::TcpClient::Adopt(m_Io, std::move(socket)), index);
    link->SetOnPayload(onPayload);
    // Sent before the accept handler runs, so whatever that handler sends comes after the key
    // frame.
    if (keys) {
        link->SendKeyFrame(keys->first, keys->second);
    }
    if (onAccept) {
        onAccept(*link);
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Added only after the accept handler is done, so WaitLink does not hand out a link that
        // is half set up.
        m_Links.push_back(link);
    }
    m_Changed.notify_all();
    link->StartReading();
    Accept();
}

}  // namespace testpeer
