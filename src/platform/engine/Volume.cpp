/*
 * Reads a volume's weight and named numbers from JSON and looks the numbers up by name, with 0 for
 * an unknown one.
 */
#include "platform/engine/Volume.h"

namespace platform::engine {

float Volume::GetParameter(const std::string& name) const {
    auto it = m_Parameters.find(name);
    return it == m_Parameters.end() ? 0.0f : it->second;
}

void Volume::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.Read(json, "weight", m_Weight);
    auto it = json.find("parameters");
    if (it == json.end()) {
        return;
    }
    if (!it->is_object()) {
        ctx.Fail(json, "parameters", "expected an object of numbers");
        return;
    }
    for (const auto& [name, value] : it->items()) {
        float number = 0.0f;
        if (ctx.Read(*it, name, number)) {
            // Entries go into the existing map, so parameters absent from the JSON keep their
            // earlier values.
            m_Parameters[name] = number;
        }
    }
}

}  // namespace platform::engine
