#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineScene.h"

namespace platform::engine {

// The player's scenes: the active one, where new nodes go and which a scene load replaces, and
// the persistent one, which is never unloaded. A player starts with an empty active scene.
class Scenes {
public:
    static constexpr const char* kStartSceneName = "Empty";
    static constexpr const char* kPersistentSceneName = "Persistent";

    Scenes();
    ~Scenes();
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    // The live player's scenes; null when there is no player.
    static EngineScene* GetActive();
    static EngineScene* GetPersistent();
    // Every loaded scene, the active one first and the persistent one last; empty without a
    // player.
    static std::vector<EngineScene*> GetLoaded();

    EngineScene* Active() const { return m_Active.get(); }
    EngineScene* Persistent() const { return m_Persistent.get(); }
    // Makes a new, empty active scene of that name; the old one is marked unloaded (its roots
    // must be gone already) and kept until the player ends, so nothing points at freed memory.
    EngineScene* ReplaceActive(const std::string& name);

private:
    std::unique_ptr<EngineScene> m_Active;
    std::unique_ptr<EngineScene> m_Persistent;
    std::vector<std::unique_ptr<EngineScene>> m_Unloaded;
};

}  // namespace platform::engine
