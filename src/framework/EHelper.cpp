/*
 * Stateless helpers in three groups: node placement and lookup, reading a vector from text, and
 * particle timing. The node functions pass through Alive before touching anything, and hand a null
 * or dead node back, return null or do nothing. Parse builds on Trim and ParseNumber, while
 * GetMaxParticleLifetime reduces each particle property to one number through GetMinOrMaxValue.
 */
#include "framework/EHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ParticleSystem.h"

namespace game {

using platform::engine::MinMaxCurve;
using platform::engine::ParticleSystem;
using platform::engine::Vec3;

namespace {

// A pointer can be non-null while its node is already destroyed, so both tests are needed, the
// null test first.
bool Alive(const EHelper::Node* node) {
    return node != nullptr && node->IsAlive();
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// A whole part as a plain decimal number (sign, digits, point); nothing else is accepted.
bool ParseNumber(std::string_view text, float& value) {
    text = Trim(text);
    // from_chars takes a leading minus but no plus, so a plus is removed by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The whole part must be consumed: "1e5" stops at the "e" in fixed format and fails, though
    // value has been written by then. The finite test turns away "inf" and "nan", which from_chars
    // accepts.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

EHelper::Node* EHelper::Reset(Node* node) {
    if (!Alive(node)) {
        return node;
    }
    node->SetLocalPosition(Vec3::Zero());
    node->SetLocalEulerAngles(Vec3::Zero());
    node->SetLocalScale(Vec3::One());
    return node;
}

void EHelper::Clone(Node* node, const Node* other) {
    if (!Alive(node) || !Alive(other)) {
        return;
    }
    node->SetLocalPosition(other->GetLocalPosition());
    node->SetLocalEulerAngles(other->GetLocalEulerAngles());
    // World placement is written after local placement and overrides it, so under a different
    // parent the node lands where other stands in the world. Only the scale stays a local copy, so
    // the visible size can differ between parents.
    node->SetPosition(other->GetPosition());
    node->SetEulerAngles(other->GetEulerAngles());
    node->SetLocalScale(other->GetLocalScale());
}

void EHelper::CloneLocal(Node* node, const Node* other) {
    if (!Alive(node) || !Alive(other)) {
        return;
    }
    node->SetLocalPosition(other->GetLocalPosition());
    node->SetLocalEulerAngles(other->GetLocalEulerAngles());
    node->SetLocalScale(other->GetLocalScale());
}

EHelper::Node* EHelper::RemoveAllChild(Node* node) {
    if (!Alive(node)) {
        return node;
    }
    while (node->GetChildCount() > 0) {
        // Index 0 is taken each time because an immediate destroy shortens the child list; the
        // count taken before shows whether it did.
        int before = node->GetChildCount();
        platform::engine::Object::DestroyImmediate(node->GetChild(0));
        // A child the engine would not destroy (one already being destroyed) stops the sweep
        // rather than spinning on it.
        if (node->GetChildCount() >= before) {
            break;
        }
    }
    return node;
}

EHelper::Node* EHelper::FindRoot(Node* node) {
    return Alive(node) ? node->GetRoot() : nullptr;
}

void EHelper::DontDestroyOnLoad(Node* node) {
    if (Node* root = FindRoot(node); root != nullptr && root->GetScene() != nullptr) {
        Node::Persist(root);
    }
}

EHelper::Node* EHelper::FindChildByName(Node* node, std::string_view name, bool includeSelf) {
    if (!Alive(node)) {
        return nullptr;
    }
    if (includeSelf && node->GetName() == name) {
        return node;
    }
    // Direct children are tried before descending, so a direct child wins over a deeper node of
    // the same name under an earlier sibling. The recursion repeats this order at each level.
    if (Node* direct = node->FindDirectChild(name)) {
        return direct;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (Node* found = FindChildByName(node->GetChild(i), name, true)) {
            return found;
        }
    }
    return nullptr;
}

EHelper::Node* EHelper::AlianTransform(Node* node) {
    if (!Alive(node)) {
        return node;
    }
    Vec3 position = node->GetPosition();
    // floor rounds toward negative infinity, so cells stay aligned below zero: x 3.7 becomes 3.5
    // and x -1.2 becomes -1.5.
    node->SetPosition(Vec3{std::floor(position.x) + 0.5f, 0.0f, std::floor(position.z) + 0.5f});
    return node;
}

EHelper::Node* EHelper::AlianTransformCeil(Node* node) {
    if (!Alive(node)) {
        return node;
    }
    Vec3 position = node->GetPosition();
    // A coordinate already on a whole number stays there; 3.2 goes to 4 and -1.2 to -1.
    node->SetPosition(Vec3{std::ceil(position.x), 0.05f, std::ceil(position.z)});
    return node;
}

Vec3 EHelper::Parse(const Vec3& vec, std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c != '(' && c != ')') {
            cleaned.push_back(c);
        }
    }
    std::string_view rest = Trim(cleaned);
    if (rest.empty()) {
        return vec;
    }
    // The parts are views into cleaned, which must stay alive and unchanged until they are parsed.
    // Empty parts are kept, so "1,,3" has three parts and fails on the middle one.
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // Filled apart from vec, so a failure on a later part returns vec whole and not a mix. Parts
    // after the third are ignored.
    Vec3 parsed;
    if (parts.size() < 3 || !ParseNumber(parts[0], parsed.x) || !ParseNumber(parts[1], parsed.y) ||
        !ParseNumber(parts[2], parsed.z)) {
        return vec;
    }
    return parsed;
}

bool EHelper::Equal(float val, float tag) {
    return std::fabs(val - tag) > 1e-7f;
}

float EHelper::GetMinOrMaxValue(const MinMaxCurve& curve, bool maxVale) {
    (void)maxVale;
    if (curve.GetMode() == MinMaxCurve::Mode::Constant ||
        curve.GetMode() == MinMaxCurve::Mode::TwoConstants) {
        return std::max(curve.GetConstantMin(), curve.GetConstantMax());
    }
    // The search starts from zero, so a curve whose keys are all zero or negative gives 0.
    float value = 0.0f;
    auto walk = [&](const platform::engine::AnimationCurve& keys) {
        for (const auto& key : keys.GetKeys()) {
            if (value < key.value) {
                value = key.value * curve.GetCurveMultiplier();
            }
        }
    };
    walk(curve.GetCurveMax());
    if (curve.GetMode() == MinMaxCurve::Mode::TwoCurves) {
        walk(curve.GetCurveMin());
    }
    return value;
}

float EHelper::GetMaxParticleLifetime(const platform::engine::Component* component,
                                      float& particleLifeTime) {
    float maxTotal = 0.0f;
    float maxLife = 0.0f;
    if (component == nullptr || !component->IsAlive() || component->GetNode() == nullptr) {
        particleLifeTime = maxLife;
        return maxTotal;
    }
    for (const ParticleSystem* system :
         component->GetNode()->GetComponentsInChildren<ParticleSystem>()) {
        // One looping system settles the answer, since it has no end to wait for. The same 0 comes
        // back for a missing component or a node without particle systems, so callers cannot tell
        // these cases apart by the result.
        if (system->IsLooping()) {
            particleLifeTime = maxLife;
            return 0.0f;
        }
        float life = GetMinOrMaxValue(system->GetStartLifetime(), true);
        float total = life + GetMinOrMaxValue(system->GetStartDelay(), true);
        // With emission over time, particles may still be born at the end of the duration, so it
        // is added: lifetime 2, delay 0.5 and duration 3 give 5.5. With a zero rate or emission
        // off, the total is 2.5.
        if (system->IsEmissionEnabled() &&
            GetMinOrMaxValue(system->GetRateOverTime(), true) != 0.0f) {
            total += system->GetDuration();
        }
        // The two maxima are kept separately and may come from different systems.
        maxTotal = std::max(maxTotal, total);
        maxLife = std::max(maxLife, life);
    }
    particleLifeTime = maxLife;
    return maxTotal;
}

}  // namespace game
