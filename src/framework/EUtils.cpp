/*
 * Converts points between screen and world through the main camera and finds the character under a
 * screen point by casting a ray. The camera is looked up again on every call, so a replaced or
 * absent one is noticed. ScreenToEngine and HitSceneObject share _screenTemp, and each overwrites
 * what the other left there.
 */
#include "framework/EUtils.h"

#include <limits>

#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"

namespace game {

EUtils::Vec3 EUtils::ScreenToEngine(float x, float y) {
    _screenTemp = Vec3{x, y, 0.0f};
    platform::engine::Camera* camera = ECamera::MainCamera.Get();
    return camera != nullptr ? camera->ScreenToWorldPoint(_screenTemp) : Vec3{};
}

EUtils::Vec3 EUtils::EngineToScreen(float x, float y, float z) {
    return EngineToScreen(Vec3{x, y, z});
}

EUtils::Vec3 EUtils::EngineToScreen(const Vec3& world) {
    platform::engine::Camera* camera = ECamera::MainCamera.Get();
    return camera != nullptr ? camera->WorldToScreenPoint(world) : Vec3{};
}

int32_t EUtils::HitSceneObject(float x, float y) {
    _screenTemp = Vec3{x, y, 0.0f};
    platform::engine::Camera* camera = ECamera::MainCamera.Get();
    if (camera == nullptr) {
        return -1;
    }
    auto hit = platform::engine::Physics::Raycast(
        camera->ScreenPointToRay(_screenTemp), std::numeric_limits<float>::infinity(),
        platform::engine::LayerMask::GetMask({"Default"}));
    if (!hit || hit->collider == nullptr) {
        return -1;
    }
    // The collider may sit on a node below the character, so the search goes up through the
    // parents.
    const ECharacter* model = hit->collider->GetNode()->GetComponentInParent<ECharacter>();
    return model != nullptr ? model->logicID : -1;
}

}  // namespace game
