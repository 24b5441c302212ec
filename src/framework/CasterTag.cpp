/*
 * Drives the look of the character that owns the effect for as long as the tag lasts. OnBind
 * numbers the tag, starts the clip, claims the rim light and notes the scale; OnUpdate samples the
 * record's curves into the locator; OnDispose writes neutral values back. Effect and owner are
 * looked up anew in each of these steps, and a missing one ends the step early. Tags compete for
 * the rim light through the rimPriority kept on the locator.
 */
#include "framework/CasterTag.h"

#include "framework/ECharacter.h"
#include "framework/ELocator.h"
#include "framework/ESfx.h"
#include "platform/engine/Node.h"

namespace game {

using platform::engine::Vec3;

ELocator* CasterTag::OwnerLocator() const {
    const ESfx* effect = Effect();
    const ECharacter* owner = effect != nullptr ? effect->Owner() : nullptr;
    return owner != nullptr ? owner->Locator().Get() : nullptr;
}

void CasterTag::OnBind() {
    // Taken before the early exits, so a tag without an owner still uses up a number.
    _sfxId = _classID;
    ++_classID;
    const SfxOwner* record = _casterTag.Get();
    const ESfx* effect = Effect();
    ECharacter* owner = effect != nullptr ? effect->Owner() : nullptr;
    if (record == nullptr || owner == nullptr) {
        return;
    }
    if (record->animationClip) {
        owner->PlayNodeAnimation(record->animationClip, record->clipName, record->animationPriority,
                                 record->repeatPlay, _sfxId);
    }
    ELocator* locator = owner->Locator().Get();
    if (record->enableMaskTexture && record->maskTexture && locator != nullptr) {
        locator->MaskTexture(record->maskTexture);
    }
    EnableRimPriority = false;
    if (record->rimEnable) {
        // An equal priority takes the light over and only a lower one is refused: against a held
        // 5, 5 passes and 4 does not.
        if (locator == nullptr || record->rimPriority < locator->rimPriority) {
            return;
        }
        locator->rimPriority = record->rimPriority;
        EnableRimPriority = true;
    }
    _lastScale = locator != nullptr ? locator->GetNode()->GetLocalScale().x : 1.0f;
}

void CasterTag::OnUpdate(float t) {
    const SfxOwner* record = _casterTag.Get();
    ELocator* locator = OwnerLocator();
    if (record == nullptr || locator == nullptr) {
        return;
    }
    // Curves run on time since binding, so with bindTime 2 a t of 2.5 samples them at 0.5.
    float u = t - record->bindTime;
    if (record->rimEnable && EnableRimPriority) {
        locator->RimColor(record->rimColor);
        // The names cross here: the intensity curve feeds RimPower and the power curve feeds
        // RimRange.
        locator->RimPower(record->rimIntensityCure.Evaluate(u));
        locator->RimRange(record->rimPowerCure.Evaluate(u));
        locator->RimArea(record->rimAreaCure.Evaluate(u));
    }
    // A curve without keys leaves the locator's value alone even when its switch is on.
    if (record->enableAlpha && record->alphaCure.GetKeyCount() != 0) {
        locator->Alpha(record->alphaCure.Evaluate(u));
    }
    if (record->enableOutLine && record->outLineWidth.GetKeyCount() != 0) {
        locator->OutLineColor(record->outLineColor);
        locator->OutLineWidth(record->outLineWidth.Evaluate(u));
    }
    if (record->enableScale && record->scaleCure.GetKeyCount() != 0) {
        float s = record->scaleCure.Evaluate(u);
        locator->GetNode()->SetLocalScale(Vec3{s, s, s});
    }
    if (record->enableMaskTexture && record->maskTexture) {
        locator->MaskPower(record->maskCure.Evaluate(u));
    }
    locator->ModifyParam(record->enableAlpha, record->enableOutLine, record->rimEnable,
                         record->enableMaskTexture);
}

void CasterTag::OnDispose() {
    const SfxOwner* record = _casterTag.Get();
    const ESfx* effect = Effect();
    ECharacter* owner = effect != nullptr ? effect->Owner() : nullptr;
    if (record == nullptr || owner == nullptr) {
        return;
    }
    owner->Active(true);
    owner->AniPriority = 0;
    ELocator* locator = owner->Locator().Get();
    if (locator == nullptr) {
        return;
    }
    if (record->enableScale) {
        // Zero is the field's starting value, still there if binding returned before reading the
        // scale. Restoring it would shrink the model to nothing.
        if (_lastScale == 0.0f) {
            _lastScale = 1.0f;
        }
        locator->GetNode()->SetLocalScale(Vec3{_lastScale, _lastScale, _lastScale});
    }
    if (record->enableMaskTexture && record->maskTexture) {
        locator->MaskPower(0.0f);
    }
    // A tag refused at binding skips this and so leaves the holder's claim alone. The -1 lets a
    // later tag of priority 0 or more claim the light.
    if (EnableRimPriority) {
        locator->rimPriority = -1;
        EnableRimPriority = false;
    }
    locator->Alpha(1.0f);
    locator->RimPower(0.0f);
    locator->EnableOutLine(false);
    locator->Show(true, true);
    locator->ModifyParam(record->enableAlpha, record->enableOutLine, record->rimEnable,
                         record->enableMaskTexture);
}

void CasterTag::OnDestroy() {
    // Must run before the record is dropped, since OnDispose returns at once without one.
    OnDispose();
    _casterTag.Reset();
}

}  // namespace game
