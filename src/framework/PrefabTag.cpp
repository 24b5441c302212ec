/*
 * Runs a copy of a template under an effect: placed on bind, moved along with a socket of the
 * owner, played at the combined speed, and hidden at the end. The copy is made once and reused, so
 * OnBind only places it again through InitLocator, which also decides whether OnUpdate has a
 * socket to follow. OnDeath reports how long a closing clip or the particles still need. The
 * record sits behind a handle that can turn null, so the methods fetch and test it on each call.
 */
#include "framework/PrefabTag.h"

#include <algorithm>

#include "framework/ECharacter.h"
#include "framework/EHelper.h"
#include "framework/ESfx.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Template.h"

namespace game {

using platform::engine::Animator;
using platform::engine::EngineLog;
using platform::engine::Node;
using platform::engine::Object;
using platform::engine::ParticleSystem;
using platform::engine::Ref;
using platform::engine::TrailRenderer;
using platform::engine::Vec3;

namespace {

constexpr float kLongestDeleteNow = 2.0f;
constexpr const char* kNoSocket = "none";

}  // namespace

// The base class copies its times from the dereferenced record, so the record must be available
// when the tag is constructed.
PrefabTag::PrefabTag(const TagRecord<SfxPrefab>& record)
    : ITag(*record.Get()), _prefabTag(record) {}

void PrefabTag::OnBind() {
    const SfxPrefab* record = _prefabTag.Get();
    ESfx* effect = Effect();
    if (record == nullptr || effect == nullptr) {
        return;
    }
    if (!record->prefab) {
        EngineLog::Instance().Write(EngineLog::Severity::Error,
                                    effect->GetNode()->GetName() + kMissingPrefab + effect->URL());
        return;
    }
    if (!_hasInstance) {
        Instance(*record);
    }
    InitLocator();
}

void PrefabTag::Instance(const SfxPrefab& record) {
    // OnBind has already tested the effect for null, which this dereference relies on.
    ESfx& effect = *Effect();
    _instanced = Object::Instantiate(record.prefab.Get(), effect.GetNode(), false);
    Node* instance = _instanced.Get();
    if (instance == nullptr) {
        return;
    }
    EHelper::Reset(instance);
    // Set only after the copy exists, so a failed instantiation is tried again on the next bind.
    _hasInstance = true;
    _animator = Ref<Animator>(instance->GetComponentInChildren<Animator>(true));
    if (Animator* animator = _animator.Get();
        animator != nullptr && record.randomAnimation && !record.randomClipList.empty()) {
        int count = static_cast<int>(record.randomClipList.size());
        // The index must stay below count, so this relies on Range leaving out its upper bound:
        // three clips give 0, 1 or 2. The choice is made when the copy is built, not on each bind.
        const auto& clip = record.randomClipList[platform::engine::Random::Range(0, count)];
        if (clip) {
            // The clip's name is used as the state name, so the controller needs a state named
            // like the clip.
            animator->Play(Animator::StringToHash(clip->GetName()));
        }
    }
    if (_particleSystems.empty()) {
        for (ParticleSystem* system : instance->GetComponentsInChildren<ParticleSystem>(true)) {
            _particleSystems.emplace_back(system);
        }
    }
    if (_trailRenders.empty()) {
        for (TrailRenderer* trail : instance->GetComponentsInChildren<TrailRenderer>(true)) {
            _trailRenders.emplace_back(trail);
        }
    }
}

void PrefabTag::InitLocator() {
    const SfxPrefab* record = _prefabTag.Get();
    ESfx* effect = Effect();
    if (record == nullptr || effect == nullptr) {
        return;
    }
    Node* instance = _instanced.Get();
    Node* effectNode = effect->GetNode();
    ECharacter* owner = effect->Owner();
    // Either the record or the effect can veto rotation; the socket branch and the owner branch
    // below both obey this.
    bool takeRotation = !record->noRotation && !effect->LockDirection;
    // There are three ways to place the tag. A named socket positions the instance and is followed
    // later, an owner without a named socket moves the effect's own node instead, and without an
    // owner the instance is just reset.
    if (owner != nullptr && record->locator != kNoSocket) {
        Node* socket = owner->GetLocator(record->locator);
        // A socket that is missing or dead is replaced by the owner's node, which is then followed
        // like a socket.
        if (socket == nullptr || !socket->IsAlive()) {
            socket = owner->GetNode();
        }
        _locatorTs = Ref<Node>(socket);
        // With both flags set the effect's node goes to the socket, and the instance moves with it
        // as its child; otherwise only the instance is moved.
        Node* placed = record->useSfxPosition && record->noRotation ? effectNode : instance;
        if (placed != nullptr) {
            placed->SetPosition(socket->GetPosition());
        }
        if (instance != nullptr && takeRotation) {
            instance->SetRotation(socket->GetRotation());
        }
        if (instance != nullptr && !record->noScale) {
            instance->SetLocalScale(socket->GetLocalScale());
        }
        _hasLocator = true;
    } else if (owner != nullptr) {
        _hasLocator = false;
        Node* ownerNode = owner->GetNode();
        effectNode->SetPosition(ownerNode->GetPosition());
        if (takeRotation) {
            effectNode->SetRotation(ownerNode->GetRotation());
        }
        if (!record->noScale) {
            effectNode->SetLocalScale(ownerNode->GetLocalScale());
        }
    } else {
        _hasLocator = false;
        EHelper::Reset(instance);
    }
    if (instance != nullptr && !(instance->GetPosition() == Vec3::Zero())) {
        instance->SetActive(true);
    }
    // Trails are cleared after the move, so that none stretches from the old place to the new one.
    for (const auto& trail : _trailRenders) {
        if (TrailRenderer* renderer = trail.Get()) {
            renderer->Clear();
        }
    }
}

void PrefabTag::OnUpdate(float t) {
    (void)t;
    ESfx* effect = Effect();
    if (effect == nullptr || (!_hasInstance && !_hasLocator)) {
        return;
    }
    // The effect's speed and the owner's multiply: an effect at 2 with an owner at 0.5 plays at 1.
    float speed = effect->PlaySpeed();
    if (const ECharacter* owner = effect->Owner()) {
        speed *= owner->PlaySpeed();
    }
    ChangeSpeed(speed);
    const SfxPrefab* record = _prefabTag.Get();
    Node* socket = _locatorTs.Get();
    Node* instance = _instanced.Get();
    if (!_hasLocator || record == nullptr || socket == nullptr || instance == nullptr) {
        return;
    }
    // The three useSfx flags stop the following per frame. The socket's rotation and scale may
    // still have been copied once by InitLocator, which tests only the noRotation, LockDirection
    // and noScale settings for them.
    if (!record->useSfxPosition) {
        instance->SetPosition(socket->GetPosition());
        // InitLocator leaves an instance inactive when its position is exactly zero; one that
        // follows a socket is switched on here.
        if (!instance->IsActiveSelf()) {
            instance->SetActive(true);
        }
    }
    if (!record->useSfxRotation && !record->noRotation && !effect->LockDirection) {
        instance->SetRotation(socket->GetRotation());
    }
    if (!record->useSfxScale && !record->noScale) {
        instance->SetLocalScale(socket->GetLocalScale());
    }
}

void PrefabTag::ChangeSpeed(float speed) {
    // OnUpdate calls this every frame, so an unchanged speed returns before touching the particle
    // systems and the animator.
    if (speed == _lastSpeed) {
        return;
    }
    _lastSpeed = speed;
    for (const auto& system : _particleSystems) {
        if (ParticleSystem* particles = system.Get()) {
            particles->SetSimulationSpeed(speed);
        }
    }
    if (Animator* animator = _animator.Get()) {
        animator->SetSpeed(speed);
    }
}

float PrefabTag::OnDeath() {
    const SfxPrefab* record = _prefabTag.Get();
    if (record == nullptr) {
        return 0.0f;
    }
    Animator* animator = _animator.Get();
    if (animator != nullptr && record->deathClip) {
        // The name and the clip lengths are gathered on the first death only; later deaths go
        // straight to the lookup. If the controller has no clips at that time, the table stays
        // empty and later calls return 0 as well.
        if (deathName.empty()) {
            deathName = record->deathClip->GetName();
            const platform::engine::AnimatorController* controller = animator->GetController();
            if (controller == nullptr || controller->GetClips().empty()) {
                return 0.0f;
            }
            for (const auto& clip : controller->GetClips()) {
                clipsTimes[clip.name] = clip.length;
            }
        }
        // A death clip that the controller does not list is not played and asks for no extra time.
        auto found = clipsTimes.find(deathName);
        if (found == clipsTimes.end()) {
            return 0.0f;
        }
        animator->Play(Animator::StringToHash(deathName));
        return found->second;
    }
    // Reached only without an animator or a death clip. A deleteNow of 0 leaves the particle
    // systems running here and returns 0.
    if (record->deleteNow != 0.0f) {
        for (const auto& system : _particleSystems) {
            if (ParticleSystem* particles = system.Get()) {
                particles->Stop();
            }
        }
    }
    // The wait is capped: a deleteNow of 5 returns 2, and one of 0.5 returns 0.5.
    return std::min(record->deleteNow, kLongestDeleteNow);
}

void PrefabTag::OnDispose() {
    if (Node* instance = _instanced.Get()) {
        EHelper::Reset(instance);
        if (const ESfx* effect = Effect()) {
            ChangeSpeed(effect->PlaySpeed());
        }
        instance->SetActive(false);
        _lastSpeed = 1.0f;
    }
    // The systems are stopped even if the instance is gone; each Ref is tested by itself.
    for (const auto& system : _particleSystems) {
        if (ParticleSystem* particles = system.Get()) {
            particles->Stop();
        }
    }
    for (const auto& trail : _trailRenders) {
        if (TrailRenderer* renderer = trail.Get()) {
            renderer->Clear();
        }
    }
    // The next InitLocator decides afresh whether there is a socket to follow.
    _hasLocator = false;
}

void PrefabTag::OnDestroy() {
    _particleSystems.clear();
    _trailRenders.clear();
    Object::Destroy(_instanced);
    _animator = {};
    _locatorTs = {};
    // With the record gone, a later OnBind or InitLocator returns at once and OnDeath returns 0.
    _prefabTag.Reset();
    _instanced = {};
}

}  // namespace game
