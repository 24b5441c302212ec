#include "platform/engine/Task.h"

#include <string>
#include <unordered_set>

#include "platform/engine/EngineLog.h"

namespace platform::engine {

namespace {
std::mutex g_DetachedLock;
std::unordered_set<void*> g_Detached;
}  // namespace

void DestroyDetachedTasks() {
    // Destroying a frame never resumes or destroys another detached frame (completions only post
    // to the queue), but take the set out first so that nothing iterates a changing set.
    for (int round = 0; round < 8; ++round) {
        std::unordered_set<void*> pending;
        {
            std::lock_guard<std::mutex> lock(g_DetachedLock);
            pending.swap(g_Detached);
        }
        if (pending.empty()) {
            return;
        }
        for (void* address : pending) {
            std::coroutine_handle<>::from_address(address).destroy();
        }
    }
}

std::size_t DetachedTaskCount() {
    std::lock_guard<std::mutex> lock(g_DetachedLock);
    return g_Detached.size();
}

namespace detail {

void RegisterDetached(std::coroutine_handle<> handle) {
    std::lock_guard<std::mutex> lock(g_DetachedLock);
    g_Detached.insert(handle.address());
}

void UnregisterDetached(std::coroutine_handle<> handle) {
    std::lock_guard<std::mutex> lock(g_DetachedLock);
    g_Detached.erase(handle.address());
}

void ReportUnobservedException(const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    EngineLog::Instance().Write(EngineLog::Severity::Error, "Unhandled exception in task: " + what);
}

}  // namespace detail

}  // namespace platform::engine
