#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/ObjectHandle.h"
#include "platform/assets/SceneInstance.h"
#include "platform/engine/Task.h"

namespace platform::assets {

// Single replaces every loaded scene but the persistent one; additive is not built.
enum class LoadSceneMode { Single, Additive };

// One requested scene load, as AssetSystem::GetSceneLoads lists it.
struct SceneLoadRecord {
    uint64_t frame = 0;
    std::string address;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool activateOnLoad = true;
    int priority = 0;
};

// The handle of a scene load or unload; the shape of ObjectHandle, its result a SceneInstance.
class SceneHandle {
public:
    SceneHandle() = default;

    bool IsValid() const { return m_State != nullptr; }
    bool IsDone() const { return m_State && m_State->m_Done; }
    AsyncOperationStatus GetStatus() const {
        return m_State ? m_State->m_Status : AsyncOperationStatus::None;
    }
    SceneInstance GetResult() const { return m_State ? m_State->m_Scene : SceneInstance(); }
    std::string GetError() const { return m_State ? m_State->m_Error : std::string(); }
    void OnCompleted(std::function<void(const SceneHandle&)> fn) const;
    // The instance; faulted with an AssetError when the load raised one.
    engine::Task<SceneInstance> Wait() const { return WaitFor(m_State); }

private:
    friend class AssetSystem;
    explicit SceneHandle(std::shared_ptr<detail::LoadState> state) : m_State(std::move(state)) {}
    static engine::Task<SceneInstance> WaitFor(std::shared_ptr<detail::LoadState> state);

    std::shared_ptr<detail::LoadState> m_State;
};

}  // namespace platform::assets
