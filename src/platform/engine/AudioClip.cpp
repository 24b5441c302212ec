/*
 * Builds a clip from an optional JSON length; a document that is no object keeps the default, and
 * a failed context yields null.
 */
#include "platform/engine/AudioClip.h"

namespace platform::engine {

std::unique_ptr<AudioClip> AudioClip::Read(const Json& doc, ReadContext& ctx) {
    auto clip = std::make_unique<AudioClip>();
    if (doc.is_object() && ctx.Read(doc, "length", clip->m_Length) && clip->m_Length < 0.0f) {
        ctx.Fail(doc, "length", "expected a length of 0 or more seconds");
    }
    return ctx.Ok() ? std::move(clip) : nullptr;
}

}  // namespace platform::engine
