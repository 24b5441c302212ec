#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/SceneInstance.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace platform::assets {

class AssetSystem;

namespace detail {

// What the handles of one typed or scene load share. Main thread only.
struct LoadState {
    explicit LoadState(std::string address) : m_Address(std::move(address)) {}
    LoadState(const LoadState&) = delete;
    LoadState& operator=(const LoadState&) = delete;

    // Runs fn in the drain that completes the load, or in the next drain when it is done.
    void AddCallback(std::function<void()> fn);
    // Marks the load done, then runs the callbacks and resumes the waiting tasks.
    void Finish(AsyncOperationStatus status);
    // Forgets callbacks and waiters without running them (a load whose player has gone).
    void Drop();

    std::string m_Address;
    AsyncOperationStatus m_Status = AsyncOperationStatus::None;
    bool m_Done = false;
    bool m_Released = false;
    bool m_Raised = false;
    // The handle holds a count on the object.
    bool m_Holding = false;
    std::string m_Error;
    engine::Ref<engine::Object> m_Result;
    SceneInstance m_Scene;
    std::vector<std::function<void()>> m_Callbacks;
    std::vector<std::coroutine_handle<>> m_Waiters;
};

// Suspends a task until its load is done; leaves the waiting list when the task goes first.
struct LoadAwaiter {
    std::shared_ptr<LoadState> m_State;
    std::coroutine_handle<> m_Waiting;

    explicit LoadAwaiter(std::shared_ptr<LoadState> state) : m_State(std::move(state)) {}
    LoadAwaiter(const LoadAwaiter&) = delete;
    LoadAwaiter& operator=(const LoadAwaiter&) = delete;
    ~LoadAwaiter();
    bool await_ready() const { return m_State->m_Done; }
    void await_suspend(std::coroutine_handle<> handle) {
        m_Waiting = handle;
        m_State->m_Waiters.push_back(handle);
    }
    void await_resume() { m_Waiting = {}; }
};

}  // namespace detail

// The handle of a typed load (AssetSystem::LoadObjectAsync<T>). Copies share the load; the
// object is shared by every handle of its address. Main thread only.
template <class T>
class ObjectHandle {
public:
    ObjectHandle() = default;

    // False when no operation could start.
    bool IsValid() const { return m_State != nullptr; }
    bool IsDone() const { return m_State && m_State->m_Done; }
    AsyncOperationStatus GetStatus() const {
        return m_State ? m_State->m_Status : AsyncOperationStatus::None;
    }
    bool IsReleased() const { return m_State && m_State->m_Released; }
    // The object once the load succeeded and while the handle is not released.
    engine::Ref<T> GetResult() const {
        if (!m_State || m_State->m_Released ||
            m_State->m_Status != AsyncOperationStatus::Succeeded) {
            return {};
        }
        return engine::RefCast<T>(m_State->m_Result);
    }
    // Why the load failed; "" while it has not.
    std::string GetError() const { return m_State ? m_State->m_Error : std::string(); }
    // fn(handle) in the drain that completes the load (the next drain when it is done already);
    // never for an invalid handle.
    void OnCompleted(std::function<void(const ObjectHandle<T>&)> fn) const {
        if (!m_State || !fn) {
            return;
        }
        std::weak_ptr<detail::LoadState> weak = m_State;
        m_State->AddCallback([fn = std::move(fn), weak] {
            if (auto state = weak.lock()) {
                fn(ObjectHandle<T>(state));
            }
        });
    }
    // The result (null on failure); faulted with an AssetError when the load raised one.
    engine::Task<engine::Ref<T>> Wait() const { return WaitFor(m_State); }

private:
    friend class AssetSystem;
    explicit ObjectHandle(std::shared_ptr<detail::LoadState> state) : m_State(std::move(state)) {}
    static engine::Task<engine::Ref<T>> WaitFor(std::shared_ptr<detail::LoadState> state) {
        if (!state) {
            co_return engine::Ref<T>{};
        }
        co_await detail::LoadAwaiter(state);
        if (state->m_Raised) {
            throw AssetError(state->m_Error);
        }
        co_return ObjectHandle<T>(state).GetResult();
    }

    std::shared_ptr<detail::LoadState> m_State;
};

}  // namespace platform::assets
