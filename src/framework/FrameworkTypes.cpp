/*
 * Enters the framework's components, an asset type, a state behaviour and the display stocks into
 * the engine's and the game's registries, where they are found by name. Each type registration
 * pairs its name with a function that reads the object's authored data from JSON. Those
 * registrations are skipped when the name is already known, so a repeated call leaves them as they
 * are. The stock and model factory calls at the end are made on each call.
 */
#include "framework/FrameworkTypes.h"

#include <memory>
#include <string>

#include "framework/AutoProfile.h"
#include "framework/CameraManager.h"
#include "framework/CharacterRTT.h"
#include "framework/Corvex.h"
#include "framework/CustomProfile.h"
#include "framework/DisplayCabinet.h"
#include "framework/DisplayStocks.h"
#include "framework/EAnimation.h"
#include "framework/ECharacter.h"
#include "framework/ELocator.h"
#include "framework/ESfx.h"
#include "framework/ESound.h"
#include "framework/Example.h"
#include "framework/GlobalParam.h"
#include "framework/LightHelper.h"
#include "framework/ParameterControl.h"
#include "framework/PersonBirth.h"
#include "framework/PreloadAssets.h"
#include "framework/SceneRoot.h"
#include "framework/Setting.h"
#include "framework/SfxDescription.h"
#include "framework/ShadowScale.h"
#include "framework/TextureSheet.h"
#include "framework/UIShow.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/StateBehaviourTypes.h"

namespace game {

namespace {

// A component whose authored members its own ReadMembers takes.
template <class T>
void RegisterWithMembers(const std::string& name) {
    // T needs a ReadMembers(json, ctx) that can be called from here; a type without one fails to
    // compile at its RegisterWithMembers call. The reader captures nothing, so it depends on no
    // state of this function.
    if (!platform::engine::ComponentTypes::IsRegistered(name)) {
        platform::engine::ComponentTypes::Register<T>(
            name, [](T& component, const platform::engine::Json& json,
                     platform::engine::ReadContext& ctx) { component.ReadMembers(json, ctx); });
    }
}

}  // namespace

// The strings are lookup keys, independent of the C++ class names: renaming a class leaves its
// authored data valid, while changing a string cuts off the data that still uses the old one.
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
    // Written out instead of using RegisterWithMembers, because this registration passes a third
    // argument, a list of member names, which the template does not take.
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
    // The lookup is given a whole name, made of a stem and the suffix, whereas Register below
    // takes the suffix alone. A null result means that nothing is registered for such names yet.
    if (AssetTypes::Find(std::string("effect") + SfxParticle::kSuffix) == nullptr) {
        AssetTypes::Register(
            SfxParticle::kSuffix,
            [](const platform::engine::Json& doc,
               platform::engine::ReadContext& ctx) -> std::unique_ptr<platform::engine::Object> {
                // Unlike the component readers, which fill an object they are handed, this one
                // makes the object and passes its ownership to the caller. The declared return
                // type turns the result into a pointer to the base Object.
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
    // The empty reader accepts the component and ignores its JSON. A member that is to be authored
    // later needs a real reader here, or its value in the data has no effect.
    if (!ComponentTypes::IsRegistered("CustomProfile")) {
        // The graphs and the text style are not authored.
        ComponentTypes::Register<CustomProfile>(
            "CustomProfile",
            [](CustomProfile&, const platform::engine::Json&, platform::engine::ReadContext&) {});
    }
    // These types need only a name and their own ReadMembers, so the template covers them. Each is
    // entered under its own name, and none of these calls relies on another.
    RegisterWithMembers<Corvex>("Corvex");
    RegisterWithMembers<TextureSheet>("TextureSheet");
    RegisterWithMembers<GlobalParam>("GlobalParam");
    RegisterWithMembers<PersonBirth>("PersonBirth");
    RegisterWithMembers<DisplayCabinet>("DisplayCabinet");
    RegisterWithMembers<PreloadAssets>("PreloadAssets");
    RegisterWithMembers<ShadowScale>("ShadowScale");
    // Spelled out for the same reason as CameraManager: it passes a list of member names.
    if (!ComponentTypes::IsRegistered("CharacterRTT")) {
        ComponentTypes::Register<CharacterRTT>(
            "CharacterRTT",
            [](CharacterRTT& rtt, const platform::engine::Json& json,
               platform::engine::ReadContext& ctx) { rtt.ReadMembers(json, ctx); },
            {"shadowPrefabs"});
    }
    if (!ComponentTypes::IsRegistered("Example")) {
        // Driven by its caller; nothing authored.
        ComponentTypes::Register<Example>("Example", [](Example&, const platform::engine::Json&,
                                                        platform::engine::ReadContext&) {});
    }
    if (!ComponentTypes::IsRegistered("LightHelper")) {
        // Its direction is refreshed every frame, never authored.
        ComponentTypes::Register<LightHelper>(
            "LightHelper",
            [](LightHelper&, const platform::engine::Json&, platform::engine::ReadContext&) {});
    }
    using platform::engine::StateBehaviourTypes;
    // State behaviours have a registry of their own, apart from the components, and the presence
    // test is a Find that gives null.
    if (StateBehaviourTypes::Find("ParameterControl") == nullptr) {
        StateBehaviourTypes::Register<ParameterControl>(
            "ParameterControl",
            [](ParameterControl& control, const platform::engine::Json& json,
               platform::engine::ReadContext& ctx) { control.ReadMembers(json, ctx); });
    }
    // The model and effect stocks a scene load primes and a scene change empties.
    DisplayStocks::Add(
        "ECharacter", DisplayStocks::Kind::Model,
        [](int32_t count) { ECharacter::actorPool.Init(count); }, [] { ECharacter::DestoryAll(); });
    // Passing these callbacks primes nothing yet: the pool is filled when the first one is called
    // with a count. Until then ESfx::Create returns null, so effects can be played only after a
    // load has primed the stock.
    DisplayStocks::Add(
        "ESfx", DisplayStocks::Kind::Effect, [](int32_t count) { ESfx::sfxPool.Init(count); },
        [] { ESfx::DestoryAll(); });
    // The factory hands models out as EDisplay references, so its users need not know ECharacter.
    // Only the key is passed on; Create's other arguments keep their defaults.
    DisplayStocks::SetModelFactory([](const std::string& key) {
        return platform::engine::Ref<EDisplay>(ECharacter::Create(key));
    });
}

}  // namespace game
