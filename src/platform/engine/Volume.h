#pragma once
#include <map>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// A post-processing volume: a weight and named float parameters of its profile. Nothing is
// rendered; the values read back as set.
class Volume final : public BehaviourOf<Volume> {
public:
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    bool HasParameter(const std::string& name) const { return m_Parameters.count(name) != 0; }
    // A parameter never set reads 0.
    float GetParameter(const std::string& name) const;
    void SetParameter(const std::string& name, float value) { m_Parameters[name] = value; }
    const std::map<std::string, float>& GetParameters() const { return m_Parameters; }

    // "weight", "parameters" (an object of names to numbers).
    void ReadMembers(const Json& json, ReadContext& ctx);

private:
    float m_Weight = 1.0f;
    std::map<std::string, float> m_Parameters;
};

}  // namespace platform::engine
