#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/MathColor.h"
#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture2D.h"

namespace game {

// The head every tag record shares: when the tag binds and how long it lives, in seconds of
// effect time (a life of 0 lasts until the effect ends).
struct BaseSfx {
    // Authoring only.
    bool debug = false;
    float bindTime = 0.0f;
    float lifeTime = 0.0f;
};

// An object tag: a template instanced under the effect, following a socket of the owner.
struct SfxPrefab : BaseSfx {
    std::string locator = "none";
    platform::engine::Ref<platform::engine::Template> prefab;
    bool useSfxPosition = false;
    bool useSfxRotation = false;
    bool useSfxScale = false;
    bool noRotation = false;
    bool noScale = false;
    bool randomAnimation = false;
    std::vector<platform::engine::Ref<platform::engine::AnimationClip>> randomClipList;
    platform::engine::Ref<platform::engine::AnimationClip> deathClip;
    float deleteNow = 0.0f;
};

// A caster tag: a clip and material ramps on the effect's owner model.
struct SfxOwner : BaseSfx {
    // Not read at run time.
    bool hide = false;
    platform::engine::Ref<platform::engine::AnimationClip> animationClip;
    // Filled with the clip's own name in memory when empty (the player does it once).
    std::string clipName;
    bool repeatPlay = false;
    int32_t animationPriority = 0;
    bool enableAlpha = false;
    platform::engine::AnimationCurve alphaCure;
    bool rimEnable = false;
    int32_t rimPriority = 0;
    platform::engine::Color rimColor = platform::engine::Color::Clear();
    platform::engine::AnimationCurve rimIntensityCure;
    platform::engine::AnimationCurve rimPowerCure;
    platform::engine::AnimationCurve rimAreaCure;
    bool enableOutLine = false;
    platform::engine::Color outLineColor = platform::engine::Color::Clear();
    platform::engine::AnimationCurve outLineWidth;
    bool enableScale = false;
    platform::engine::AnimationCurve scaleCure;
    bool enableMaskTexture = false;
    platform::engine::Ref<platform::engine::Texture2D> maskTexture;
    platform::engine::AnimationCurve maskCure;
};

// A camera tag: a clip played on the main camera's animation.
struct SfxCameraShark : BaseSfx {
    platform::engine::Ref<platform::engine::AnimationClip> animationClip;
};

// A sound tag: one clip, or one of several chosen at each bind.
struct SfxSound : BaseSfx {
    platform::engine::Ref<platform::engine::AudioClip> audioClip;
    float volume = 1.0f;
    bool loop = false;
    std::vector<platform::engine::Ref<platform::engine::AudioClip>> randomClips;
    // Authoring only.
    int32_t debugRandomIndex = 0;
};

// A line tag: a template stretched from a socket of the owner to a socket of the target.
struct SfxLineTag : BaseSfx {
    std::string locator = "none";
    platform::engine::Ref<platform::engine::Template> prefab;
    std::string targetLocator = "none";
};

// An effect description: the timed tags of one effect, shared by every effect of its asset key.
// It is a typed asset (".sfx.json"); the templates, clips, textures, audio clips and the death
// description it names load with it, and one that resolves to nothing reads null. Its name is
// its address, which is the key a death effect is created by.
class SfxParticle final : public platform::engine::Object {
public:
    static constexpr const char* kSuffix = ".sfx.json";
    static constexpr const char* kFormat = "sfx/1";

    SfxParticle() = default;

    // The members whose texts are addresses, anywhere in the document.
    static const std::vector<std::string>& AssetMembers();
    // The whole document; null with the context's error (file, JSON path, what was expected).
    static std::unique_ptr<SfxParticle> Read(const platform::engine::Json& doc,
                                             platform::engine::ReadContext& ctx);

    // Authoring only: kept as read, never used at run time.
    bool autoCalLifeTime = false;
    std::string previewName = "np_shizi";
    std::string previewAniName = "at01";
    int32_t moveSpeed = 0;

    float lifeTime = 0.0f;
    float speed = 1.0f;
    platform::engine::Ref<SfxParticle> deathSfx;
    std::vector<SfxPrefab> sfxPrefab;
    std::vector<SfxOwner> sfxOwner;
    std::vector<SfxCameraShark> sfxShark;
    std::vector<SfxSound> sfxSound;
    std::vector<SfxLineTag> sfxLines;
};

}  // namespace game
