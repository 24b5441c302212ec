/*
 * Fills a texture's size and mip count from a JSON object; a member that is not read keeps its
 * default of 1.
 */
#include "platform/engine/Texture2D.h"

namespace platform::engine {

namespace {

void ReadPositive(const Json& doc, const char* member, int& field, ReadContext& ctx) {
    int32_t value = 0;
    if (ctx.Read(doc, member, value)) {
        // Zero and negatives are reported and not stored: 0 fails, 1 passes.
        if (value < 1) {
            ctx.Fail(doc, member, "expected a whole number of 1 or more");
            return;
        }
        field = value;
    }
}

}  // namespace

std::unique_ptr<Texture2D> Texture2D::Read(const Json& doc, ReadContext& ctx) {
    auto texture = std::make_unique<Texture2D>();
    if (doc.is_object()) {
        ReadPositive(doc, "width", texture->m_Width, ctx);
        ReadPositive(doc, "height", texture->m_Height, ctx);
        ReadPositive(doc, "mips", texture->m_Mips, ctx);
    }
    // Null unless the context is Ok at the end, whatever was already filled in.
    return ctx.Ok() ? std::move(texture) : nullptr;
}

}  // namespace platform::engine
