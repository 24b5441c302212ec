#include "framework/FrameworkTypes.h"

#include <memory>
#include <string>

#include "framework/ESound.h"
#include "framework/SfxDescription.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/ComponentTypes.h"

namespace game {

void RegisterFrameworkTypes() {
    using platform::engine::ComponentTypes;
    if (!ComponentTypes::IsRegistered("ESound")) {
        ComponentTypes::Register<ESound>(
            "ESound", [](ESound& sound, const platform::engine::Json& json,
                         platform::engine::ReadContext& ctx) { sound.ReadMembers(json, ctx); });
    }
    using platform::assets::AssetTypes;
    if (AssetTypes::Find(std::string("effect") + SfxParticle::kSuffix) == nullptr) {
        AssetTypes::Register(
            SfxParticle::kSuffix,
            [](const platform::engine::Json& doc,
               platform::engine::ReadContext& ctx) -> std::unique_ptr<platform::engine::Object> {
                return SfxParticle::Read(doc, ctx);
            },
            SfxParticle::AssetMembers());
    }
}

}  // namespace game
