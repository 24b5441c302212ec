/*
 * Wraps one engine display, either a model or an effect, behind a handle that its users can keep
 * while the display comes and goes. Each load or play call first disposes what was shown, then
 * creates the new object and sets its flag. The setters reach the object through Effect() and
 * Model(), so they do nothing for a display that is absent or already destroyed. Callbacks of a
 * show go through WhileShown, and m_ShowSerial is raised whenever a show is given up.
 */
#include "world/EngineObj.h"

#include <cmath>
#include <cstring>

#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "platform/ui/Graph.h"
#include "platform/ui/HolderContent.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<EngineObj>("EngineObj");

// Two not-a-number angles count as the same angle.
bool SameAngle(float a, float b) {
    // A plain comparison is false for two not-a-number values, and SetRotate would then apply the
    // same rotation again on every call.
    return a == b || (std::isnan(a) && std::isnan(b));
}

platform::engine::Vec3 ToEngine(const Vector3& v) {
    return platform::engine::Vec3{v.x, v.y, v.z};
}

// The object a handle holds while its flag says so; one destroyed behind the handle's back
// clears both the flag and the reference.
template <class T>
T* Held(bool& has, platform::engine::Ref<T>& ref) {
    if (!has) {
        return nullptr;
    }
    T* object = ref.Get();
    if (object == nullptr) {
        has = false;
        ref = nullptr;
    }
    return object;
}

}  // namespace

ESfx* EngineObj::Effect() {
    return Held(hasRLEffect, m_RLEffect);
}

ECharacter* EngineObj::Model() {
    return Held(hasRLCharacter, m_RLCharacter);
}

// References are dropped here, not disposed: a handle that still shows something needs UnInit or
// DisposeEngineObj first.
void EngineObj::Init(EngineObj* owner) {
    m_RLEffect = nullptr;
    m_RLCharacter = nullptr;
    hasRLEffect = false;
    hasRLCharacter = false;
    m_GoWrapper.reset();
    m_UIGraph = nullptr;
    m_OwnerObj = owner;
}

void EngineObj::UnInit() {
    // The display goes first, while the wrapper still exists, so its node is taken out of the
    // wrapper before either is destroyed.
    DisposeEngineObj();
    m_OwnerObj = nullptr;
    m_UIGraph = nullptr;
    if (m_GoWrapper) {
        m_GoWrapper->Dispose();
        m_GoWrapper.reset();
    }
}

void EngineObj::DisposeEngineObj() {
    // Raised before anything is disposed, so a load end or end notice of the old show no longer
    // counts as current.
    ++m_ShowSerial;
    if (m_GoWrapper) {
        m_GoWrapper->SetWrapTarget(nullptr, false);
    }
    // The references are read directly instead of through the flags, so an object is disposed
    // whatever its flag says.
    if (ESfx* effect = m_RLEffect.Get()) {
        effect->Dispose();
    }
    m_RLEffect = nullptr;
    if (ECharacter* model = m_RLCharacter.Get()) {
        model->Dispose();
    }
    m_RLCharacter = nullptr;
    _isPlayUIShow = false;
    // These stand for no rotation applied yet. Without the reset, a new model asked for the old
    // model's angles would be skipped by SetRotate and keep its default facing.
    _oldRotateX = -1.0f;
    _oldRotateY = -1.0f;
    hasRLEffect = false;
    hasRLCharacter = false;
    _uiDefaultAni.clear();
}

ECharacter* EngineObj::RLCharacter() {
    return Model();
}

platform::engine::Node* EngineObj::GetLocator(const std::string& name) {
    ECharacter* model = Model();
    return model != nullptr ? model->GetLocator(name) : nullptr;
}

void EngineObj::LoadCharacter(const std::string& url, Callback onLoaded,
                              const std::string& birthAniName, const std::string& birthEffect) {
    // Disposal comes before the url check, so an empty url simply clears the handle.
    DisposeEngineObj();
    if (url.empty()) {
        return;
    }
    // A model let go before it loaded must not call back into its old user.
    Callback loaded = onLoaded ? WhileShown(std::move(onLoaded)) : nullptr;
    m_RLCharacter = ECharacter::Create(url, birthAniName.empty() ? "battle_idle" : birthAniName,
                                       std::move(loaded), nullptr, birthEffect);
    // The flag is set as soon as the object exists, which may be before its loading ends, so
    // position, rotation and the like can be set right after this call.
    hasRLCharacter = static_cast<bool>(m_RLCharacter);
}

