/*
 * Hands out render textures, each filled by a camera on a stage of its own, and recycles them.
 * CreateRtt takes a free slot or an empty one, lets RttData::Create supply whatever it lacks, and
 * lists it as used. RemoveRtt finds the slot by its texture and moves it to the free list with
 * texture, camera and stage kept for the next request.
 */
#include "framework/CharacterRTT.h"

#include "framework/EHelper.h"
#include "platform/engine/MathQuat.h"

namespace game {

namespace {

constexpr int kDepthBits = 24;

}  // namespace

float RttData::Create(int32_t width, int32_t height, platform::engine::Node* parentNode,
                      const platform::engine::Template* stagePrefab, int32_t n) {
    using platform::engine::Node;
    // Only a change of size discards the texture. Clearing the reference makes the next check
    // create a new one.
    if (platform::engine::RenderTexture* texture = rtt.Get();
        texture != nullptr && (width != lastWidth || height != lastHeight)) {
        texture->Release();
        platform::engine::Object::Destroy(texture);
        rtt = nullptr;
    }
    if (!rtt) {
        rtt = platform::engine::Ref<platform::engine::RenderTexture>(
            platform::engine::RenderTexture::New(width, height, kDepthBits));
        lastWidth = width;
        lastHeight = height;
    }
    // Stage and camera are built once per slot; a reused slot only has its stage moved.
    if (!parent) {
        parent = stagePrefab != nullptr
                     ? platform::engine::Object::Instantiate(stagePrefab, parentNode)
                     : platform::engine::Ref<Node>();
        // Without a stage template the camera still needs a place of its own.
        if (!parent) {
            parent = Node::Create("RttStage");
            parent->SetParent(parentNode, false);
        }
    }
    // Stage 3, for example, lies at y -300 relative to the parent node.
    float slotHeight = static_cast<float>(n) * kSlotSpacing;
    parent->SetLocalPosition({0.0f, slotHeight, 0.0f});
    parent->SetLocalRotation(platform::engine::Quat::Identity());
    if (!camera) {
        platform::engine::Ref<Node> eye = Node::Create("Camera");
        eye->SetParent(parent.Get(), false);
        eye->SetLocalPosition({0.0f, 3.5f, 15.22f});
        eye->SetLocalEulerAngles({8.0f, 180.0f, 0.0f});
        platform::engine::Camera* lens = eye->AddComponent<platform::engine::Camera>();
        lens->SetBackgroundColor(platform::engine::Color::Clear());
        lens->SetClearFlags(platform::engine::Camera::ClearFlags::SolidColor);
        lens->SetFieldOfView(11.0f);
        camera = platform::engine::Ref<platform::engine::Camera>(lens);
    }
    // Repeated on each call because a reused camera may have to draw into a newly made texture.
    camera->SetTargetTexture(rtt.Get());
    return slotHeight;
}

void CharacterRTT::Awake() {
    EHelper::DontDestroyOnLoad(GetNode());
    Instance = platform::engine::Ref<CharacterRTT>(this);
}

platform::engine::RenderTexture* CharacterRTT::CreateRtt(int32_t width, int32_t height,
                                                         float& slotHeight) {
    // Raised before Create, so the first slot is stage 1 and no stage sits at the node's own
    // height.
    ++index;
    RttData slot;
    // The slot freed longest ago is reused first. With none free, the blank slot makes Create
    // build everything.
    if (!unUsingRttList.empty()) {
        slot = unUsingRttList.front();
        unUsingRttList.erase(unUsingRttList.begin());
    }
    slotHeight = slot.Create(width, height, GetNode(), shadowPrefabs.Get(), index);
    usingRttList.push_back(slot);
    return usingRttList.back().rtt.Get();
}

void CharacterRTT::RemoveRtt(const platform::engine::RenderTexture* texture) {
    for (auto it = usingRttList.begin(); it != usingRttList.end(); ++it) {
        if (it->rtt.Get() == texture) {
            --index;
            // The slot is added to the free list before the erase, which invalidates the iterator;
            // returning at once keeps the loop from advancing it.
            unUsingRttList.push_back(*it);
            usingRttList.erase(it);
            return;
        }
    }
}

void CharacterRTT::ReadMembers(const platform::engine::Json& json,
                               platform::engine::ReadContext& ctx) {
    ctx.ReadAsset(json, "shadowPrefabs", shadowPrefabs);
    ctx.Read(json, "debug", debug);
}

void CharacterRTT::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(shadowPrefabs);
    for (RttData& slot : usingRttList) {
        visitor(slot.rtt);
        visitor(slot.camera);
        visitor(slot.parent);
    }
    // Free slots still hold their texture, camera and stage for reuse, so they are visited as
    // well.
    for (RttData& slot : unUsingRttList) {
        visitor(slot.rtt);
        visitor(slot.camera);
        visitor(slot.parent);
    }
}

}  // namespace game
