#pragma once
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

    // Any thread: queues fn to run on the main thread at the next drain.
    void Post(std::function<void()> fn);
    // Main thread: runs what was queued before the call; work posted while draining waits for the
    // next drain, so a completion that posts another cannot starve the frame. Returns the count.
    std::size_t Drain();
    std::size_t Pending() const;
    // Main thread: runs at the end of every drain, after the queued work (the asset system
    // completes its loads there). One hook; null removes it.
    void SetDrainHook(std::function<void()> hook);
    // Drops queued work without running it (test teardown).
    void Clear();

private:
    mutable std::mutex m_Lock;
    std::vector<std::function<void()>> m_Queue;
    std::function<void()> m_DrainHook;
    std::thread::id m_MainId{std::this_thread::get_id()};
};

}  // namespace platform::engine
