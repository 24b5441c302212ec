/*
 * Creates render textures and hands them to the live player's object table, which owns them from
 * then on; a refused request is logged.
 */
#include "platform/engine/RenderTexture.h"

#include <memory>

#include "platform/engine/EngineLog.h"
#include "platform/engine/ObjectTable.h"

namespace platform::engine {

RenderTexture* RenderTexture::New(int width, int height, int depth) {
    ObjectTable* table = ObjectTable::Current();
    // A 0x256 request is refused, while depth is taken as given.
    if (table == nullptr || width <= 0 || height <= 0) {
        EngineLog::Instance().Write(
            EngineLog::Severity::Error,
            "render texture " + std::to_string(width) + "x" + std::to_string(height) + " refused");
        return nullptr;
    }
    return static_cast<RenderTexture*>(
        table->Add(std::make_unique<RenderTexture>(width, height, depth)));
}

}  // namespace platform::engine
