#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ReadContext.h"
#include "platform/engine/StateBehaviour.h"

namespace game {

enum class ControlType : int32_t { Random = 0, Add = 1, Sub = 2 };

// One float parameter of the controller that a state sets when it is entered.
struct ControlData {
    std::string parameterName;
    ControlType type = ControlType::Random;
    float value = 0.0f;
    float maxValue = 0.0f;
};

// A behaviour on states of an animation controller: on entering the state it sets float
// parameters to a random value, or to a value that counts up or down with every entry.
class ParameterControl final : public platform::engine::StateBehaviour {
public:
    std::string Label = "需要在【Parameters】面板中添加变量值,添加的值要和控制的值名字一致。";
    std::vector<ControlData> controlParameters;

    void OnStateEnter(platform::engine::Animator& animator) override;

    // "Label", "controlParameters": [{"parameterName", "type" ("Random", "Add", "Sub"),
    // "value", "maxValue"}].
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
};

}  // namespace game
