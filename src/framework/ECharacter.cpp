/*
 * Takes a model display from creation to reuse. Create draws a component from the pool of its url,
 * which falls back on the shared actorPool, and starts the load. OnLoadEnd finds the driver,
 * locator and UI part on the instance, starts the first animation and the birth effect, and turns
 * waitCreateTime negative. That sign lets LateUpdate run the load-end callback and, later, reveal
 * the renderers. OnDispose hands a pooled model back with its hidden instance, so the next Create
 * of that url can skip loading, while Destroy strips the instance and leaves a component fit for
 * another url.
 */
#include "framework/ECharacter.h"

#include <algorithm>
#include <utility>

#include "framework/EAnimation.h"
#include "framework/EHelper.h"
#include "framework/ELoader.h"
#include "framework/ELocator.h"
#include "framework/ESfx.h"
#include "framework/UIShow.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Time.h"

namespace game {

using platform::engine::Layers;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Template;

namespace {

// How long the renderers stay hidden after the birth effect's description has loaded.
constexpr float kBirthRevealSeconds = 0.15f;

int DefaultLayer() {
    return Layers::NameToLayer("Default");
}

}  // namespace

PoolUtil<ECharacter> ECharacter::actorPool{ECharacter::kStockCount};

UnityObjectPool<ECharacter> ECharacter::_charactersMaps(
    [](const std::string& key) {
        Ref<ECharacter> model = actorPool.GetPool();
        if (model) {
            // Recover releases under this url, so it has to stay the key the model was taken with.
            model->url = key;
        }
        return model;
    },
    [](const std::string& /*key*/, const Ref<ECharacter>& model) {
        if (!model) {
            return;
        }
        model->SetEnabled(false);
        actorPool.Release(model);
        // Without its instance and the references into it, the component can load another key's
        // prefab.
        model->Destroy();
    },
    ECharacter::kMaxIdlePerKey);

Ref<ECharacter> ECharacter::Create(const std::string& url, const std::string& startAnimationName,
                                   Callback onLoadEndCallBack, Callback onDisposeCallBack,
                                   const std::string& birthTag) {
    Ref<ECharacter> model = _charactersMaps.Get(url);
    if (!model) {
        return {};
    }
    model->SetEnabled(true);
    model->Init();
    // Set before LoadPrefab, since OnLoadEnd reads it and runs inside that call when the instance
    // is still there.
    model->birthTag = birthTag;
    if (onDisposeCallBack) {
        model->disposeEvent.push_back(std::move(onDisposeCallBack));
    }
    model->LoadPrefab(std::move(onLoadEndCallBack));
    if (model && !startAnimationName.empty()) {
        model->AnimationName(startAnimationName);
    }
    return model;
}

void ECharacter::Recover(const Ref<ECharacter>& model) {
    if (ECharacter* character = model.Get()) {
        _charactersMaps.Release(character->url, model);
    }
}

void ECharacter::DestoryAll() {
    // The keyed pools go first because their release step hands components back to actorPool.
    _charactersMaps.DestoryAll();
    actorPool.UnInit();
}

void ECharacter::AutoClear(int32_t frameCount, const std::vector<std::string>& ignore) {
    _charactersMaps.AutoClear(ignore, frameCount);
}

void ECharacter::LoadPrefab(Callback onLoadEndCallBack) {
    ownSfxList.clear();
    ++roleCount;
    canUpdate = false;
    // Positive while loading: a load begun on frame 120 holds 120, and OnLoadEnd makes it -120,
    // which opens LateUpdate.
    waitCreateTime = static_cast<int32_t>(platform::engine::Time::GetFrameCount());
    // Kept for LateUpdate, so even an instant load reports after Create has returned its
    // reference.
    _loadEndCallBack = std::move(onLoadEndCallBack);
    // A reveal still pending belongs to the previous use.
    m_BirthRevealWait = -1.0f;
    if (_represent || HideAllCharacter) {
        OnLoadEnd();
        return;
    }
    Ref<ECharacter> self(this);
    ELoader::LoadPrefabAsync<Template>(url, [self](const Ref<Template>& prefab) {
        // A display that died with its scene has nothing left to finish.
        if (ECharacter* model = self.Get()) {
            model->OnTemplateLoaded(prefab);
        }
    });
}

void ECharacter::OnTemplateLoaded(const Ref<Template>& prefab) {
    if (isDisposed) {
        return;
    }
    // A failed load stops before OnLoadEnd: waitCreateTime stays positive, and the load-end
    // callback does not run.
    if (!prefab) {
        platform::engine::EngineLog::Instance().Write(platform::engine::EngineLog::Severity::Error,
                                                      url + kLoadFailedText);
        return;
    }
    // Tested again because either may have changed while the template was loading.
    if (!_represent && !HideAllCharacter) {
        _represent = Object::Instantiate(prefab.Get(), GetNode(), false);
    }
    OnLoadEnd();
}

void ECharacter::OnLoadEnd() {
    if (_represent) {
        _represent->SetActive(true);
    }
    // A reused instance still has its locator, driver and UI part; the searches here are for a new
    // one.
    if (!_locator) {
        _locator = Ref<ELocator>(GetNode()->GetComponentInChildren<ELocator>(false));
    }
    if (ELocator* locator = _locator.Get()) {
        locator->GetNode()->SetActive(true);
        locator->Layer(DefaultLayer());
        locator->Init();
    }
    AniPriority = 0;
    if (!_eAnimation) {
        _eAnimation = Ref<EAnimation>(GetNode()->GetComponentInChildren<EAnimation>(true));
    }
    if (EAnimation* animation = _eAnimation.Get()) {
        // Set before PlayAnimation, which looks at the owner's oncePlayEnd to arm the end
        // callback.
        animation->owner = Ref<EDisplay>(this);
        animation->Init();
        // The load-start frame number, not seconds: a fresh model's first animation starts at
        // that frame over the clip's length.
        animation->PlayAnimation(_animationName, static_cast<float>(waitCreateTime));
    }
    if (!_uishow) {
        _uishow = Ref<UIShow>(GetNode()->GetComponentInChildren<UIShow>(true));
    }
    if (!birthTag.empty()) {
        ELocator* locator = _locator.Get();
        // With a birth effect to wait for, the renderers hide until OnFirstEffectLoadEnd starts
        // the reveal; with effects off they are not hidden here.
        if (locator != nullptr && !ESfx::HideAllSfx) {
            locator->Show(false, true);
        }
        Ref<ECharacter> self(this);
        firstSfx = ESfx::Create(birthTag, self, [self] {
            if (ECharacter* model = self.Get()) {
                model->OnFirstEffectLoadEnd();
            }
        });
        if (ESfx* birth = firstSfx.Get()) {
            if (birth->maxLifeTime == 0.0f) {
                birth->maxLifeTime = 1.0f;
            }
        } else if (locator != nullptr) {
            // No effect means no load callback to start the reveal, so the renderers come back at
            // once.
            locator->Show(true, true);
        }
    }
    GetNode()->SetActive(true);
    waitCreateTime = -waitCreateTime;
}

void ECharacter::LateUpdate() {
    EDisplay::LateUpdate();
    // A dispose delay that ran out just now has given the model back to its pool.
    if (!IsEnabled() || waitCreateTime >= 0) {
        return;
    }
    if (_loadEndCallBack) {
        Ref<ECharacter> self(this);
        // Moved out first, so it runs once and a load started inside it can store its own
        // callback.
        Callback callback = std::move(_loadEndCallBack);
        _loadEndCallBack = nullptr;
        callback();
        if (!self) {
            return;
        }
    }
    canUpdate = true;
    // Tells a locator once, so a canUpdate switched off later is not forced on again the next
    // frame.
    if (!(_locator == m_ToldLocator)) {
        if (ELocator* locator = _locator.Get()) {
            locator->canUpdate = true;
        }
        m_ToldLocator = _locator;
    }
    RevealAfterBirth();
}

void ECharacter::OnFirstEffectLoadEnd() {
    if (GetNode()->IsActiveInHierarchy()) {
        m_BirthRevealWait = kBirthRevealSeconds;
        m_BirthRevealFrame = platform::engine::Time::GetFrameCount();
    }
}

void ECharacter::RevealAfterBirth() {
    // The frame that armed the wait is skipped, so its delta time does not count. With frames of
    // 0.06 the 0.15 falls to 0.09, 0.03 and -0.03, and the third one reveals.
    if (m_BirthRevealWait < 0.0f || platform::engine::Time::GetFrameCount() == m_BirthRevealFrame) {
        return;
    }
    m_BirthRevealWait -= platform::engine::Time::GetDeltaTime();
    if (m_BirthRevealWait > 0.0f) {
        return;
    }
    m_BirthRevealWait = -1.0f;
    if (ELocator* locator = _locator.Get()) {
        locator->Show(true, false);
    }
}

void ECharacter::PlayUIShow() {
    if (UIShow* show = _uishow.Get()) {
        show->Play();
    }
}

void ECharacter::Layer(int32_t layer) {
    if (ELocator* locator = _locator.Get()) {
        locator->Layer(layer);
    }
}

bool ECharacter::PlayNodeAnimation(const Ref<platform::engine::AnimationClip>& clip,
                                   const std::string& clipName, int32_t priority, bool repeatPlay,
                                   int32_t classID) {
    EAnimation* animation = _eAnimation.Get();
    if (animation == nullptr || clipName.empty()) {
        return false;
    }
    // While priority 5 plays, 3 is refused, 5 needs repeatPlay, and 6 goes through. The priority
    // outlasts its animation; OnLoadEnd or an empty animation name puts it back to 0.
    if (priority < AniPriority) {
        return false;
    }
    if (priority == AniPriority && !repeatPlay && animation->NodeAnimationIsPlaying()) {
        return false;
    }
    AniPriority = priority;
    ClassID = classID;
    // Added before the name is set, so the clip list already knows it when the request arrives.
    animation->AddClip(clip, clipName);
    AnimationName(clipName);
    return true;
}

void ECharacter::StopNodeAnimation(int32_t classID) {
    // ClassID marks the latest accepted request, so an earlier requester with another ID cannot
    // stop a newer animation.
    if (classID != ClassID) {
        return;
    }
    if (EAnimation* animation = _eAnimation.Get()) {
        animation->Stop();
    }
}

EDisplay::Node* ECharacter::GetLocator(const std::string& name) {
    if (ELocator* locator = _locator.Get()) {
        auto found = locator->locatorMap.find(name);
        if (found != locator->locatorMap.end() && found->second) {
            return found->second.Get();
        }
    }
    // Stands in for a missing locator, an unknown name or a lost node.
    return GetNode();
}

// Test and claim in one: the first call for a key records it and returns false, later ones return
// true until OnSfxDispose or a new load removes it.
bool ECharacter::hasSfx(const std::string& key) {
    if (std::find(ownSfxList.begin(), ownSfxList.end(), key) != ownSfxList.end()) {
        return true;
    }
    ownSfxList.push_back(key);
    return false;
}

void ECharacter::OnSfxDispose(const std::string& key) {
    auto found = std::find(ownSfxList.begin(), ownSfxList.end(), key);
    if (found != ownSfxList.end()) {
        ownSfxList.erase(found);
    }
}

void ECharacter::Destroy() {
    SetEnabled(false);
    if (platform::engine::Node* instance = _represent.Get()) {
        // Out of the display's hierarchy at once, so that the component, handed out again
        // before the frame ends, finds no driver or locator of the old instance.
        instance->SetParent(nullptr, false);
        Object::Destroy(instance);
    }
    // An empty _represent makes LoadPrefab load again, and the empty parts make OnLoadEnd search
    // the new instance.
    _represent = {};
    _eAnimation = {};
    _locator = {};
    _uishow = {};
}

void ECharacter::OnChangeColor(bool value) {
    EDisplay::OnChangeColor(value);
    if (ELocator* locator = _locator.Get()) {
        locator->ChangeColor(value);
    }
}

void ECharacter::OnSpeedChange(float value) {
    EDisplay::OnSpeedChange(value);
    if (EAnimation* animation = _eAnimation.Get()) {
        animation->Speed(value);
    }
}

void ECharacter::OnActiveChange(bool value) {
    EDisplay::OnActiveChange(value);
    if (ELocator* locator = _locator.Get()) {
        locator->Show(value, true);
    }
}

void ECharacter::OnAnimationChange(const std::string& value) {
    if (value.empty()) {
        if (EAnimation* animation = _eAnimation.Get()) {
            animation->Stop();
        }
        AniPriority = 0;
        return;
    }
    EDisplay::OnAnimationChange(value);
    if (EAnimation* animation = _eAnimation.Get()) {
        animation->PlayAnimation(value, 0.0f);
    }
}

void ECharacter::OnDispose() {
    SetEnabled(false);
    --roleCount;
    // Cleared so that the next user of the model gets no end callback from this one.
    OnAnimationPlayEnd = nullptr;
    oncePlayEnd = nullptr;
    EHelper::Reset(GetNode());
    if (_represent) {
        // Hidden, not destroyed: for a pooled model LoadPrefab finds it on the next use and ends
        // at once.
        _represent->SetActive(false);
    }
    if (EAnimation* animation = _eAnimation.Get()) {
        animation->Stop();
    }
    if (GetNode()->GetLayer() == Layers::NameToLayer("UI")) {
        // A window's model is not pooled; its key keeps counting it as in use.
        Object::Destroy(GetNode());
        return;
    }
    if (ELocator* locator = _locator.Get()) {
        locator->Layer(DefaultLayer());
    }
    Recover(Ref<ECharacter>(this));
}

void ECharacter::VisitRefs(platform::engine::RefVisitor& visitor) {
    EDisplay::VisitRefs(visitor);
    visitor(_eAnimation);
    visitor(_uishow);
    visitor(_represent);
    visitor(firstSfx);
}

}  // namespace game
