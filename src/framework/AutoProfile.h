#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ReadContext.h"

namespace game {

// Sweeps the effect and model pools at a fixed interval, so displays of assets not used for a
// while do not stay in memory.
class AutoProfile final : public platform::engine::BehaviourOf<AutoProfile> {
public:
    // Asset keys never swept.
    std::vector<std::string> ignore;
    int32_t clearSeconds = 10;
    // The sweep interval in rendered frames, from the target frame rate at start.
    int32_t clearFrame = 0;

    void Start() override;
    void LateUpdate() override;

    // "ignore", "clearSeconds".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
};

}  // namespace game
