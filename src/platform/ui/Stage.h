#pragma once
#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"

namespace platform::ui {

// The toolkit's stage: the camera that draws the UI, on a node that survives scene loads.
class Stage {
public:
    static constexpr const char* kCameraNodeName = "Stage Camera";

    // Makes the stage camera when there is a player to hold its node.
    Stage();
    // Destroys the stage camera's node.
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Null once its node is gone.
    engine::Camera* GetCamera() const { return m_Camera.Get(); }
    // A new stage camera in place of the current one; false without a player.
    bool CreateCamera();
    void RemoveCamera();

private:
    engine::Ref<engine::Camera> m_Camera;
};

}  // namespace platform::ui
