#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/TextFormat.h"
#include "config/UICommonRequests.h"
#include "config/UICommonStores.h"
#include "config/UICommonTexts.h"
#include "core/Vector3.h"
#include "platform/engine/MathVector.h"

namespace platform::ui {
class Component;
class List;
class Loader;
class Object;
}  // namespace platform::ui

namespace game {

class UIBasePanel;

// The functions every window shares. The texts, formats, look-ups, costs, rewards and the
// requests that the stores and the world make too come from the lower headers included above;
// here is what acts on the windows themselves: the show and hide animations, the modal mask,
// list selections, resource pictures in loaders, the window-opening shortcuts, screen points
// and the card sounds.
namespace UICommonFun {

// The id of the list's selected row, the rows showing ids in order; none without a
// selection or past the ids.
std::optional<int32_t> SelectedId(const platform::ui::List* list, const std::vector<int32_t>& ids);

// The co-op battle entry, once the feature is open: the pre-match window while plays are
// left today, else the advert offer of an extra play, or the co-op room once it is used.
void ShowCoPreMatchPanel();

// A window's show animation: the mask fades in after a short delay, the view springs from
// half size and fades in. Either may be null.
void PlayShowAni(platform::ui::Object* mask, platform::ui::Object* view);
// A window's hide animation: the mask fades out quickly, the view shrinks away and fades.
void PlayHideAni(platform::ui::Object* mask, platform::ui::Object* view);
// The modal mask of a view: an image of url covering its area, inserted as the view's lowest
// child. Null without a toolkit.
platform::ui::Object* CreateModalMask(platform::ui::Component& view, const std::string& url);

// The UI root's point over a logic point (or an engine point when engine is set), z 0.
platform::engine::Vec3 GameToScreenPoint(float x, float y, float z, bool engine);
// The engine point under a screen point whose y counts from the top.
platform::engine::Vec3 ScreenToEnginPoint(float x, float y);
// The logic point under a screen point whose y counts from the bottom.
Vector3 ScreenToLogicPoint(float x, float y);
// Stops every UI sound still playing, whatever the path.
void StopSound(const std::string& path);
// Starts or stops the card's action sound; nothing for a card without one.
void PlayCardSound(int32_t cardID, bool isPlay);

// Rewards, costs and navigation
using Scale9Grid = std::array<float, 4>;
// What the shop window does once the "+" buttons have opened it on its store tab; the shop
// window's class installs it.
using ShopOpenedHook = std::function<void(UIBasePanel& shop)>;

// The guild entry, once the feature is open: the player's guild, or the guilds to join.
void ShowTongPanel();
// The "+" buttons beside the money and the gold: the shop on its store tab.
void OnMoneyAddBtnClick();
void OnGoldAddBtnClick();
// Returns at once; when the resource's texture comes and the loader still exists, the loader
// shows it, with the nine-slice grid when given, and then fnFinish runs. Nothing happens for
// a missing texture or a loader disposed meanwhile.
void FullLoaderImg(platform::ui::Loader* loader, int32_t resID,
                   std::optional<Scale9Grid> scale9Grid, Action fnFinish);

inline ShopOpenedHook s_ShopTab2ScrollToEnd;

}  // namespace UICommonFun

}  // namespace game
