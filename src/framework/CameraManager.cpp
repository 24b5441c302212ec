#include "framework/CameraManager.h"

namespace game {

CameraManager::CameraManager() {
    s_Instance = this;
}

CameraManager::~CameraManager() {
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

void CameraManager::CameraShark(float dir, float power) {
    m_LastShakeDir = dir;
    m_LastShakePower = power;
}

void CameraManager::CreateSceneElement(const std::string& key, const Vector3& position) {
    m_SceneElements.push_back({key, position});
}

}  // namespace game
