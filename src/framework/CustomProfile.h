#pragma once
#include <memory>

#include "framework/ProfileData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Gui.h"

namespace game {

// The on-screen developer display on a persistent scene object: the frame rate as a label, and
// line graphs it declares for later use.
class CustomProfile final : public platform::engine::BehaviourOf<CustomProfile>,
                            public platform::engine::GuiBehaviour {
public:
    static constexpr int kFontSize = 100;

    std::shared_ptr<ProfileData> baseLine;
    std::shared_ptr<ProfileData> sfxLine;
    std::shared_ptr<ProfileData> roleLine;
    std::shared_ptr<ProfileData> passCallLine;
    std::shared_ptr<ProfileData> drawCallLine;
    std::shared_ptr<ProfileData> verticesCallLine;

    // "FPS: " and the frame rate, rounded half to even.
    void OnGUI() override;
    // In front of the rig's main camera; nothing without one.
    void FaceCamera();
};

}  // namespace game
