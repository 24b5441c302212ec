/*
 * Plots the latest integer samples as a scrolling line: the constructor builds the renderer node,
 * and each UpdateLine overwrites the oldest ring entry and then sets every point again.
 */
#include "framework/ProfileData.h"

namespace game {

using platform::engine::Vec3;

ProfileData::ProfileData(const platform::engine::Color& color, platform::engine::Node* parent,
                         float normalize)
    : values(static_cast<std::size_t>(maxCount), 0), normalizeValue(normalize) {
    platform::engine::Node* node = platform::engine::Node::Create("ProfileData").Get();
    if (node == nullptr) {
        return;
    }
    if (parent != nullptr) {
        node->SetParent(parent, false);
    }
    platform::engine::LineRenderer* line = node->AddComponent<platform::engine::LineRenderer>();
    line->SetStartWidth(0.05f);
    line->SetEndWidth(0.05f);
    line->SetStartColor(color);
    line->SetEndColor(color);
    line->SetPositionCount(maxCount);
    // Points are relative to the node, so the graph moves with its parent.
    line->SetUseWorldSpace(false);
    render = platform::engine::Ref<platform::engine::LineRenderer>(line);
}

void ProfileData::UpdateLine(int32_t sample) {
    values[static_cast<std::size_t>(index)] = sample;
    index = (index + 1) % maxCount;
    platform::engine::LineRenderer* line = render.Get();
    if (line == nullptr) {
        return;
    }
    for (int32_t i = 0; i < maxCount; ++i) {
        // The index has already moved on to the oldest sample. After a write to entry 3 it is 4,
        // so point 0 shows entry 4 and point 49 shows entry 3.
        float value = static_cast<float>(values[static_cast<std::size_t>((i + index) % maxCount)]);
        float height = normalizeValue == 0.0f ? 0.0f : value / normalizeValue;
        line->SetPosition(i, Vec3{xSpacing * static_cast<float>(i), height, 0.0f});
    }
}

// Sets points 0 and 1 of the renderer that UpdateLine also writes, so the next sample on the same
// object overwrites this line.
void ProfileData::BaseLine() {
    if (platform::engine::LineRenderer* line = render.Get()) {
        line->SetPosition(0, Vec3{0.0f, 1.0f, 0.0f});
        line->SetPosition(1, Vec3{xSpacing * static_cast<float>(maxCount), 1.0f, 0.0f});
    }
}

}  // namespace game
