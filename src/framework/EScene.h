#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/assets/SceneInstance.h"
#include "platform/engine/Task.h"

namespace game {

// Switches the engine scene that holds the 3D world (the home scene, the arenas, the empty
// stage): the old scene's display pools and sound channels are emptied, the new scene loads by
// key, and the display stocks are primed for its kind. Main thread only.
class EScene {
public:
    static constexpr const char* kVoidScene = "s_void";
    static constexpr const char* kEmptyScene = "Empty";
    static constexpr int32_t kModelStock = 50;
    static constexpr int32_t kVoidEffectStock = 50;
    static constexpr int32_t kEffectStock = 500;
    static constexpr int kLoadPriority = 100;

    EScene() = delete;

    // True when the key's scene is current or has loaded and been set up. An empty key loads
    // "Empty" and records nothing; the key of the current scene answers true at once. The key
    // is recorded before the load, so a failed load is not tried again for the same key. An
    // error raised by the asset system faults the task.
    static platform::engine::Task<bool> Load(std::string key);
    // Empties the display pools and frees every sound channel; an "Empty" scene loaded before
    // any keyed load is unloaded first.
    static void UnLoad();

    static inline platform::assets::SceneInstance _sceneInstance;
    // Null until the first keyed load.
    static inline std::optional<std::string> _lastSceneUrl;
    // False while "s_void" is the last loaded scene, true after any other.
    static inline bool inGame = false;

    // Back to the state before the first load (tests).
    static void Reset();

private:
    static platform::engine::Task<bool> LoadScene(std::string key);
};

}  // namespace game