void EngineObj::PlayEffect(const std::string& url, EngineObj* target) {
    DisposeEngineObj();
    if (url.empty()) {
        return;
    }
    // The effect is attached to the model of the handle given to Init. Without an owner or a live
    // model it is created with an empty reference.
    ECharacter* ownerModel = m_OwnerObj != nullptr ? m_OwnerObj->Model() : nullptr;
    // An effect that ends by itself empties this handle through OnSfxDisponse, so later setters
    // skip it.
    m_RLEffect = ESfx::Create(url, platform::engine::Ref<ECharacter>(ownerModel), nullptr,
                              WhileShown([this] { OnSfxDisponse(); }));
    ESfx* effect = m_RLEffect.Get();
    if (effect == nullptr) {
        return;
    }
    hasRLEffect = true;
    ECharacter* targetModel = target != nullptr ? target->Model() : nullptr;
    effect->target = platform::engine::Ref<ECharacter>(targetModel);
    effect->CheckLifeTag(false);
}

void EngineObj::OnSfxDisponse() {
    m_RLEffect = nullptr;
    hasRLEffect = false;
}

void EngineObj::StopEffect() {
    if (ESfx* effect = Effect()) {
        // As in DisposeEngineObj, the serial goes up before Dispose; the two fields are cleared
        // here instead of by the end notice.
        ++m_ShowSerial;
        effect->Dispose();
        m_RLEffect = nullptr;
        hasRLEffect = false;
    }
}

void EngineObj::SetPoision(const Vector3& position) {
    if (ESfx* effect = Effect()) {
        effect->SetPosition(position);
    }
    if (ECharacter* model = Model()) {
        // Standing units are placed again every frame where they stand; placing a model again
        // only derives the same local position through its parent's inverse. Asked the same
        // position as last time, a model moved meanwhile, or whose parent moved, no longer
        // stands exactly there and is placed; otherwise it is left alone.
        const bool again = std::memcmp(&position, &_lastModelPoision, sizeof(position)) == 0;
        // Remembered across models. A new model asked for the old position is still placed,
        // because its node's real position is checked below.
        _lastModelPoision = position;
        if (again) {
            const platform::engine::Vec3 at = model->GetNode()->GetPosition();
            const platform::engine::Vec3 wanted = ToEngine(position);
            // The comparison is bit by bit: 0.0 and -0.0 count as different, which costs only one
            // extra placement.
            if (std::memcmp(&at, &wanted, sizeof(at)) == 0) {
                return;
            }
        }
        model->SetPosition(position);
    }
}

void EngineObj::SetLocalPoision(const Vector3& position) {
    if (ESfx* effect = Effect()) {
        effect->SetLocalPosition(position);
    }
    if (ECharacter* model = Model()) {
        model->SetLocalPosition(position);
    }
}

void EngineObj::SetRotate(float x, float y) {
    if (SameAngle(x, _oldRotateX) && SameAngle(y, _oldRotateY)) {
        return;
    }
    // Only y is a logic direction that needs converting; x is passed on as it is.
    const float yaw = ZvMath::DIRECTION_TO_RADIAN(y);
    if (ESfx* effect = Effect()) {
        effect->EulerAngle(platform::engine::Vec3{x, yaw, 0.0f});
    }
    // The angles are remembered only once a model has taken them. A rotation given to an effect
    // alone leaves the remembered pair unchanged.
    if (ECharacter* model = Model()) {
        model->RotateAngle(yaw);
        // A model turns as a whole by the yaw and gets its tilt separately through the center
        // angle, while an effect takes both as one Euler angle.
        model->SetCenterAngle(x, 0.0f, 0.0f);
        _oldRotateX = x;
        _oldRotateY = y;
    }
}

void EngineObj::SetScale(float scale) {
    if (ESfx* effect = Effect()) {
        effect->SetScale(scale, scale, scale);
    }
    if (ECharacter* model = Model()) {
        model->SetScale(scale, scale, scale);
    }
}

void EngineObj::SetPlaySpeed(float speed) {
    if (ESfx* effect = Effect()) {
        effect->PlaySpeed(speed);
    }
    if (ECharacter* model = Model()) {
        model->PlaySpeed(speed);
    }
}

float EngineObj::GetPlaySpeed() {
    // The model's speed wins over the effect's, and 0 means the handle shows nothing.
    if (ECharacter* model = Model()) {
        return model->PlaySpeed();
    }
    if (ESfx* effect = Effect()) {
        return effect->PlaySpeed();
    }
    return 0.0f;
}

void EngineObj::SetEffectSpeed(float speed) {
    if (ESfx* effect = Effect()) {
        effect->EffectSpeed(speed);
    }
    if (ECharacter* model = Model()) {
        model->EffectSpeed(speed);
    }
}

