#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::engine {

// The engine's main-thread queue: worker threads post completions here and the player drains it
// once every rendered frame, so that everything game-related runs on the main thread.
class MainThread {
public:
    static MainThread& Instance();

    // Marks the calling thread as the main thread (the player does this when it starts).
    void BindToCurrentThread();
    bool IsMainThread() const;

    // Any thread: queues fn to run on the main thread at the next drain, and wakes a WaitUntil.
    void Post(std::function<void()> fn);
    // Main thread: runs what was queued before the call, then the drain hook; work posted while
    // draining waits for the next drain, so a completion that posts another cannot starve the
    // frame. Returns the count.
    std::size_t Drain();
    // As Drain, without the drain hook: for work run between two frames, whose hook stays with the
    // frame's own drain.
    std::size_t DrainQueue();
    // Main thread: blocks until work is queued or the time comes; true when work is queued.
    bool WaitUntil(std::chrono::steady_clock::time_point until);
    std::size_t Pending() const;
    // Main thread: runs at the end of every drain, after the queued work (the asset system
    // completes its loads there). One hook; null removes it.
    void SetDrainHook(std::function<void()> hook);
    // Drops queued work without running it (test teardown).
    void Clear();

private:
    std::size_t Run(bool withHook);

    mutable std::mutex m_Lock;
    std::condition_variable m_Posted;
    std::vector<std::function<void()>> m_Queue;
    std::function<void()> m_DrainHook;
    std::thread::id m_MainId{std::this_thread::get_id()};
};

}  // namespace platform::engine
