/*
 * Hands the node to DontDestroyOnLoad and publishes the component through Instance, where a later
 * Awake replaces the earlier reference.
 */
#include "framework/Corvex.h"

#include "framework/EHelper.h"

namespace game {

void Corvex::Awake() {
    EHelper::DontDestroyOnLoad(GetNode());
    Instance = platform::engine::Ref<Corvex>(this);
}

void Corvex::ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx) {
    ctx.ReadNode(json, "PlayerRoot", PlayerRoot);
    ctx.ReadNode(json, "SfxRoot", SfxRoot);
}

}  // namespace game
