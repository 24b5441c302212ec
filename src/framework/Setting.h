#pragma once
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"

namespace game {

// Applies the player's power-save choice on a persistent scene object: a lower render scale
// where the pipeline offers one, and drawing only every second frame.
class Setting final : public platform::engine::BehaviourOf<Setting> {
public:
    static constexpr float kPowerSaveScale = 0.85f;
    static constexpr float kNormalScale = 0.9f;

    // The component of the boot scene.
    static inline platform::engine::Ref<Setting> Inst;
    // The framework's idea of the running platform.
    static inline platform::engine::RuntimePlatform platform =
        platform::engine::RuntimePlatform::Android;
    // The last power-save choice.
    static inline bool powerSave = false;

    // Applies the power-save choice; the Windows player keeps its own.
    static void PowerModel(bool on);
    // Only the iPhone player's pipeline takes a render scale; it logs "RenderScale {scale}".
    static void ChangeRenderScale(float scale);

    void Awake() override { Inst = platform::engine::Ref<Setting>(this); }
    // "platform" ("Android", "IPhonePlayer", "WindowsPlayer", "LinuxPlayer").
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
};

}  // namespace game
