/*
 * Turns one JSON document into an effect description with five lists of timed tags. Read checks
 * the format, takes the top-level members and calls ReadTags once per list, which reads each
 * record's shared head and then the members of its own kind. Errors are recorded in the context
 * that passes through all the calls, not in return values, and the closing member check decides
 * whether a description comes out at all.
 */
#include "framework/SfxDescription.h"

#include <string>
#include <utility>

namespace game {

namespace {

using platform::engine::AnimationClip;
using platform::engine::AnimationCurve;
using platform::engine::AudioClip;
using platform::engine::Json;
using platform::engine::ReadContext;
using platform::engine::Template;
using platform::engine::Texture2D;

void ReadHead(const Json& json, BaseSfx& tag, ReadContext& ctx) {
    ctx.Read(json, "debug", tag.debug);
    ctx.Read(json, "bindTime", tag.bindTime);
    ctx.Read(json, "lifeTime", tag.lifeTime);
}

void ReadTag(const Json& json, SfxPrefab& tag, ReadContext& ctx) {
    ctx.Read(json, "locator", tag.locator);
    ctx.ReadAsset<Template>(json, "prefab", tag.prefab);
    ctx.Read(json, "useSfxPosition", tag.useSfxPosition);
    ctx.Read(json, "useSfxRotation", tag.useSfxRotation);
    ctx.Read(json, "useSfxScale", tag.useSfxScale);
    ctx.Read(json, "noRotation", tag.noRotation);
    ctx.Read(json, "noScale", tag.noScale);
    ctx.Read(json, "randomAnimation", tag.randomAnimation);
    ctx.ReadAssets<AnimationClip>(json, "randomClipList", tag.randomClipList);
    ctx.ReadAsset<AnimationClip>(json, "deathClip", tag.deathClip);
    ctx.Read(json, "deleteNow", tag.deleteNow);
}

// The quoted names are the document format, including spellings such as "alphaCure". Renaming a
// field must leave its text alone, or existing documents no longer match.
void ReadTag(const Json& json, SfxOwner& tag, ReadContext& ctx) {
    ctx.Read(json, "hide", tag.hide);
    ctx.ReadAsset<AnimationClip>(json, "animationClip", tag.animationClip);
    ctx.Read(json, "clipName", tag.clipName);
    ctx.Read(json, "repeatPlay", tag.repeatPlay);
    ctx.Read(json, "animationPriority", tag.animationPriority);
    ctx.Read(json, "enableAlpha", tag.enableAlpha);
    AnimationCurve::Read(json, "alphaCure", tag.alphaCure, ctx);
    ctx.Read(json, "rimEnable", tag.rimEnable);
    ctx.Read(json, "rimPriority", tag.rimPriority);
    ctx.Read(json, "rimColor", tag.rimColor);
    AnimationCurve::Read(json, "rimIntensityCure", tag.rimIntensityCure, ctx);
    AnimationCurve::Read(json, "rimPowerCure", tag.rimPowerCure, ctx);
    AnimationCurve::Read(json, "rimAreaCure", tag.rimAreaCure, ctx);
    ctx.Read(json, "enableOutLine", tag.enableOutLine);
    ctx.Read(json, "outLineColor", tag.outLineColor);
    AnimationCurve::Read(json, "outLineWidth", tag.outLineWidth, ctx);
    ctx.Read(json, "enableScale", tag.enableScale);
    AnimationCurve::Read(json, "scaleCure", tag.scaleCure, ctx);
    ctx.Read(json, "enableMaskTexture", tag.enableMaskTexture);
    ctx.ReadAsset<Texture2D>(json, "maskTexture", tag.maskTexture);
    AnimationCurve::Read(json, "maskCure", tag.maskCure, ctx);
}

void ReadTag(const Json& json, SfxCameraShark& tag, ReadContext& ctx) {
    ctx.ReadAsset<AnimationClip>(json, "animationClip", tag.animationClip);
}

void ReadTag(const Json& json, SfxSound& tag, ReadContext& ctx) {
    ctx.ReadAsset<AudioClip>(json, "audioClip", tag.audioClip);
    ctx.Read(json, "volume", tag.volume);
    ctx.Read(json, "loop", tag.loop);
    ctx.ReadAssets<AudioClip>(json, "randomClips", tag.randomClips);
    ctx.Read(json, "debugRandomIndex", tag.debugRandomIndex);
}

void ReadTag(const Json& json, SfxLineTag& tag, ReadContext& ctx) {
    ctx.Read(json, "locator", tag.locator);
    ctx.ReadAsset<Template>(json, "prefab", tag.prefab);
    ctx.Read(json, "targetLocator", tag.targetLocator);
}

// A list of tag records; each record takes only its own kind's members.
template <class T>
void ReadTags(const Json& doc, const char* member, std::vector<T>& tags, ReadContext& ctx) {
    const Json* list = ctx.Take(doc, member);
    // Without a list the tags stay as they were, which is empty for a new description.
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        ctx.Fail(doc, member, "expected a list of tag records");
        return;
    }
    tags.clear();
    tags.reserve(list->size());
    // Stops at the first record that raises an error, so the records after it are not read.
    for (std::size_t i = 0; i < list->size() && ctx.Ok(); ++i) {
        const Json& item = (*list)[i];
        if (!item.is_object()) {
            // The index serves as the member name, so a bad third record is reported under "2".
            ctx.Fail(*list, std::to_string(i), "expected a tag record object");
            return;
        }
        T tag;
        ReadHead(item, tag, ctx);
        // The record type picks the overload. An overload for a new kind has to stand above this
        // template, because lookup from here does not find one declared later in the unnamed
        // namespace.
        ReadTag(item, tag, ctx);
        // A record that fails the check is not added to the list.
        if (ctx.CheckMembers(item)) {
            tags.push_back(std::move(tag));
        }
    }
}

}  // namespace

