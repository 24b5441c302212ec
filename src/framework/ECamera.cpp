#include "framework/ECamera.h"

#include "framework/CameraManager.h"
#include "framework/EHelper.h"

namespace game {

void ECamera::Play(const platform::engine::Ref<platform::engine::AnimationClip>& clip) {
    CameraManager* rig = CameraManager::Instance();
    if (!clip || (rig != nullptr && rig->IsPlayAnimation()) || !cameraAnimation) {
        return;
    }
    const std::string& name = clip->GetName();
    if (cameraAnimation->GetClip(name) == nullptr) {
        cameraAnimation->AddClip(clip, name);
    }
    cameraAnimation->Play(name);
}

void ECamera::Stop() {
    if (cameraAnimation) {
        EHelper::Reset(cameraAnimation->GetNode());
    }
}

}  // namespace game
