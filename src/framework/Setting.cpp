/*
 * Turns the power-save choice into a render scale and a frame interval, working on static state so
 * that callers need no instance; the platform read by ReadMembers, Android until then, decides
 * which of the two apply.
 */
#include "framework/Setting.h"

#include <charconv>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Graphics.h"

namespace game {

namespace {

using platform::engine::RuntimePlatform;

// Gives the shortest text that reads back as the same float, so 0.85f becomes "0.85". The buffer
// holds any float in this form.
std::string Shortest(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void Setting::PowerModel(bool on) {
    // Returns before the flag is stored, so on Windows powerSave keeps its old value too.
    if (platform == RuntimePlatform::WindowsPlayer) {
        return;
    }
    powerSave = on;
    ChangeRenderScale(on ? kPowerSaveScale : kNormalScale);
    platform::engine::Graphics::Instance().SetRenderFrameInterval(on ? 2 : 1);
}

void Setting::ChangeRenderScale(float scale) {
    if (platform != RuntimePlatform::IPhonePlayer) {
        return;
    }
    platform::engine::Graphics::Instance().SetRenderScale(scale);
    platform::engine::EngineLog::Instance().Write(platform::engine::EngineLog::Severity::Warning,
                                                  "RenderScale " + Shortest(scale));
}

void Setting::ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx) {
    std::string text;
    if (!ctx.Read(json, "platform", text)) {
        return;
    }
    for (RuntimePlatform candidate :
         {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer,
          RuntimePlatform::LinuxPlayer}) {
        if (text == platform::engine::Application::GetPlatformName(candidate)) {
            platform = candidate;
            return;
        }
    }
    // The match is exact, so "android" ends here, with the platform unchanged.
    ctx.Fail(json, "platform", "expected a player platform name");
}

}  // namespace game
