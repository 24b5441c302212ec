#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Template.h"

namespace game {

// One render-to-texture slot: a stage with its own camera drawing into the slot's texture.
struct RttData {
    static constexpr float kSlotSpacing = -100.0f;

    platform::engine::Ref<platform::engine::RenderTexture> rtt;
    platform::engine::Ref<platform::engine::Camera> camera;
    // The slot's stage.
    platform::engine::Ref<platform::engine::Node> parent;
    int32_t lastWidth = 0;
    int32_t lastHeight = 0;

    // Readies the slot for a texture of that size on stage n under parentNode (a new texture
    // when the size changed); the slot's height.
    float Create(int32_t width, int32_t height, platform::engine::Node* parentNode,
                 const platform::engine::Template* stagePrefab, int32_t n);
};

// Renders models into textures for the UI, on a persistent scene object: each slot a stage
// of its own, stacked 100 units apart below the component's node.
class CharacterRTT final : public platform::engine::BehaviourOf<CharacterRTT> {
public:
    static inline platform::engine::Ref<CharacterRTT> Instance;

    platform::engine::Ref<platform::engine::Template> shadowPrefabs;
    std::vector<RttData> usingRttList;
    std::vector<RttData> unUsingRttList;
    int32_t debug = 1;
    // Slots in use; gives each new slot its height.
    int32_t index = 0;

    // A texture of that size from a free or new slot; slotHeight is the slot's height.
    platform::engine::RenderTexture* CreateRtt(int32_t width, int32_t height, float& slotHeight);
    // Frees the slot of that texture; nothing for a texture no slot uses.
    void RemoveRtt(const platform::engine::RenderTexture* texture);

    // "shadowPrefabs": template address; "debug".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace game
