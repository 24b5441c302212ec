#pragma once
#include <cstdint>
#include <string>

#include "core/UIDef.h"

namespace platform::ui {
class Component;
class Object;
}  // namespace platform::ui

namespace game {

class RebateData;
struct RebateSetting;

// What the advert and offer windows reach alike: the reward store, reward rows, the window
// registry, the server's clock and a few null-safe setters for the controls they bound.
namespace AdWindowCommon {

// Null without a data manager.
RebateData* Rebates();
// The reward's row, or null.
const RebateSetting* Rebate(int32_t rebateID);
// Opens the window when the registry exists.
void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0);
// The world's server time; 0 without a world.
int32_t ServerTime();
void SetGrayed(platform::ui::Object* object, bool grayed);
// The title of a button or label; nothing for anything else.
void SetTitle(platform::ui::Object* object, const std::string& title);
// The child's text, when the component has a text field of that name; a layout may leave it out.
void SetOptionalText(platform::ui::Component* com, const std::string& child,
                     const std::string& text);

}  // namespace AdWindowCommon

}  // namespace game
