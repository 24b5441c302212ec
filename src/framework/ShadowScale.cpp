/*
 * Pins this node to the ground under a followed node and scales it down as that node rises.
 * Enabling resolves the followed node and records the unshrunk scale, which each later resize is
 * computed from, so shrinking never compounds across frames.
 */
#include "framework/ShadowScale.h"

#include <algorithm>
#include <cmath>

#include "framework/EHelper.h"

namespace game {

void ShadowScale::OnEnable() {
    platform::engine::Node* parent = GetNode()->GetParent();
    if (!shadowTs && parent != nullptr) {
        shadowTs = platform::engine::Ref<platform::engine::Node>(
            EHelper::FindChildByName(parent, "shadow"));
    }
    SetUp();
}

void ShadowScale::SetUp() {
    _isTsNull = !shadowTs;
    _lastScale = GetNode()->GetLocalScale();
}

void ShadowScale::Update() {
    const platform::engine::Node* followed = shadowTs.Get();
    if (followed == nullptr) {
        return;
    }
    platform::engine::Vec3 at = followed->GetPosition();
    platform::engine::Node* shadow = GetNode();
    if (at.y >= kRiseEpsilon) {
        shadow->SetPosition({at.x, kGroundHeight, at.z});
        if (distance == 0.0f) {
            distance = 1.0f;
        }
        // A clamp over a reversed range is undefined; a negative largest shrink is none.
        float limit = std::max(maxScale, 0.0f);
        // With distance 2 and maxScale 0.2, a height of 0.3 gives 0.15 and scale 0.85, while a
        // height of 1 gives 0.5, capped to 0.2, so scale 0.8.
        scale = 1.0f - std::clamp(at.y / distance, 0.0f, limit);
        shadow->SetLocalScale(_lastScale * scale);
    } else if (std::fabs(scale - 1.0f) > kRiseEpsilon) {
        shadow->SetPosition({at.x, kGroundHeight, at.z});
        scale = 1.0f;
        shadow->SetLocalScale(_lastScale);
    }
}

void ShadowScale::ReadMembers(const platform::engine::Json& json,
                              platform::engine::ReadContext& ctx) {
    ctx.ReadNode(json, "shadowTs", shadowTs);
    ctx.Read(json, "distance", distance);
    ctx.Read(json, "maxScale", maxScale);
}

}  // namespace game
