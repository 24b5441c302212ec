/*
 * Turns the sweep period from seconds into frames once at start, then runs both pool sweeps on
 * each frame whose number is a multiple of it.
 */
#include "framework/AutoProfile.h"

#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace game {

void AutoProfile::Start() {
    // At a target of 60 frames and 10 seconds this gives 600, so frames 600, 1200 and so on sweep.
    clearFrame = platform::engine::Application::Instance().GetTargetFrameRate() * clearSeconds;
}

void AutoProfile::LateUpdate() {
    // Without a positive target frame rate there is no interval to sweep at.
    if (clearFrame < 1) {
        return;
    }
    if (platform::engine::Time::GetFrameCount() % static_cast<uint64_t>(clearFrame) != 0) {
        return;
    }
    ESfx::AutoClear(clearFrame, ignore);
    ECharacter::AutoClear(clearFrame, ignore);
}

void AutoProfile::ReadMembers(const platform::engine::Json& json,
                              platform::engine::ReadContext& ctx) {
    ctx.Read(json, "ignore", ignore);
    ctx.Read(json, "clearSeconds", clearSeconds);
}

}  // namespace game
