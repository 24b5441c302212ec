/*
 * Caches the rig's main camera and the clip animation around it, so that callers such as
 * CustomProfile need no scene search. Init fills the cache, stacks the UI stage camera and sets
 * two EExten pointers from the rig's scene. Play asks the rig first and then leaves the work to
 * PlayOn, which takes the animation as an argument.
 */
#include "framework/ECamera.h"

#include "framework/CameraManager.h"
#include "framework/DisplayCabinet.h"
#include "framework/EExten.h"
#include "framework/EHelper.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Toolkit.h"

namespace game {

namespace {

// The first component of that type in the rig's scene (the active scene for a rig made outside
// one), inactive nodes included.
template <class T>
T* FindInScene(const CameraManager& rig) {
    const platform::engine::Node* node = rig.GetNode();
    platform::engine::EngineScene* scene =
        node != nullptr ? node->GetScene() : platform::engine::Scenes::GetActive();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const platform::engine::Node* root : scene->GetRoots()) {
        if (T* found = root->GetComponentInChildren<T>(true)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void ECamera::Init() {
    using platform::engine::Camera;
    CameraManager* rig = CameraManager::Instance();
    // Without a rig the earlier references and pointers stay as they are.
    if (rig == nullptr) {
        return;
    }
    Camera* main = rig->GetMainCamera();
    MainCamera = platform::engine::Ref<Camera>(main);
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (Camera* stage = toolkit != nullptr ? toolkit->GetStage().GetCamera() : nullptr) {
        if (stage->GetRenderType() != Camera::RenderType::Overlay) {
            stage->SetRenderType(Camera::RenderType::Overlay);
        }
        // The empty-stack test keeps a second Init on the same camera from adding the stage twice.
        if (main != nullptr && main->GetStack().empty()) {
            main->AddToStack(stage);
        }
    }
    // Without a main camera this clears the animation of the previous scene.
    cameraAnimation = platform::engine::Ref<platform::engine::ClipAnimation>(
        main != nullptr ? main->GetNode()->GetComponentInParent<platform::engine::ClipAnimation>()
                        : nullptr);
    // Both pointers are overwritten even with null, so neither keeps an object of an earlier
    // scene.
    EExten::shiKuaiBirth = FindInScene<PersonBirth>(*rig);
    EExten::displayCabinet = FindInScene<DisplayCabinet>(*rig);
}

void ECamera::Play(const platform::engine::Ref<platform::engine::AnimationClip>& clip) {
    CameraManager* rig = CameraManager::Instance();
    if (rig != nullptr && rig->IsPlayAnimation()) {
        return;
    }
    PlayOn(cameraAnimation.Get(), clip);
}

void ECamera::PlayOn(platform::engine::ClipAnimation* animation,
                     const platform::engine::Ref<platform::engine::AnimationClip>& clip) {
    if (animation == nullptr || !clip) {
        return;
    }
    const std::string& name = clip->GetName();
    // The name decides: a different clip under a known name is not added, and the stored one
    // plays.
    if (animation->GetClip(name) == nullptr) {
        animation->AddClip(clip, name);
    }
    animation->Play(name);
}

void ECamera::Stop() {
    if (cameraAnimation) {
        EHelper::Reset(cameraAnimation->GetNode());
    }
}

}  // namespace game
