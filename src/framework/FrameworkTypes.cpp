#include "framework/FrameworkTypes.h"

#include <memory>
#include <string>

#include "framework/AutoProfile.h"
#include "framework/CameraManager.h"
#include "framework/CustomProfile.h"
#include "framework/DisplayStocks.h"
#include "framework/EAnimation.h"
#include "framework/ECharacter.h"
#include "framework/ELocator.h"
#include "framework/ESfx.h"
#include "framework/ESound.h"
#include "framework/SceneRoot.h"
#include "framework/Setting.h"
#include "framework/SfxDescription.h"
#include "framework/UIShow.h"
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
    if (!ComponentTypes::IsRegistered("CameraManager")) {
        ComponentTypes::Register<CameraManager>(
            "CameraManager",
            [](CameraManager& rig, const platform::engine::Json& json,
               platform::engine::ReadContext& ctx) { rig.ReadMembers(json, ctx); },
            {"singleCameraClip", "mutlCameraClip", "quitCameraClip"});
    }
    if (!ComponentTypes::IsRegistered("UIShow")) {
        ComponentTypes::Register<UIShow>(
            "UIShow", [](UIShow& show, const platform::engine::Json& json,
                         platform::engine::ReadContext& ctx) { show.ReadMembers(json, ctx); });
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
    if (!ComponentTypes::IsRegistered("SceneRoot")) {
        ComponentTypes::Register<SceneRoot>(
            "SceneRoot", [](SceneRoot& root, const platform::engine::Json& json,
                            platform::engine::ReadContext& ctx) { root.ReadMembers(json, ctx); });
    }
    if (!ComponentTypes::IsRegistered("Setting")) {
        ComponentTypes::Register<Setting>(
            "Setting", [](Setting& setting, const platform::engine::Json& json,
                          platform::engine::ReadContext& ctx) { setting.ReadMembers(json, ctx); });
    }
    if (!ComponentTypes::IsRegistered("AutoProfile")) {
        ComponentTypes::Register<AutoProfile>(
            "AutoProfile",
            [](AutoProfile& profile, const platform::engine::Json& json,
               platform::engine::ReadContext& ctx) { profile.ReadMembers(json, ctx); });
    }
    if (!ComponentTypes::IsRegistered("CustomProfile")) {
        // The graphs and the text style are not authored.
        ComponentTypes::Register<CustomProfile>(
            "CustomProfile",
            [](CustomProfile&, const platform::engine::Json&, platform::engine::ReadContext&) {});
    }
    // The model and effect stocks a scene load primes and a scene change empties.
    DisplayStocks::Add(
        "ECharacter", DisplayStocks::Kind::Model,
        [](int32_t count) { ECharacter::actorPool.Init(count); }, [] { ECharacter::DestoryAll(); });
    DisplayStocks::Add(
        "ESfx", DisplayStocks::Kind::Effect, [](int32_t count) { ESfx::sfxPool.Init(count); },
        [] { ESfx::DestoryAll(); });
    DisplayStocks::SetModelFactory([](const std::string& key) {
        return platform::engine::Ref<EDisplay>(ECharacter::Create(key));
    });
}

}  // namespace game
