/*
 * Draws a line between two scene nodes by rewriting line points and particle placement on every
 * update. OnBind builds the instance once, has GetStartAndEndTs choose the two end nodes, and
 * gathers the renderers and particle systems that OnUpdate then moves. OnDispose only hides the
 * instance, so the next bind can show it again, while OnDestroy gives it up for good.
 */
#include "framework/LineTag.h"

#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MathQuat.h"
#include "platform/engine/Object.h"
#include "platform/engine/Template.h"

namespace game {

using platform::engine::EngineLog;
using platform::engine::LineRenderer;
using platform::engine::Node;
using platform::engine::Object;
using platform::engine::ParticleSystem;
using platform::engine::Quat;
using platform::engine::Ref;
using platform::engine::Vec3;

namespace {

constexpr const char* kNoSocket = "none";
constexpr float kShortestLine = 1e-5f;

}  // namespace

void LineTag::OnBind() {
    ESfx* effect = Effect();
    const SfxLineTag* record = _lineTag.Get();
    if (effect == nullptr || record == nullptr || !effect->target) {
        return;
    }
    if (!record->prefab) {
        EngineLog::Instance().Write(EngineLog::Severity::Error,
                                    effect->GetNode()->GetName() + kMissingPrefab);
        return;
    }
    // An instance left from an earlier use is taken again, and with it the component lists filled
    // below.
    if (!_instanced) {
        _instanced = Object::Instantiate(record->prefab.Get(), effect->GetNode(), false);
    }
    // The ends are looked up on every bind, not just the first, because the target may differ from
    // the one of the last use.
    GetStartAndEndTs();
    Node* instance = _instanced.Get();
    if (instance == nullptr) {
        return;
    }
    if (_lineRenders.empty()) {
        for (LineRenderer* line : instance->GetComponentsInChildren<LineRenderer>(true)) {
            _lineRenders.emplace_back(line);
        }
    }
    if (_particleSystems.empty()) {
        for (ParticleSystem* system : instance->GetComponentsInChildren<ParticleSystem>(true)) {
            _particleSystems.emplace_back(system);
        }
    }
    instance->SetActive(true);
}

// Keeps both ends as Refs, so OnUpdate has to test them each frame. Without a record or a target
// it returns early and leaves the ends of an earlier call in place.
void LineTag::GetStartAndEndTs() {
    ESfx* effect = Effect();
    const SfxLineTag* record = _lineTag.Get();
    ECharacter* target = effect != nullptr ? effect->target.Get() : nullptr;
    if (record == nullptr || target == nullptr) {
        return;
    }
    ECharacter* owner = effect->Owner();
    Node* start = nullptr;
    if (owner == nullptr) {
        start = effect->GetNode();
    } else if (record->locator != kNoSocket) {
        start = owner->GetLocator(record->locator);
    }
    // A line from an owner without a socket named starts at the owner itself.
    if (owner != nullptr && (start == nullptr || !start->IsAlive())) {
        start = owner->GetNode();
    }
    _lineStartTs = Ref<Node>(start);
    Node* end =
        record->targetLocator != kNoSocket ? target->GetLocator(record->targetLocator) : nullptr;
    // A socket that is missing or no longer alive falls back to the target's own node, the same
    // result as "none".
    if (end == nullptr || !end->IsAlive()) {
        end = target->GetNode();
    }
    _lineEndTs = Ref<Node>(end);
}

void LineTag::OnUpdate(float t) {
    (void)t;
    const ESfx* effect = Effect();
    if (effect == nullptr || !effect->target) {
        return;
    }
    const Node* start = _lineStartTs.Get();
    const Node* end = _lineEndTs.Get();
    // An end is null when no bind has resolved it or when its node is gone; the line then keeps
    // its last points.
    if (start == nullptr || end == nullptr) {
        return;
    }
    Vec3 from = start->GetPosition();
    Vec3 to = end->GetPosition();
    Vec3 d = to - from;
    float length = d.Magnitude();
    // The threshold avoids dividing by a length of zero or nearly zero. An offset of (0, 0, 4) has
    // length 4 and gives (0, 0, 1).
    Vec3 dir = length > kShortestLine ? d / length : Vec3::Zero();
    for (const auto& line : _lineRenders) {
        LineRenderer* renderer = line.Get();
        if (renderer == nullptr) {
            continue;
        }
        Node* node = renderer->GetNode();
        // The two points below are world positions, so the node's own placement is neutralised to
        // keep it from shifting them.
        node->SetPosition(Vec3::Zero());
        node->SetRotation(Quat::Identity());
        node->SetLocalScale(Vec3::One());
        // Only points 0 and 1 are written, so the template's line is expected to have just two.
        renderer->SetPosition(0, from);
        renderer->SetPosition(1, to);
    }
    for (const auto& system : _particleSystems) {
        ParticleSystem* particles = system.Get();
        if (particles == nullptr) {
            continue;
        }
        Node* node = particles->GetNode();
        node->SetPosition(from);
        node->SetRotation(Quat::FromToRotation(Vec3::Forward(), dir));
        Vec3 scale = node->GetLocalScale();
        node->SetLocalScale(Vec3{scale.x, scale.y, d.z});
    }
}

void LineTag::OnDispose() {
    if (Node* instance = _instanced.Get()) {
        instance->SetActive(false);
    }
}

void LineTag::OnDestroy() {
    OnDispose();
    // From here on the tag cannot draw again: without its record a later OnBind returns before it
    // creates anything.
    _lineTag.Reset();
    _lineStartTs = {};
    _lineEndTs = {};
    _lineRenders.clear();
    _particleSystems.clear();
    Object::Destroy(_instanced);
    _instanced = {};
}

}  // namespace game
