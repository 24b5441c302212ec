/*
 * Runs an effect from creation to its return for reuse. Create takes it from its key's pool and
 * LoadPrefab gets its description through ELoader; the tags are then built and LoadEndStep starts
 * the clock. LateUpdate advances the tags until the life time is over, and OnDispose asks them how
 * long their ending takes. After that wait _OnDispose gives the effect back. Description and tags
 * stay on a pooled effect until Destroy, so reuse can skip the load.
 */
#include "framework/ESfx.h"

#include <algorithm>
#include <utility>

#include "framework/CameraTag.h"
#include "framework/CasterTag.h"
#include "framework/ECharacter.h"
#include "framework/EHelper.h"
#include "framework/ELoader.h"
#include "framework/LineTag.h"
#include "framework/PrefabTag.h"
#include "framework/SoundTag.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

namespace game {

using platform::engine::EngineLog;
using platform::engine::Node;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Time;

PoolUtil<ESfx> ESfx::sfxPool{500};

// A missing effect is drawn from sfxPool and stamped with its key, which later serves both to load
// the description and to find the way back to this pool. An effect the pool gives up is destroyed
// with its node.
UnityObjectPool<ESfx>& ESfx::_maps() {
    static UnityObjectPool<ESfx> pool(
        [](const std::string& key) {
            Ref<ESfx> effect = sfxPool.GetPool();
            if (ESfx* made = effect.Get()) {
                made->url = key;
            }
            return effect;
        },
        [](const std::string&, const Ref<ESfx>& effect) {
            if (ESfx* given = effect.Get()) {
                Object::DestroyImmediate(Ref<Node>(given->GetNode()));
            }
        },
        kMaxIdlePerKey);
    return pool;
}

// Null for an empty url or when the pool gives nothing. The load-end callback does not run inside
// this call, even when the description is already there: it waits for LateUpdate.
Ref<ESfx> ESfx::Create(const std::string& url, const Ref<ECharacter>& owner,
                       Callback onLoadEndCallBack, Callback onDisposeCallBack) {
    if (url.empty()) {
        return {};
    }
    Ref<ESfx> effect = _maps().Get(url);
    ESfx* sfx = effect.Get();
    if (sfx == nullptr) {
        return {};
    }
    sfx->SetEnabled(true);
    sfx->Init();
    sfx->checkLifeTag = false;
    if (owner) {
        sfx->_owner = owner;
    }
    if (onDisposeCallBack) {
        sfx->disposeEvent.push_back(std::move(onDisposeCallBack));
    }
    sfx->LoadPrefab(std::move(onLoadEndCallBack));
    return effect;
}

void ESfx::Recover(ESfx* effect) {
    if (effect != nullptr && !effect->url.empty()) {
        _maps().Release(effect->url, Ref<ESfx>(effect));
    }
}

void ESfx::DestoryAll() {
    _maps().DestoryAll();
    sfxPool.UnInit();
}

void ESfx::AutoClear(int32_t frameCount, const std::vector<std::string>& keep) {
    _maps().AutoClear(keep, frameCount);
}

ECharacter* ESfx::Owner() const {
    return _owner.Get();
}

// sfxCount goes up here and comes down in _OnDispose. waitCreateTime holds the frame number while
// loading and its negative afterwards: 120 set here becomes -120 in LoadEndStep.
void ESfx::LoadPrefab(Callback onLoadEndCallBack) {
    ++sfxCount;
    _onDisposed = false;
    waitCreateTime = static_cast<int32_t>(Time::GetFrameCount());
    _loadEndCallBack = std::move(onLoadEndCallBack);
    if (sfxOrigin) {
        LoadEndStep();
        return;
    }
    // The load may finish after the effect is destroyed, so the callback checks a reference
    // instead of using this directly.
    Ref<ESfx> self(this);
    ELoader::LoadPrefabAsync<SfxParticle>(url, [self](const Ref<SfxParticle>& description) {
        if (ESfx* effect = self.Get()) {
            effect->OnDescriptionLoaded(description);
        }
    });
}

void ESfx::OnDescriptionLoaded(const Ref<SfxParticle>& description) {
    // A use that was recycled while it loaded, or a second load of a use that has ended
    // loading, must not end loading again: negating the marker twice would leave the effect
    // loading for good. The description is still kept for the next use.
    bool forThisUse = waitCreateTime > 0 && !_onDisposed;
    // After a failure the marker stays positive, so LateUpdate keeps returning early and the
    // load-end callback does not run.
    if (!description) {
        EngineLog::Instance().Write(EngineLog::Severity::Error, url + kLoadFailedSuffix);
        if (forThisUse) {
            sfxOrigin = {};
        }
        return;
    }
    if (!forThisUse && sfxOrigin) {
        return;
    }
    sfxOrigin = description;
    maxLifeTime = description->lifeTime;
    if (!HideAllSfx) {
        InitTag(description);
    }
    if (forThisUse) {
        LoadEndStep();
    }
}

// Existing tags are reused, so a second call adds nothing. The order built here is also the order
// of Init, Update, Death and Dispose.
void ESfx::InitTag(const Ref<SfxParticle>& description) {
    SfxParticle* origin = description.Get();
    if (origin == nullptr || !_logicTag.empty()) {
        return;
    }
    for (SfxPrefab& record : origin->sfxPrefab) {
        _logicTag.push_back(std::make_unique<PrefabTag>(TagRecord(description, &record)));
    }
    for (SfxOwner& record : origin->sfxOwner) {
        if (record.clipName.empty() && record.animationClip) {
            // Written into the shared description, so its other users see the name too.
            record.clipName = record.animationClip->GetName();
        }
        _logicTag.push_back(std::make_unique<CasterTag>(TagRecord(description, &record)));
    }
    for (SfxCameraShark& record : origin->sfxShark) {
        _logicTag.push_back(std::make_unique<CameraTag>(TagRecord(description, &record)));
    }
    for (SfxSound& record : origin->sfxSound) {
        _logicTag.push_back(std::make_unique<SoundTag>(TagRecord(description, &record)));
    }
    for (SfxLineTag& record : origin->sfxLines) {
        _logicTag.push_back(std::make_unique<LineTag>(TagRecord(description, &record)));
    }
}

void ESfx::LoadEndStep() {
    for (const auto& tag : _logicTag) {
        tag->Init(*this);
    }
    _EnableUpdate = true;
    updatedTime = 0.0f;
    waitCreateTime = -waitCreateTime;
}

void ESfx::LateUpdate() {
    if (_loadEndCallBack && waitCreateTime < 0) {
        // Moved out and cleared first, so the callback may end the effect or start it again with a
        // new callback. The return then avoids touching an effect that may be gone.
        Callback callback = std::move(_loadEndCallBack);
        _loadEndCallBack = nullptr;
        callback();
        return;
    }
    if (waitCreateTime > 0) {
        return;
    }
    // The steps below may end the effect, and a full key pool then destroys it.
    Ref<ESfx> self(this);
    EDisplay::LateUpdate();
    if (!self) {
        return;
    }
    // The wait set by OnDispose runs at play speed alone. With deathTime 0.5 and steps of 0.2 the
    // sums are 0.2, 0.4 and 0.6, so the third frame finishes the effect.
    if (deathTime > 0.0f) {
        durationDeathTime += Time::GetDeltaTime() * PlaySpeed();
        if (durationDeathTime > deathTime) {
            deathTime = 0.0f;
            durationDeathTime = 0.0f;
            _OnDispose();
            return;
        }
    }
    if (!_EnableUpdate) {
        return;
    }
    float speed = PlaySpeed();
    if (const SfxParticle* origin = sfxOrigin.Get()) {
        speed *= origin->speed;
    }
    if (const ECharacter* owner = Owner()) {
        speed *= owner->EffectSpeed();
    }
    // Speeds multiply: play 1, description 2 and owner 0.5 give 1, so a step of 0.02 adds 0.02.
    // Time also runs under HideAllSfx, so hidden effects still expire; a maxLifeTime of 0 sets no
    // limit.
    updatedTime += speed * Time::GetSmoothDeltaTime();
    if (!HideAllSfx) {
        for (std::size_t i = 0; i < _logicTag.size(); ++i) {
            _logicTag[i]->Update(updatedTime);
        }
    }
    if (maxLifeTime != 0.0f && updatedTime >= maxLifeTime) {
        _EnableUpdate = false;
        OnDispose();
    }
}

void ESfx::OnDispose() {
    _EnableUpdate = false;
    checkLifeTag = false;
    isDisposed = true;
    Ref<ESfx> self(this);
    EDisplay::OnDispose();
    if (!self) {
        return;
    }
    const SfxParticle* origin = sfxOrigin.Get();
    if (origin != nullptr && origin->deathSfx) {
        Ref<ESfx> death = Create(origin->deathSfx->GetName(), {});
        if (ESfx* deathEffect = death.Get()) {
            EHelper::Clone(deathEffect->GetNode(), GetNode());
            deathEffect->LockDirection = true;
            deathEffect->CheckLifeTag(true);
        }
    }
    // The slowest tag decides: answers of 0.2 and 0.5 keep the effect for 0.5. If none needs time,
    // it finishes inside this call and may be destroyed on return.
    float longest = 0.0f;
    for (const auto& tag : _logicTag) {
        float time = tag->Death();
        if (time > longest) {
            longest = time;
        }
    }
    if (longest == 0.0f) {
        _OnDispose();
        return;
    }
    deathTime = longest;
    durationDeathTime = 0.0f;
}

void ESfx::_OnDispose() {
    if (_onDisposed) {
        return;
    }
    // Set before the owner is told, so a nested or repeated call cannot lower sfxCount or recover
    // the effect twice.
    _onDisposed = true;
    if (ECharacter* owner = Owner()) {
        owner->OnSfxDispose(url);
    }
    --sfxCount;
    Node* node = GetNode();
    if (node == nullptr || !node->IsAlive()) {
        return;
    }
    for (const auto& tag : _logicTag) {
        tag->Dispose();
    }
    SetEnabled(false);
    EHelper::Reset(node);
    // A full key pool destroys the effect on the way back.
    Ref<ESfx> self(this);
    Recover(this);
    if (ESfx* kept = self.Get()) {
        kept->target = {};
        kept->_owner = {};
    }
}

void ESfx::OnOwnerDestory() {
    if (ECharacter* owner = Owner()) {
        Ref<ESfx> self(this);
        // The hook is recognised by its stored type: wrapped in a lambda, target would return null
        // and the hook would stay in the owner's list.
        std::erase_if(owner->disposeEvent, [&self](const Callback& callback) {
            const auto* hook = callback.target<OwnerDestoryHook>();
            return hook != nullptr && hook->sfx == self;
        });
    }
    OnDispose();
}

void ESfx::OwnerDestoryHook::operator()() const {
    if (ESfx* effect = sfx.Get()) {
        effect->OnOwnerDestory();
    }
}

void ESfx::Destroy() {
    SetEnabled(false);
    sfxOrigin = {};
    Node* node = GetNode();
    if (node == nullptr || !node->IsAlive()) {
        return;
    }
    std::vector<std::unique_ptr<ITag>> tags = std::move(_logicTag);
    _logicTag.clear();
    for (const auto& tag : tags) {
        tag->Destory();
    }
    _EnableUpdate = false;
    // Gives back a table reference taken through LoadPrefab; with sfxOrigin cleared, the next use
    // asks ELoader again.
    ELoader::UnLoadAsset(url);
}

void ESfx::OnAnimationChange(const std::string& value) {
    EDisplay::OnAnimationChange(value);
    EngineLog::Instance().Write(EngineLog::Severity::Warning, kAnimationChangeWarning);
}

}  // namespace game
