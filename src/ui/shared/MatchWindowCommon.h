#pragma once
#include <cstdint>
#include <string>

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

class BattleData;
class CardData;
class UIWndManager;
struct BattleSceneBuffSetting;

// What the pre-match, matchmaking-wait and battle-room windows reach alike: the window
// registry, the stores, the queue request and the drawing of one scene buff. Null where the
// client has not built the piece yet.
namespace MatchWindowCommon {

CardData* Cards();
BattleData* Battle();

// c2s 63: joins (true) or leaves the queue; parked in the offline cache while the connection
// is down.
void RequestMatch(int32_t queue, bool join);

// The scene-buff row, or null.
const BattleSceneBuffSetting* SceneBuff(int32_t buffID);
// The "ui://main/" icon URL, the name and the description of a scene buff.
struct SceneBuffTexts {
    std::string icon;
    std::string title;
    std::string desc;
};
SceneBuffTexts SceneBuffShown(const BattleSceneBuffSetting& buff);
// Fills the component's "icon", "title" and "desc".
void FillSceneBuff(platform::ui::Component* com, const SceneBuffTexts& texts);

}  // namespace MatchWindowCommon

}  // namespace game
