/*
 * Resolves authored paths into node references and answers an index with that node's world
 * position.
 */
#include "framework/DisplayCabinet.h"

#include <string>

#include "framework/EExten.h"

namespace game {

DisplayCabinet::~DisplayCabinet() {
    // ECamera::Init may already have put another cabinet here, so the pointer is withdrawn just
    // when it names this one and would dangle.
    if (EExten::displayCabinet == this) {
        EExten::displayCabinet = nullptr;
    }
}

platform::engine::Vec3 DisplayCabinet::DisplayPosition(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) {
        return {};
    }
    const platform::engine::Node* node = positions[static_cast<std::size_t>(index)].Get();
    return node != nullptr ? node->GetPosition() : platform::engine::Vec3{};
}

void DisplayCabinet::ReadMembers(const platform::engine::Json& json,
                                 platform::engine::ReadContext& ctx) {
    std::vector<std::string> paths;
    if (ctx.Read(json, "positions", paths)) {
        // A list that was read replaces the earlier entries instead of adding to them.
        positions.clear();
        for (const std::string& path : paths) {
            positions.emplace_back(ctx.Node(path));
        }
    }
}

}  // namespace game