// One name can serve several kinds: "prefab" covers object and line tags, "animationClip" caster
// and camera tags. The list matches the members read with ReadAsset and ReadAssets, so a new asset
// member has to be added here as well. It is built on the first call and lives on, which makes
// returning a reference valid.
const std::vector<std::string>& SfxParticle::AssetMembers() {
    static const std::vector<std::string> kMembers = {
        "prefab",    "deathSfx",    "animationClip", "randomClipList",
        "deathClip", "maskTexture", "audioClip",     "randomClips"};
    return kMembers;
}

std::unique_ptr<SfxParticle> SfxParticle::Read(const Json& doc, ReadContext& ctx) {
    // Checked first, so nothing is taken from a document of another format.
    if (!ctx.CheckFormat(doc, kFormat)) {
        return nullptr;
    }
    auto sfx = std::make_unique<SfxParticle>();
    ctx.Read(doc, "autoCalLifeTime", sfx->autoCalLifeTime);
    ctx.Read(doc, "previewName", sfx->previewName);
    ctx.Read(doc, "previewAniName", sfx->previewAniName);
    ctx.Read(doc, "moveSpeed", sfx->moveSpeed);
    ctx.Read(doc, "lifeTime", sfx->lifeTime);
    ctx.Read(doc, "speed", sfx->speed);
    // The death effect is a description of the same type, so it can name a death effect of its
    // own.
    ctx.ReadAsset<SfxParticle>(doc, "deathSfx", sfx->deathSfx);
    ReadTags(doc, "sfxPrefab", sfx->sfxPrefab, ctx);
    ReadTags(doc, "sfxOwner", sfx->sfxOwner, ctx);
    ReadTags(doc, "sfxShark", sfx->sfxShark, ctx);
    ReadTags(doc, "sfxSound", sfx->sfxSound, ctx);
    ReadTags(doc, "sfxLines", sfx->sfxLines, ctx);
    // Comes last, after every member above has been asked for. On failure the partly filled
    // description is freed by its unique_ptr, and the caller gets null instead of half an effect.
    if (!ctx.CheckMembers(doc)) {
        return nullptr;
    }
    return sfx;
}

}  // namespace game
