/*
 * Hands the record's clip, if it has one, to ECamera on binding; disposal and destruction both ask
 * ECamera to stop.
 */
#include "framework/CameraTag.h"

#include "framework/ECamera.h"

namespace game {

void CameraTag::OnBind() {
    const SfxCameraShark* record = _cameraTag.Get();
    if (record != nullptr && record->animationClip) {
        ECamera::Play(record->animationClip);
    }
}

void CameraTag::OnDispose() {
    ECamera::Stop();
}

void CameraTag::OnDestroy() {
    OnDispose();
    _cameraTag.Reset();
}

}  // namespace game
