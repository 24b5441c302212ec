/*
 * Animates a material's texture rectangle, held as scale in x and y and offset in z and w.
 * Enabling binds the material, computes the first frame's rectangle and loads the frame counter.
 * Each Update then either steps through the sheet at a fixed interval or, when there is just one
 * frame, scrolls continuously. Both paths end in playForward, which changes the cached offset and
 * tint and pushes them to the material.
 */
#include "framework/TextureSheet.h"

#include <cmath>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace game {

int32_t TextureSheet::FrameCount() const {
    return static_cast<int32_t>(tilingOffset.x * tilingOffset.y);
}

float TextureSheet::FrameWidth() const {
    return (broderU.y - broderU.x) / tilingOffset.x;
}

float TextureSheet::FrameHeight() const {
    return (broderV.y - broderV.x) / tilingOffset.y;
}

void TextureSheet::OnEnable() {
    mRenderer = platform::engine::Ref<platform::engine::Renderer>(
        GetNode()->GetComponent<platform::engine::Renderer>());
    platform::engine::Renderer* renderer = mRenderer.Get();
    if (renderer != nullptr) {
        renderer->SetEnabled(true);
    }
    // A material that is already bound is kept, so enabling again does not look at BindIndex.
    if (!mBindMateral && renderer != nullptr) {
        const auto& shared = renderer->GetSharedMaterials();
        int32_t count = static_cast<int32_t>(shared.size());
        // A negative index would read before the list; it takes the last material as a too
        // large one does.
        if (BindIndex >= count || BindIndex < 0) {
            // For an empty list this yields -1, which the next check rejects, leaving no material
            // bound.
            BindIndex = count - 1;
        }
        if (BindIndex >= 0) {
            mBindMateral = shared[static_cast<std::size_t>(BindIndex)];
        }
    }
    platform::engine::Material* material = mBindMateral.Get();
    if (material != nullptr) {
        // A single-frame setup scrolls onward from this authored offset; a sheet replaces it just
        // below.
        _tilingOffset = material->GetVector(kScaleOffset);
    }
    if (TotalFrames() > 1) {
        float height = FrameHeight();
        // V runs upward, so the first row lies at the top. A 4 by 4 sheet with borders 0 to 1
        // gives scale 0.25, 0.25 and offset 0, 0.75.
        _tilingOffset = Vec4{FrameWidth(), height, broderU.x, 1.0f - broderV.x - height};
    }
    if (material != nullptr) {
        _tintColor = material->GetColor(kTint);
        material->SetVector(kScaleOffset, _tilingOffset);
    }
    leftFrame = TotalFrames();
}

void TextureSheet::Update() {
    int32_t total = TotalFrames();
    // A single frame has no steps to time, so it scrolls on every Update and neither lifetime nor
    // loop applies.
    if (total < 2) {
        Play();
        return;
    }
    if (leftFrame <= 0) {
        if (loop) {
            leftFrame = total;
        } else {
            // The renderer is switched off along with this component, so the last frame does not
            // stay visible; OnEnable switches the renderer on again and refills leftFrame.
            SetEnabled(false);
            if (platform::engine::Renderer* renderer = mRenderer.Get()) {
                renderer->SetEnabled(false);
            }
        }
    }
    // lifetime covers the whole run: 1 second over 16 frames holds each for at least 0.0625
    // seconds. The timer restarts from zero without carrying the excess, so one Update advances at
    // most one frame.
    if (currentTime >= lifetime / static_cast<float>(total)) {
        currentTime = 0.0f;
        Play();
        --leftFrame;
    } else {
        currentTime += platform::engine::Time::GetDeltaTime();
    }
}

void TextureSheet::playForward() {
    float dt = platform::engine::Time::GetDeltaTime();
    if (TotalFrames() > 1) {
        _tilingOffset.z += FrameWidth();
        // In a 4 by 4 sheet z goes 0, 0.25, 0.5, 0.75; reaching 1 returns it to 0 and lowers w by
        // one row.
        if (_tilingOffset.z >= broderU.y) {
            _tilingOffset.z = broderU.x;
            _tilingOffset.w -= FrameHeight();
        }
        // With the same sheet w goes 0.75, 0.5, 0.25, then 0 becomes 1. On a repeating texture
        // that samples the same bottom row, and the next row step lands on 0.75, the top again.
        if (_tilingOffset.w <= broderV.x) {
            _tilingOffset.w = broderV.y;
        }
    } else {
        auto scroll = [dt](float& offset, float speed) {
            // A zero speed leaves that axis at its authored offset. At 0.5 per second an offset
            // starting at 0 passes 1 after about two seconds and restarts at 0.
            if (speed != 0.0f) {
                offset += speed * dt;
                if (offset < -1.0f || offset > 1.0f) {
                    offset = 0.0f;
                }
            }
        };
        scroll(_tilingOffset.z, UVDir.x);
        scroll(_tilingOffset.w, UVDir.y);
    }
    platform::engine::Material* material = mBindMateral.Get();
    if (alpha.z != 0.0f) {
        _tintColor.a += alpha.z * dt;
        // The alpha jumps to the opposite limit instead of turning back. The defaults climb from 0
        // to 1 in about five seconds when applied every frame, then drop to 0.
        if (_tintColor.a > alpha.y) {
            _tintColor.a = alpha.x;
        } else if (_tintColor.a < alpha.x) {
            _tintColor.a = alpha.y;
        }
        if (material != nullptr) {
            material->SetColor(kTint, _tintColor);
        }
    }
    if (material != nullptr) {
        material->SetVector(kScaleOffset, _tilingOffset);
    }
}

void TextureSheet::ReadMembers(const platform::engine::Json& json,
                               platform::engine::ReadContext& ctx) {
    ctx.Read(json, "editorEnable", editorEnable);
    ctx.Read(json, "lifetime", lifetime);
    std::string layout;
    if (ctx.Read(json, "Layout", layout)) {
        if (layout == "FORWARD") {
            Layout = LAYOUT_ENUM::FORWARD;
        } else if (layout == "BACKWARD") {
            Layout = LAYOUT_ENUM::BACKWARD;
        } else if (layout == "RANDOM") {
            Layout = LAYOUT_ENUM::RANDOM;
        } else {
            // An unknown name is reported and Layout keeps the value it had.
            ctx.Fail(json, "Layout", "expected FORWARD, BACKWARD or RANDOM");
        }
    }
    ctx.Read(json, "tilingOffset", tilingOffset);
    ctx.Read(json, "circle", circle);
    ctx.Read(json, "loop", loop);
    ctx.Read(json, "BindIndex", BindIndex);
    ctx.Read(json, "UVDir", UVDir);
    ctx.Read(json, "alpha", alpha);
    ctx.Read(json, "broderU", broderU);
    ctx.Read(json, "broderV", broderV);
}

}  // namespace game
