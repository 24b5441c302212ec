#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Material.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Renderer.h"

namespace game {

// A flip-book animator on an effect mesh: steps the bound material's texture offset over the
// frames of a sheet (or scrolls a single frame) and sweeps its tint alpha. Playback always runs
// forward.
class TextureSheet final : public platform::engine::BehaviourOf<TextureSheet> {
public:
    using Vec2 = platform::engine::Vec2;
    using Vec3 = platform::engine::Vec3;
    using Vec4 = platform::engine::Vec4;

    enum class LAYOUT_ENUM : int32_t { FORWARD = 0, BACKWARD = 1, RANDOM = 2 };

    static constexpr const char* kScaleOffset = "_MainTex_ST";
    static constexpr const char* kTint = "_TintColor";

    bool editorEnable = true;
    float lifetime = 1.0f;
    LAYOUT_ENUM Layout = LAYOUT_ENUM::FORWARD;
    // x columns, y rows.
    Vec4 tilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    int32_t circle = 1;
    bool loop = true;
    int32_t BindIndex = 0;
    Vec2 UVDir{0.0f, 0.0f};
    // Lowest and highest tint alpha, change per second.
    Vec3 alpha{0.0f, 1.0f, 0.2f};
    int32_t leftFrame = 0;
    float currentTime = 0.0f;
    float OffsetU = 0.0f;
    float OffsetV = 0.0f;
    Vec4 _tilingOffset;
    Vec2 broderU{0.0f, 1.0f};
    Vec2 broderV{0.0f, 1.0f};
    platform::engine::Ref<platform::engine::Material> mBindMateral;
    platform::engine::Ref<platform::engine::Renderer> mRenderer;
    platform::engine::Color _tintColor;

    // Columns × rows, cut to a whole number.
    int32_t FrameCount() const;
    int32_t TotalFrames() const { return FrameCount() * circle; }
    float FrameWidth() const;
    float FrameHeight() const;

    void Play() { playForward(); }
    void playForward();
    void playBackward() {}
    void playRandom() {}

    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override {
        visitor(mBindMateral);
        visitor(mRenderer);
    }

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
