#include "framework/FrameworkTypes.h"

#include "framework/ESound.h"
#include "platform/engine/ComponentTypes.h"

namespace game {

void RegisterFrameworkTypes() {
    using platform::engine::ComponentTypes;
    if (!ComponentTypes::IsRegistered("ESound")) {
        ComponentTypes::Register<ESound>(
            "ESound", [](ESound& sound, const platform::engine::Json& json,
                         platform::engine::ReadContext& ctx) { sound.ReadMembers(json, ctx); });
    }
}

}  // namespace game
