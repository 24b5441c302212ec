/*
 * Draws the frame rate as a label and can place its node in front of the main camera.
 */
#include "framework/CustomProfile.h"

#include <cmath>
#include <string>

#include "framework/ECamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Time.h"

namespace game {

void CustomProfile::OnGUI() {
    platform::engine::Gui::SetLabelFontSize(kFontSize);
    float frameTime = platform::engine::Time::GetDeltaTime();
    // A frame of no time has no finite rate to show.
    long fps = frameTime > 0.0f ? std::lrint(1.0 / static_cast<double>(frameTime)) : 0;
    platform::engine::Gui::DrawLabel(100, 50, 600, 500, "FPS: " + std::to_string(fps));
}

void CustomProfile::FaceCamera() {
    platform::engine::Camera* camera = ECamera::MainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    platform::engine::Node* eye = camera->GetNode();
    // The near plane adds to the distance, so with one at 0.3 the node sits 5.3 units along the
    // view; the last offset follows the world axes.
    GetNode()->SetPosition(eye->GetPosition() +
                           eye->GetForward() * (camera->GetNearClipPlane() + 5.0f) +
                           platform::engine::Vec3{5.0f, -10.0f, 0.0f});
}

}  // namespace game
