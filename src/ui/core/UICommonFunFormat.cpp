// The screen points of the UI root and the card sounds.
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/UIGameHost.h"
#include "core/ZvMath.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UICommonFun.h"

namespace game {

// Converts in three steps: logic to engine point unless it is one already, engine to screen
// through the host, then screen to the UI root's own coordinates.
platform::engine::Vec3 UICommonFun::GameToScreenPoint(float x, float y, float z, bool engine) {
    platform::engine::Vec3 point{x, y, z};
    if (!engine) {
        const Vector3 converted = ZvMath::LOGIC_TO_ENGINE(x, y, z);
        point = {converted.x, converted.y, converted.z};
    }
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit == nullptr) {
        return {};
    }
    // The camera counts screen rows from the bottom, the UI from the top.
    const UIGameHost* host = UIGameHost::Get();
    const platform::engine::Vec3 screen =
        host != nullptr ? host->EngineToScreen(point) : platform::engine::Vec3{};
    platform::ui::Stage& stage = toolkit->GetStage();
    // The row is flipped here: on a screen 1080 high, a camera row of 200 becomes 880 from the
    // top.
    const platform::engine::Vec2 local =
        stage.ScreenToRoot({screen.x, stage.GetScreenHeight() - screen.y});
    return {local.x, local.y, 0.0f};
}

platform::engine::Vec3 UICommonFun::ScreenToEnginPoint(float x, float y) {
    const UIGameHost* host = UIGameHost::Get();
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (host == nullptr || toolkit == nullptr) {
        return {};
    }
    // The same flip the other way, since the host takes rows from the bottom.
    return host->ScreenToEngine(x, toolkit->GetStage().GetScreenHeight() - y);
}

// Takes y as the host does, so nothing is flipped, unlike in ScreenToEnginPoint. Without a host
// the engine origin is converted instead.
Vector3 UICommonFun::ScreenToLogicPoint(float x, float y) {
    const UIGameHost* host = UIGameHost::Get();
    const platform::engine::Vec3 engine =
        host != nullptr ? host->ScreenToEngine(x, y) : platform::engine::Vec3{};
    return ZvMath::ENGINE_TO_LOGIC(engine.x, engine.y, engine.z);
}

void UICommonFun::StopSound(const std::string& path) {
    (void)path;
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        // Sounds are not told apart by path here, so stopping one card's sound also silences the
        // other UI sounds.
        toolkit->GetSounds().StopAll();
    }
}

void UICommonFun::PlayCardSound(int32_t cardID, bool isPlay) {
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
    // Covers missing tables, an unknown card and a card without a sound alike.
    if (card == nullptr || card->actionsound.empty()) {
        return;
    }
    if (isPlay) {
        PlaySoundPath(card->actionsound);
    } else {
        StopSound(card->actionsound);
    }
}

}  // namespace game
