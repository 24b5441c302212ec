/*
 * Settles a load and tells those waiting for it. Callbacks and suspended coroutines gather in a
 * shared LoadState; Finish runs the callbacks first, then resumes the coroutines, while Drop
 * forgets both without running them. SceneHandle offers the two ways of waiting on top of that.
 */
#include "platform/assets/ObjectHandle.h"

#include "platform/assets/SceneHandle.h"
#include "platform/engine/EngineScene.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Player.h"

namespace platform::assets {

engine::EngineScene* SceneInstance::GetScene() const {
    engine::Player* player = engine::Player::Current();
    // The run id is compared before the scene is touched, so a pointer kept from an earlier run is
    // not dereferenced.
    if (m_Scene == nullptr || player == nullptr || player->GetRunId() != m_RunId ||
        !m_Scene->IsLoaded()) {
        return nullptr;
    }
    return m_Scene;
}

namespace detail {

// A coroutine destroyed while suspended takes its handle off the list, or Finish would resume a
// dead frame.
LoadAwaiter::~LoadAwaiter() {
    if (m_Waiting) {
        std::erase(m_State->m_Waiters, m_Waiting);
    }
}

void LoadState::AddCallback(std::function<void()> fn) {
    if (m_Done) {
        engine::MainThread::Instance().Post(std::move(fn));
        return;
    }
    m_Callbacks.push_back(std::move(fn));
}

void LoadState::Finish(AsyncOperationStatus status) {
    if (m_Done) {
        return;
    }
    // Set before anything runs, so a callback added meanwhile is posted and a nested Finish
    // returns at once.
    m_Done = true;
    m_Status = status;
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(m_Callbacks);
    for (auto& fn : callbacks) {
        engine::Guarded("OnCompleted", fn);
    }
    // One waiter at a time: resuming one may end another, which then leaves the list itself.
    while (!m_Waiters.empty()) {
        std::coroutine_handle<> next = m_Waiters.front();
        m_Waiters.erase(m_Waiters.begin());
        next.resume();
    }
}

void LoadState::Drop() {
    m_Callbacks.clear();
    m_Waiters.clear();
}

}  // namespace detail

void SceneHandle::OnCompleted(std::function<void(const SceneHandle&)> fn) const {
    if (!m_State || !fn) {
        return;
    }
    // The state stores this callback, so a shared pointer here would make it own itself.
    std::weak_ptr<detail::LoadState> weak = m_State;
    m_State->AddCallback([fn = std::move(fn), weak] {
        if (auto state = weak.lock()) {
            fn(SceneHandle(state));
        }
    });
}

engine::Task<SceneInstance> SceneHandle::WaitFor(std::shared_ptr<detail::LoadState> state) {
    if (!state) {
        co_return SceneInstance();
    }
    co_await detail::LoadAwaiter(state);
    if (state->m_Raised) {
        throw AssetError(state->m_Error);
    }
    co_return state->m_Scene;
}

}  // namespace platform::assets
