/*
 * Carries a load's results and completion to the handles and tasks that share its state. Deliver
 * stores assets and counts them as held, Complete fixes the status and resumes the waiting tasks,
 * and DropResults gives the counts back. Deliveries must come before Complete, since later ones
 * are ignored.
 */
#include "platform/assets/AssetHandle.h"

#include "platform/assets/HeldCounts.h"

namespace platform::assets {

namespace detail {

namespace {

// Suspends a task until its load completes; leaves the waiting list when the task is destroyed
// first.
struct DoneAwaiter {
    std::shared_ptr<HandleState> m_State;
    std::coroutine_handle<> m_Waiting;

    explicit DoneAwaiter(std::shared_ptr<HandleState> state) : m_State(std::move(state)) {}
    DoneAwaiter(const DoneAwaiter&) = delete;
    DoneAwaiter& operator=(const DoneAwaiter&) = delete;
    ~DoneAwaiter() {
        // Set only while the task is suspended in the list; await_resume clears it, so a resumed
        // task has nothing to remove.
        if (m_Waiting) {
            std::erase(m_State->m_Waiters, m_Waiting);
        }
    }
    bool await_ready() const { return m_State->m_Done; }
    void await_suspend(std::coroutine_handle<> handle) {
        m_Waiting = handle;
        m_State->m_Waiters.push_back(handle);
    }
    void await_resume() { m_Waiting = {}; }
};

}  // namespace

void HandleState::Deliver(std::shared_ptr<const Asset> asset) {
    if (m_Released || m_Done) {
        return;
    }
    m_Counts->Add(asset->m_Address, 1);
    m_Results.push_back(asset);
    if (m_PerAsset) {
        m_PerAsset(asset);
    }
}

void HandleState::Complete(bool succeeded) {
    if (m_Done) {
        return;
    }
    // Set before any task resumes, so a task that waits again on this load continues at once
    // instead of joining the list being emptied.
    m_Done = true;
    m_Status = succeeded ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    m_PerAsset = nullptr;
    m_Counts->EndOperation();
    // One waiter at a time: resuming one may end another, which then leaves the list itself.
    while (!m_Waiters.empty()) {
        std::coroutine_handle<> next = m_Waiters.front();
        m_Waiters.erase(m_Waiters.begin());
        next.resume();
    }
}

void HandleState::DropResults() {
    for (const auto& asset : m_Results) {
        m_Counts->Add(asset->m_Address, -1);
    }
    // Clearing the list makes a second call, such as the destructor's, subtract nothing.
    m_Results.clear();
}

}  // namespace detail

std::shared_ptr<const Asset> AssetHandle::GetResult() const {
    if (!m_State || m_State->m_Multiple || m_State->m_Status != AsyncOperationStatus::Succeeded ||
        m_State->m_Results.empty()) {
        return nullptr;
    }
    return m_State->m_Results.front();
}

std::vector<std::shared_ptr<const Asset>> AssetHandle::GetResults() const {
    return m_State ? m_State->m_Results : std::vector<std::shared_ptr<const Asset>>{};
}

// Takes the shared state by value, so the coroutine keeps it alive even if the handle that started
// the wait is gone. A handle without a load yields false at once.
engine::Task<bool> AssetHandle::WaitFor(std::shared_ptr<detail::HandleState> state) {
    if (!state) {
        co_return false;
    }
    co_await detail::DoneAwaiter(state);
    co_return state->m_Status == AsyncOperationStatus::Succeeded;
}

}  // namespace platform::assets
