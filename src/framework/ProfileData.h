#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/LineRenderer.h"
#include "platform/engine/MathColor.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace game {

// One line graph of the developer display: a ring of samples drawn oldest first by a line
// renderer under a parent node.
class ProfileData {
public:
    platform::engine::Ref<platform::engine::LineRenderer> render;
    // Before the samples: the constructor sizes them by it.
    int32_t maxCount = 50;
    std::vector<int32_t> values;
    int32_t index = 0;
    float xSpacing = 0.2f;
    // The sample value drawn at height 1.
    float normalizeValue = 1.0f;

    ProfileData(const platform::engine::Color& color, platform::engine::Node* parent,
                float normalize);

    // Stores the sample over the oldest and redraws; a normalising value of 0 draws at height 0.
    void UpdateLine(int32_t sample);
    // The reference height of the normalising value.
    void BaseLine();
};

}  // namespace game
