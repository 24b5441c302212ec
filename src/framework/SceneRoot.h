#pragma once
#include <string>
#include <vector>

#include "framework/EDisplay.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace game {

// The scene's decorative elements and its swappable background (background and island
// textures, background effect), on the scene's camera rig. Everything it holds belongs to the
// scene and goes with it. Main thread only.
class SceneRoot final : public platform::engine::BehaviourOf<SceneRoot> {
public:
    // Parent of the scene elements.
    platform::engine::Ref<platform::engine::Node> wujian;
    platform::engine::Ref<platform::engine::MeshRenderer> bgRender;
    platform::engine::Ref<platform::engine::MeshRenderer> landRender;
    // Holder of the background effect.
    platform::engine::Ref<platform::engine::Node> effectNode;
    std::vector<platform::engine::Ref<EDisplay>> characters;
    platform::engine::Ref<platform::engine::Node> effectInstance;

    // A model of the key under the element parent at the world position.
    void CreateSceneElement(const std::string& key, float x, float y, float z);
    // Starts the background swap and returns at once; an error raised by a load ends the swap
    // with the engine's unhandled-task line.
    void ChangeBattleRes(std::string bgKey, std::string landKey, std::string effectKey);
    // The swap itself: the two textures, then the effect template, each loaded and awaited.
    platform::engine::Task<> ChangeBattleResAsync(std::string bgKey, std::string landKey,
                                                  std::string effectKey);
    // Disposes the scene elements and destroys the background effect.
    void Unload();

    // "wujian", "effectNode" (node paths), "bgRender" and "landRender" (paths of nodes with a
    // mesh renderer).
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;
};

}  // namespace game
