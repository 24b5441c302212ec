/*
 * Reads a clip from its JSON record: a wrong format returns null at once, and an error in any
 * later member makes the finished clip be dropped for null at the end.
 */
#include "platform/engine/AnimationClip.h"

namespace platform::engine {

std::unique_ptr<AnimationClip> AnimationClip::Read(const Json& doc, ReadContext& ctx) {
    auto clip = std::make_unique<AnimationClip>();
    if (!ctx.CheckFormat(doc, kFormat)) {
        return nullptr;
    }
    std::string name;
    if (ctx.Read(doc, "name", name)) {
        clip->SetName(name);
    }
    if (ctx.Read(doc, "length", clip->m_Length) && clip->m_Length < 0.0f) {
        ctx.Fail(doc, "length", "expected a length of 0 or more seconds");
    }
    ctx.Read(doc, "loop", clip->m_Loop);
    return ctx.Ok() ? std::move(clip) : nullptr;
}

}  // namespace platform::engine
