#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/engine/Task.h"

namespace platform::assets {

enum class AsyncOperationStatus { None, Succeeded, Failed };

class AssetSystem;
struct HeldCounts;

namespace detail {

// What a handle and its load share. Touched on the main thread only: the worker that loads
// hands everything over through the main-thread queue.
struct HandleState {
    HandleState(std::shared_ptr<HeldCounts> counts, bool multiple)
        : m_Counts(std::move(counts)), m_Multiple(multiple) {}
    HandleState(const HandleState&) = delete;
    HandleState& operator=(const HandleState&) = delete;
    ~HandleState() { DropResults(); }

    // Takes a delivered asset unless the handle was released; runs the per-asset step.
    void Deliver(std::shared_ptr<const Asset> asset);
    // Ends the load and resumes the tasks waiting on it, in the same drain.
    void Complete(bool succeeded);
    void DropResults();

    std::shared_ptr<HeldCounts> m_Counts;
    bool m_Multiple;
    AsyncOperationStatus m_Status = AsyncOperationStatus::None;
    bool m_Done = false;
    bool m_Released = false;
    std::vector<std::shared_ptr<const Asset>> m_Results;
    std::function<void(const std::shared_ptr<const Asset>&)> m_PerAsset;
    std::vector<std::coroutine_handle<>> m_Waiters;
};

}  // namespace detail

// The asset system's handle of one load: its status and its result. Copies share the load.
// Main thread only.
class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const { return m_State != nullptr; }
    bool IsDone() const { return m_State && m_State->m_Done; }
    AsyncOperationStatus GetStatus() const {
        return m_State ? m_State->m_Status : AsyncOperationStatus::None;
    }
    bool IsReleased() const { return m_State && m_State->m_Released; }
    // A single load's asset once it succeeded; nullptr before, on failure, after release and for
    // a multiple load.
    std::shared_ptr<const Asset> GetResult() const;
    // What a load delivered, in delivery order; empty after release.
    std::vector<std::shared_ptr<const Asset>> GetResults() const;
    // Finishes in the main-thread drain that completes the load: true when it succeeded.
    engine::Task<bool> Wait() const { return WaitFor(m_State); }

private:
    friend class AssetSystem;
    explicit AssetHandle(std::shared_ptr<detail::HandleState> state) : m_State(std::move(state)) {}
    static engine::Task<bool> WaitFor(std::shared_ptr<detail::HandleState> state);

    std::shared_ptr<detail::HandleState> m_State;
};

}  // namespace platform::assets
