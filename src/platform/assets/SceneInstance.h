#pragma once
#include <cstdint>

namespace platform::engine {
class EngineScene;
}

namespace platform::assets {

// A scene that a scene load made: valid while that scene is loaded under the player that
// loaded it.
class SceneInstance {
public:
    SceneInstance() = default;
    SceneInstance(engine::EngineScene* scene, uint64_t runId) : m_Scene(scene), m_RunId(runId) {}

    bool IsValid() const { return GetScene() != nullptr; }
    // Null when not valid.
    engine::EngineScene* GetScene() const;

private:
    engine::EngineScene* m_Scene = nullptr;
    uint64_t m_RunId = 0;
};

}  // namespace platform::assets