void EngineObj::SetActive(bool active) {
    // The engine is called only when the active state really changes.
    if (ESfx* effect = Effect(); effect != nullptr && effect->Active() != active) {
        effect->Active(active);
    }
    if (ECharacter* model = Model(); model != nullptr && model->Active() != active) {
        model->Active(active);
    }
}

void EngineObj::SetChangeColor(bool show) {
    if (ECharacter* model = Model()) {
        model->ShowChangeColor(show);
    }
}

void EngineObj::PlayAnimation(const std::string& aniName) {
    if (ECharacter* model = Model()) {
        model->AnimationName(aniName);
    }
}

void EngineObj::SetLogicID(uint32_t id) {
    if (ESfx* effect = Effect()) {
        // Ids above 2147483647 become negative here: 3000000000 is stored as -1294967296. Cast
        // back to uint32_t to compare.
        effect->logicID = static_cast<int32_t>(id);
    }
    if (ECharacter* model = Model()) {
        model->logicID = static_cast<int32_t>(id);
    }
}

void EngineObj::LoadUICharacter(const std::string& url, const Vector3& pos, float scale,
                                float rotateY, platform::ui::Graph* uiGraph, bool isPlayUIShow,
                                const std::string& defaultAni) {
    DisposeEngineObj();
    if (url.empty()) {
        return;
    }
    m_RLCharacter = ECharacter::Create(url, "", WhileShown([this] { OnLoadUICharacterEnd(); }));
    ECharacter* model = m_RLCharacter.Get();
    if (model == nullptr) {
        return;
    }
    hasRLCharacter = true;
    model->LocalPosition(ToEngine(pos));
    model->SetScale(scale, scale, scale);
    // rotateY goes in without the direction conversion of SetRotate and is not remembered there.
    model->EulerAngle(platform::engine::Vec3{5.0f, rotateY, 0.0f});
    model->OnAnimationPlayEnd = [this](const std::string& name) { OnUICharacterAniEnd(name); };
    // These fields are what OnLoadUICharacterEnd reads. They have to be set after
    // DisposeEngineObj, which clears the show flag and the default animation.
    m_UIGraph = uiGraph;
    _isPlayUIShow = isPlayUIShow;
    _uiDefaultAni = defaultAni;
}

void EngineObj::OnLoadUICharacterEnd() {
    ECharacter* model = Model();
    // Without a graph the model is neither wrapped nor given a first animation.
    if (m_UIGraph == nullptr || model == nullptr) {
        return;
    }
    SetWrapTarget(model->GetNode(), m_UIGraph);
    if (_isPlayUIShow) {
        model->PlayUIShow();
    } else {
        model->AnimationName(_uiDefaultAni);
    }
}

void EngineObj::OnUICharacterAniEnd(const std::string& /*name*/) {
    // Whichever animation ended, the UI model falls back to its idle, so a show or a single action
    // needs no follow-up from the caller.
    PlayAnimation("battle_idle");
}

void EngineObj::PlayUIEffect(const std::string& url, const Vector3& pos, float scale, float rotateY,
                             platform::ui::Graph* uiGraph) {
    DisposeEngineObj();
    if (url.empty()) {
        return;
    }
    // Two callbacks are passed: the first puts the loaded effect into the UI, the second empties
    // the handle when the effect ends.
    m_RLEffect = ESfx::Create(url, nullptr, WhileShown([this] { OnLoadUIEffectEnd(); }),
                              WhileShown([this] { OnSfxDisponse(); }));
    ESfx* effect = m_RLEffect.Get();
    if (effect == nullptr) {
        return;
    }
    hasRLEffect = true;
    effect->LocalPosition(ToEngine(pos));
    effect->RotateAngle(rotateY);
    effect->SetScale(scale, scale, scale);
    m_UIGraph = uiGraph;
    effect->CheckLifeTag(false);
}

void EngineObj::OnLoadUIEffectEnd() {
    // The effect is fetched again through its flag, since it may be gone by the time loading ends.
    ESfx* effect = Effect();
    if (m_UIGraph == nullptr || effect == nullptr) {
        return;
    }
    SetWrapTarget(effect->GetNode(), m_UIGraph);
}

void EngineObj::SetWrapTarget(platform::engine::Node* go, platform::ui::Graph* uiGraph) {
    if (!m_GoWrapper) {
        // One wrapper serves all shows of this handle: DisposeEngineObj only empties it, and
        // UnInit disposes it and lets it go.
        m_GoWrapper = std::make_shared<platform::ui::HolderContent>();
    }
    m_GoWrapper->SetWrapTarget(go, true);
    if (uiGraph != nullptr) {
        uiGraph->SetHolder(m_GoWrapper);
    }
}

}  // namespace game
