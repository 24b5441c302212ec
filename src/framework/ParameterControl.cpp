/*
 * Sets animator floats when a state is entered, from a list of entries read from JSON. The entries
 * double as running counters: Add and Sub change the stored value on each entry, so what the
 * animator receives depends on how often the state was entered before.
 */
#include "framework/ParameterControl.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"

namespace game {

void ParameterControl::OnStateEnter(platform::engine::Animator& animator) {
    for (ControlData& entry : controlParameters) {
        switch (entry.type) {
            case ControlType::Random:
                animator.SetFloat(entry.parameterName,
                                  platform::engine::Random::Range(entry.value, entry.maxValue));
                break;
            case ControlType::Add:
                animator.SetFloat(entry.parameterName, entry.value);
                // The step comes after the write, so a value of 2 sends 2 on the first entry, 3 on
                // the second and 4 on the third. The maxValue does not limit it; only Random uses
                // that.
                entry.value += 1.0f;
                break;
            case ControlType::Sub:
                animator.SetFloat(entry.parameterName, entry.value);
                entry.value -= 1.0f;
                break;
        }
    }
}

void ParameterControl::ReadMembers(const platform::engine::Json& json,
                                   platform::engine::ReadContext& ctx) {
    ctx.Read(json, "Label", Label);
    const platform::engine::Json* list = ctx.Take(json, "controlParameters");
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        ctx.Fail(json, "controlParameters", "expected a list of parameter entries");
        return;
    }
    // Cleared only once the JSON is known to hold a list, so a missing or malformed member leaves
    // the existing entries alone. A bad entry further on stops the reading but keeps the entries
    // already added.
    controlParameters.clear();
    for (const platform::engine::Json& item : *list) {
        ControlData entry;
        std::string type;
        if (!item.is_object() || !ctx.Read(item, "parameterName", entry.parameterName)) {
            ctx.Fail(json, "controlParameters", "expected entries with a parameterName");
            return;
        }
        // When no type is read the entry stays Random; a type that is read must match one of the
        // three names exactly.
        if (ctx.Read(item, "type", type)) {
            if (type == "Random") {
                entry.type = ControlType::Random;
            } else if (type == "Add") {
                entry.type = ControlType::Add;
            } else if (type == "Sub") {
                entry.type = ControlType::Sub;
            } else {
                ctx.Fail(item, "type", "expected Random, Add or Sub");
                return;
            }
        }
        ctx.Read(item, "value", entry.value);
        ctx.Read(item, "maxValue", entry.maxValue);
        controlParameters.push_back(entry);
    }
}

}  // namespace game
