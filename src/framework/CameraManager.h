#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector3.h"

namespace game {

// The main camera rig of the current scene: its begin and quit clips, the shake, and the scene
// elements it places. The rig of the newest scene is the instance. So far it records what it was
// asked; the clips, the shake motion and the element models join it with the engine's nodes.
class CameraManager {
public:
    // A scene element asked for: its model key and engine position.
    struct SceneElement {
        std::string m_Key;
        Vector3 m_Position;
    };

    CameraManager();
    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    // The rig of the current scene, or null.
    static CameraManager* Instance() { return s_Instance; }

    // True plays the begin clip of the current type, false the quit clip.
    void SetCameraAnimation(bool play) { _camaerAni = play; }
    bool GetCameraAnimation() const { return _camaerAni; }
    // 0 and 1: one player seen from the bottom or the top side, 2: both sides (co-operative), 3: a
    // UI scene, 4: the lobby. So far only stored; the camera's placement per type joins it with
    // the engine's nodes.
    void SetCameraType(int32_t type) { _cameraType = type; }
    int32_t GetCameraType() const { return _cameraType; }
    // A shake toward dir (degrees) of power world units.
    void CameraShark(float dir, float power);
    // True while a shake bounces or returns; camera clips of effects wait for neither.
    bool IsPlayAnimation() const { return _aniTime > 0.0f || _aniBackTime > 0.0f; }
    void CreateSceneElement(const std::string& key, const Vector3& position);

    bool _camaerAni = false;
    int32_t _cameraType = -1;
    float m_LastShakeDir = 0.0f;
    float m_LastShakePower = 0.0f;
    // Bounce and return time left of the shake, seconds.
    float _aniTime = 0.0f;
    float _aniBackTime = 0.0f;
    std::vector<SceneElement> m_SceneElements;

private:
    static inline CameraManager* s_Instance = nullptr;
};

}  // namespace game
