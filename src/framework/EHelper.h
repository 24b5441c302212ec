#pragma once
#include <string>
#include <string_view>

#include "platform/engine/MathVector.h"
#include "platform/engine/MinMaxCurve.h"
#include "platform/engine/Node.h"

namespace platform::engine {
class Component;
}

namespace game {

// The scene-node operations the whole framework shares: placement resets and copies, child
// lookups, grid alignment, vector texts and particle-system timing. Null or dead nodes are
// answered without touching them. Main thread only.
class EHelper {
public:
    using Node = platform::engine::Node;
    using Vec3 = platform::engine::Vec3;

    EHelper() = delete;

    // Zero local position and angles, unit local scale.
    static Node* Reset(Node* node);
    // Local position and angles, then world position and angles, then local scale of other.
    static void Clone(Node* node, const Node* other);
    static void CloneLocal(Node* node, const Node* other);
    // Destroys every child now.
    static Node* RemoveAllChild(Node* node);
    static Node* FindRoot(Node* node);
    // Keeps the node's root across scene loads.
    static void DontDestroyOnLoad(Node* node);
    // The node itself (with includeSelf), a direct child, then the first hit depth-first.
    static Node* FindChildByName(Node* node, std::string_view name, bool includeSelf = false);
    // Onto the centre of its grid cell, on the ground.
    static Node* AlianTransform(Node* node);
    // Onto the cell corner above, just over the ground.
    static Node* AlianTransformCeil(Node* node);
    // "(x, y, z)" or "x, y, z"; vec for an empty text, fewer than three parts or a part that is
    // not a number.
    static Vec3 Parse(const Vec3& vec, std::string_view text);
    // True when the two values differ.
    static bool Equal(float val, float tag);
    // The largest value the property can take; the flag is not read.
    static float GetMinOrMaxValue(const platform::engine::MinMaxCurve& curve, bool maxVale);
    // The time the particle systems of the component's node and its children need to finish:
    // 0 as soon as one loops. particleLifeTime receives the largest start lifetime seen.
    static float GetMaxParticleLifetime(const platform::engine::Component* component,
                                        float& particleLifeTime);
    // Kept for callers; there is nothing to remove.
    static void RemoveMissingComponent(Node* node) { (void)node; }
};

}  // namespace game
