#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

// The home scene's display cabinet: the scene objects that mark its display positions.
class DisplayCabinet final : public platform::engine::BehaviourOf<DisplayCabinet> {
public:
    std::vector<platform::engine::Ref<platform::engine::Node>> positions;

    DisplayCabinet() = default;
    DisplayCabinet(const DisplayCabinet&) = default;
    ~DisplayCabinet() override;

    // The world position of that entry; the zero vector outside the list or for a lost entry.
    platform::engine::Vec3 DisplayPosition(int32_t index) const;

    // "positions": node paths.
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override { visitor(positions); }
};

}  // namespace game
