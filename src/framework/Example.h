#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

struct NpcTemplate;

// The developer test scene's operations: a fixed target model, a model shown by card or by key,
// the card's three skills cast at the target, a model that now and then breaks its idle with
// "skill02_01", and capsule effects that fly to the target. Its input widgets are left out; a
// caller (a test) drives it.
class Example final : public platform::engine::BehaviourOf<Example> {
public:
    static constexpr const char* kTargetKey = "n_xs_jl_01";
    static constexpr const char* kFlyKey = "sfx_common_niudan_fly";
    static constexpr const char* kIdle = "idle";
    static constexpr const char* kBreakAnimation = "skill02_01";
    static constexpr int32_t kIdleLoopsBeforeBreak = 3;
    static constexpr float kFlySeconds = 3.0f;
    // A flight closes this share of the remaining distance per second of its age, every frame.
    static constexpr float kFlyShare = 0.1f;

    // An effect on its way to the target.
    struct Flight {
        platform::engine::Ref<ESfx> effect;
        float elapsed = 0.0f;
    };

    platform::engine::Ref<ECharacter> target;
    platform::engine::Ref<ECharacter> model;
    // The card whose skills PlaySkill casts; 0 for a model shown by key.
    int32_t cardID = 0;
    // "idle" loops since the model last broke its idle.
    int32_t idleLoops = 0;
    std::vector<Flight> flights;

    // The fixed target model.
    void ShowTarget();
    // The default look of the card; false when the card has no model.
    bool ShowCard(int32_t id);
    // Replaces the shown model with one of the key, playing "idle".
    void ShowModel(const std::string& key);
    // The shown card's skill 1, 2 or 3: its animation and tag effect on the model, its hit
    // effect on the target, its skill effect at (3, 0, 3); false without such a skill.
    bool PlaySkill(int32_t index);
    // Shows the key's model; after more than three "idle" loops it plays "skill02_01" at even
    // odds, then idles again.
    void ShowIdleBreaker(const std::string& key);
    // A capsule effect from a random point (x and z 0 to 5, height 0 to 2.2).
    void LaunchFly();

    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Start() override { ShowTarget(); }
    void Update() override;

private:
    const NpcTemplate* CardNpc() const;
    void OnModelLoop(const std::string& name);
};

}  // namespace game
