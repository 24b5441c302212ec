#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/StateBehaviour.h"

namespace platform::engine {

// A state-machine animation controller: layers of named states, each with a clip (or none: a
// state of length 0), the clips it knows and its float parameters with their defaults. Animators
// play its states by the hash of their names.
class AnimatorController final : public Object {
public:
    static constexpr const char* kFormat = "controller/1";

    struct Clip {
        std::string name;
        float length = 0.0f;
        bool loop = false;
    };
    struct State {
        std::string name;
        int32_t hash = 0;
        // "" without a clip.
        std::string clip;
        float length = 0.0f;
        bool loop = false;
        std::vector<std::unique_ptr<StateBehaviour>> behaviours;
    };
    struct Layer {
        std::vector<State> states;
    };
    struct Parameter {
        std::string name;
        float value = 0.0f;
    };

    AnimatorController() = default;
    explicit AnimatorController(std::string name) : Object(std::move(name)) {}

    // Every clip with its name and length, in file order.
    const std::vector<Clip>& GetClips() const { return m_Clips; }
    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }
    // Null for a layer or hash it does not have.
    const State* FindState(int layer, int32_t hash) const;
    const std::vector<Layer>& GetLayers() const { return m_Layers; }
    const std::vector<Parameter>& GetParameters() const { return m_Parameters; }

    // Built in code (tests): a clip, then a state of layer 0 that plays it ("" for none).
    void AddClip(Clip clip) { m_Clips.push_back(std::move(clip)); }
    State& AddState(const std::string& name, const std::string& clip, int layer = 0);
    void AddParameter(const std::string& name, float value) {
        m_Parameters.push_back({name, value});
    }

    // {"format": "controller/1", "clips": [inline {"name", "length", "loop"} or clip addresses],
    //  "layers": [{"states": [{"name", "clip", "behaviours": [{"type", ...}]}]}],
    //  "parameters": [{"name", "type": "float", "value"}]}.
    static std::unique_ptr<AnimatorController> Read(const Json& doc, ReadContext& ctx);

private:
    const Clip* FindClip(const std::string& name) const;
    void ReadClips(const Json& doc, ReadContext& ctx, std::vector<std::string>& missing);
    void ReadLayers(const Json& doc, ReadContext& ctx, const std::vector<std::string>& missing);
    void ReadParameters(const Json& doc, ReadContext& ctx);

    std::vector<Clip> m_Clips;
    std::vector<Layer> m_Layers;
    std::vector<Parameter> m_Parameters;
};

}  // namespace platform::engine
