#include "framework/FrameworkTypes.h"

#include "framework/EAnimation.h"
#include "framework/ELocator.h"
#include "framework/ESound.h"
#include "framework/SceneRoot.h"
#include "platform/engine/ComponentTypes.h"

namespace game {

void RegisterFrameworkTypes() {
    using platform::engine::ComponentTypes;
    if (!ComponentTypes::IsRegistered("ESound")) {
        ComponentTypes::Register<ESound>(
            "ESound", [](ESound& sound, const platform::engine::Json& json,
                         platform::engine::ReadContext& ctx) { sound.ReadMembers(json, ctx); });
    }
    if (!ComponentTypes::IsRegistered("EAnimation")) {
        ComponentTypes::Register<EAnimation>(
            "EAnimation",
            [](EAnimation& driver, const platform::engine::Json& json,
               platform::engine::ReadContext& ctx) { driver.ReadMembers(json, ctx); });
    }
    if (!ComponentTypes::IsRegistered("ELocator")) {
        ComponentTypes::Register<ELocator>(
            "ELocator", [](ELocator& locator, const platform::engine::Json& json,
                           platform::engine::ReadContext& ctx) { locator.ReadMembers(json, ctx); });
    }
    if (!ComponentTypes::IsRegistered("SceneRoot")) {
        ComponentTypes::Register<SceneRoot>(
            "SceneRoot", [](SceneRoot& root, const platform::engine::Json& json,
                            platform::engine::ReadContext& ctx) { root.ReadMembers(json, ctx); });
    }
}

}  // namespace game
