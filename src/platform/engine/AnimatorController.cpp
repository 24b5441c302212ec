/*
 * Builds the state lists that animators play, from a JSON document or through AddState. Read takes
 * clips first, then layers, whose states look up those clips by name, then parameters. A state
 * copies its clip's name, length and loop flag, so playback does not look at the clip list again.
 * Clips whose files could not be loaded travel from ReadClips to ReadLayers in a separate list, so
 * that states naming them are accepted without a clip. After an error the whole controller is
 * dropped.
 */
#include "platform/engine/AnimatorController.h"

#include <algorithm>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/StateBehaviourTypes.h"

namespace platform::engine {

// States are told apart by hash alone, so two different names with the same hash count as one
// state. ReadLayers uses this to refuse the second one, which a lookup by hash could never reach.
const AnimatorController::State* AnimatorController::FindState(int layer, int32_t hash) const {
    if (layer < 0 || layer >= GetLayerCount()) {
        return nullptr;
    }
    for (const State& state : m_Layers[static_cast<std::size_t>(layer)].states) {
        if (state.hash == hash) {
            return &state;
        }
    }
    return nullptr;
}

const AnimatorController::Clip* AnimatorController::FindClip(const std::string& name) const {
    for (const Clip& clip : m_Clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

// Layers up to the given one are created as needed; layer must be 0 or more. An unknown clip name
// leaves the state's clip, length and loop at their defaults. The returned reference holds only
// until another state is added to the same layer or the layer list grows.
AnimatorController::State& AnimatorController::AddState(const std::string& name,
                                                        const std::string& clip, int layer) {
    if (static_cast<int>(m_Layers.size()) <= layer) {
        m_Layers.resize(static_cast<std::size_t>(layer) + 1);
    }
    State state;
    state.name = name;
    state.hash = Animator::StringToHash(name);
    if (const Clip* found = FindClip(clip)) {
        state.clip = found->name;
        state.length = found->length;
        state.loop = found->loop;
    }
    auto& states = m_Layers[static_cast<std::size_t>(layer)].states;
    states.push_back(std::move(state));
    return states.back();
}

void AnimatorController::ReadClips(const Json& doc, ReadContext& ctx,
                                   std::vector<std::string>& missing) {
    const Json* clips = ctx.Take(doc, "clips");
    if (clips == nullptr) {
        return;
    }
    if (!clips->is_array()) {
        ctx.Fail(doc, "clips", "expected a list of clips or clip addresses");
        return;
    }
    for (std::size_t i = 0; i < clips->size() && ctx.Ok(); ++i) {
        const Json& entry = (*clips)[i];
        Clip clip;
        if (entry.is_string()) {
            // A loaded clip is listed under its own name, but a missing one only under its
            // address, since there is no file to take a name from. A state has to use that same
            // address to be matched with the missing list.
            Ref<AnimationClip> file = ctx.Asset<AnimationClip>(entry.get<std::string>());
            if (!file) {
                // Missing: the loader warned; states that name it have no clip.
                missing.push_back(entry.get<std::string>());
                continue;
            }
            clip = {file->GetName(), file->GetLength(), file->IsLooping()};
        } else if (entry.is_object()) {
            bool named = ctx.Read(entry, "name", clip.name);
            ctx.Read(entry, "length", clip.length);
            ctx.Read(entry, "loop", clip.loop);
            // ctx.Ok() is tested first so that a name of the wrong kind, already reported by Read,
            // does not get a second error here. An empty name is refused like an absent one.
            if (ctx.Ok() && (!named || clip.name.empty())) {
                ctx.Fail(entry, "name", "missing, expected the clip's name");
            } else if (ctx.Ok() && clip.length < 0.0f) {
                ctx.Fail(entry, "length", "expected a length of 0 or more seconds");
            }
            ctx.CheckMembers(entry);
        } else {
            ctx.Fail(*clips, std::to_string(i), "expected a clip record or a clip address");
        }
        // The test covers file clips and inline records together. FindClip returns the first
        // match, so a second clip of the same name could never be used.
        if (ctx.Ok() && FindClip(clip.name) != nullptr) {
            ctx.Fail(*clips, std::to_string(i), "a second clip named \"" + clip.name + "\"");
        }
        if (ctx.Ok()) {
            m_Clips.push_back(std::move(clip));
        }
    }
}

void AnimatorController::ReadLayers(const Json& doc, ReadContext& ctx,
                                    const std::vector<std::string>& missing) {
    const Json* layers = ctx.Take(doc, "layers");
    if (layers == nullptr) {
        return;
    }
    if (!layers->is_array()) {
        ctx.Fail(doc, "layers", "expected a list of layers");
        return;
    }
    for (const Json& layerRecord : *layers) {
        if (!layerRecord.is_object()) {
            ctx.Fail(layerRecord, "", "expected a layer {\"states\"}");
            return;
        }
        int layer = static_cast<int>(m_Layers.size());
        // The layer is added before its states are read, so FindState below accepts its index. A
        // record without "states" remains as an empty layer, and the layers after it keep their
        // positions.
        m_Layers.emplace_back();
        const Json* states = ctx.Take(layerRecord, "states");
        if (states != nullptr && !states->is_array()) {
            ctx.Fail(layerRecord, "states", "expected a list of states");
        }
        for (std::size_t i = 0; states != nullptr && ctx.Ok() && i < states->size(); ++i) {
            const Json& record = (*states)[i];
            if (!record.is_object()) {
                ctx.Fail(*states, std::to_string(i), "expected a state {\"name\", \"clip\"}");
                break;
            }
            std::string name;
            std::string clip;
            // A false Read with the context still Ok means the member is absent; a member of the
            // wrong kind has already been reported.
            if (!ctx.Read(record, "name", name) && ctx.Ok()) {
                ctx.Fail(record, "name", "missing, expected the state's name");
            }
            bool hasClip = ctx.Read(record, "clip", clip);
            if (ctx.Ok() && FindState(layer, Animator::StringToHash(name)) != nullptr) {
                ctx.Fail(record, "name", "a second state named \"" + name + "\"");
            }
            // There are three outcomes: a listed clip is used, a clip in the missing list gives a
            // state without one, and any other name is an error. A state with no "clip" member
            // skips the test.
            if (ctx.Ok() && hasClip && FindClip(clip) == nullptr &&
                std::find(missing.begin(), missing.end(), clip) == missing.end()) {
                ctx.Fail(record, "clip", "no clip named \"" + clip + "\"");
            }
            if (!ctx.Ok()) {
                break;
            }
            // The reference stays good through the behaviours loop because the next state is added
            // only after that loop ends.
            State& state = AddState(name, clip, layer);
            const Json* behaviours = ctx.Take(record, "behaviours");
            if (behaviours != nullptr && !behaviours->is_array()) {
                ctx.Fail(record, "behaviours", "expected a list of {\"type\", ...}");
            }
            for (std::size_t b = 0; behaviours != nullptr && ctx.Ok() && b < behaviours->size();
                 ++b) {
                const Json& behaviour = (*behaviours)[b];
                std::string type;
                if (!behaviour.is_object() || !ctx.Read(behaviour, "type", type)) {
                    ctx.Fail(*behaviours, std::to_string(b),
                             "expected a state behaviour {\"type\", ...}");
                    break;
                }
                const StateBehaviourTypes::Entry* entry = StateBehaviourTypes::Find(type);
                if (entry == nullptr) {
                    ctx.Fail(behaviour, "type", "unknown state behaviour type \"" + type + "\"");
                    break;
                }
                // The state owns the behaviour, so animators that share this controller share it
                // too. That is why OnStateEnter is handed the animator it is called for.
                std::unique_ptr<StateBehaviour> made = entry->m_Make();
                entry->m_Read(*made, behaviour, ctx);
                ctx.CheckMembers(behaviour);
                state.behaviours.push_back(std::move(made));
            }
            ctx.CheckMembers(record);
        }
        ctx.CheckMembers(layerRecord);
        if (!ctx.Ok()) {
            return;
        }
    }
}

// Values read here are defaults: Animator::SetController copies them, and SetFloat changes only
// the animator's copy. "type" may be left out, but when given it has to be "float".
void AnimatorController::ReadParameters(const Json& doc, ReadContext& ctx) {
    const Json* parameters = ctx.Take(doc, "parameters");
    if (parameters == nullptr) {
        return;
    }
    if (!parameters->is_array()) {
        ctx.Fail(doc, "parameters", "expected a list of parameters");
        return;
    }
    for (const Json& record : *parameters) {
        Parameter parameter;
        std::string type;
        if (!record.is_object()) {
            ctx.Fail(record, "", "expected a parameter {\"name\", \"type\", \"value\"}");
            return;
        }
        if (!ctx.Read(record, "name", parameter.name) && ctx.Ok()) {
            ctx.Fail(record, "name", "missing, expected the parameter's name");
        }
        if (ctx.Read(record, "type", type) && type != "float") {
            ctx.Fail(record, "type", "expected \"float\"");
        }
        ctx.Read(record, "value", parameter.value);
        if (!ctx.CheckMembers(record)) {
            return;
        }
        m_Parameters.push_back(std::move(parameter));
    }
}

std::unique_ptr<AnimatorController> AnimatorController::Read(const Json& doc, ReadContext& ctx) {
    auto controller = std::make_unique<AnimatorController>();
    if (!ctx.CheckFormat(doc, kFormat)) {
        return nullptr;
    }
    std::vector<std::string> missing;
    // ReadClips has to run before ReadLayers, which checks clip names against both m_Clips and
    // missing; in the other order every state with a clip would fail.
    controller->ReadClips(doc, ctx, missing);
    controller->ReadLayers(doc, ctx, missing);
    controller->ReadParameters(doc, ctx);
    // std::move is needed because a local inside a conditional expression is not moved implicitly,
    // and a unique_ptr cannot be copied.
    return ctx.Ok() ? std::move(controller) : nullptr;
}

}  // namespace platform::engine
