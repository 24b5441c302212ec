#pragma once
#include "framework/ITag.h"
#include "framework/SfxDescription.h"

namespace game {

// A camera tag: plays its clip on the main camera's animation when it binds (refused while the
// camera shakes) and puts the camera back when it ends, played or not.
class CameraTag final : public ITag {
public:
    explicit CameraTag(const TagRecord<SfxCameraShark>& record)
        : ITag(*record.Get()), _cameraTag(record) {}

    TagRecord<SfxCameraShark> _cameraTag;

protected:
    void OnBind() override;
    void OnDispose() override;
    void OnDestroy() override;
};

}  // namespace game
