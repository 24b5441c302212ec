/*
 * Hands work from any thread to the main one through a queue guarded by one mutex. Post appends
 * and signals; Drain and DrainQueue both go through Run, which takes the whole queue at once and
 * runs it with the lock released. WaitUntil sleeps on the condition Post signals and leaves the
 * queue as it is, so a drain must follow to run the work.
 */
#include "platform/engine/MainThread.h"

#include <exception>
#include <string>

#include "platform/engine/EngineLog.h"

namespace platform::engine {

MainThread& MainThread::Instance() {
    static MainThread instance;
    return instance;
}

void MainThread::BindToCurrentThread() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MainId = std::this_thread::get_id();
}

bool MainThread::IsMainThread() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MainId == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Queue.push_back(std::move(fn));
    }
    // Signalled after the lock is released, so the woken thread does not at once block on it.
    m_Posted.notify_one();
}

bool MainThread::WaitUntil(std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(m_Lock);
    // The condition is also tested before sleeping, so work queued earlier returns true at once; a
    // spurious wake-up goes back to waiting.
    return m_Posted.wait_until(lock, until, [this] { return !m_Queue.empty(); });
}

std::size_t MainThread::Drain() {
    return Run(true);
}

std::size_t MainThread::DrainQueue() {
    return Run(false);
}

std::size_t MainThread::Run(bool withHook) {
    std::vector<std::function<void()>> batch;
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // An item may call Post while it runs, which would deadlock if the lock were still held.
        // With 3 queued and one of them posting another, this run returns 3 and Pending then reads
        // 1.
        batch.swap(m_Queue);
        if (withHook) {
            hook = m_DrainHook;
        }
    }
    // One failing item must not drop the rest of the batch: the engine logs it and goes on.
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            EngineLog::Instance().Write(
                EngineLog::Severity::Error,
                std::string("Unhandled exception on the main thread: ") + e.what());
        } catch (...) {
            EngineLog::Instance().Write(
                EngineLog::Severity::Error,
                "Unhandled exception on the main thread: unknown exception");
        }
    }
    if (hook) {
        try {
            hook();
        } catch (const std::exception& e) {
            EngineLog::Instance().Write(
                EngineLog::Severity::Error,
                std::string("Unhandled exception on the main thread: ") + e.what());
        }
    }
    // Items that threw are counted too; the hook is not.
    return batch.size();
}

void MainThread::SetDrainHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_DrainHook = std::move(hook);
}

std::size_t MainThread::Pending() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Queue.size();
}

void MainThread::Clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue.clear();
}

}  // namespace platform::engine
