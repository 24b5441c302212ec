#pragma once
#include <cstdint>
#include <string>

#include "core/UIDef.h"
#include "data/TongData.h"

namespace platform::ui {
class Component;
class List;
class TextField;
}  // namespace platform::ui

namespace game {

class DataManager;
class UIBasePanel;
struct PresentSetting;

// The small shortcuts the guild tabs and windows share.
namespace TongWindowFun {

// The stores; null before the world has made them.
DataManager* Data();
// The client player's id; 0 without a world.
uint32_t SelfID();
// Opens the window with the two parameters (the others 0); nothing without a window registry.
void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0);
// Nothing for a missing field.
void SetText(platform::ui::TextField* field, const std::string& text);
// A tap on the button under the window's child "bg" hides the window.
void BindBgHide(UIBasePanel& panel, const char* button);
// The member limit of a guild of that level; 0 when the level has no row.
int32_t MemberLimit(int32_t level);
// Whether the player is in a guild now, as the guild store last heard.
bool InTong();
// The present of a package; null for a missing row or present.
const PresentSetting* RedeemPresent(int32_t redeemID);
// The count of the present's first drop of that type and parameter; 0 without one.
int32_t PresentDropCount(const PresentSetting* present, int32_t dropType, int32_t dropParam);
// Sorts the roster (TongData::SortRoster), draws one row of the list per member at once and
// sends the profile requests the rows queued.
void DrawRoster(platform::ui::List* list, int32_t sortType);
// The roster entry a member list draws in its row of that index; null without the stores or
// past the roster's end.
const TongData::TongMemberInfo* RosterAt(int index);
// A member's profile in its guild variant, from a member list's head.
void OpenMemberProfile(uint32_t memberID);

}  // namespace TongWindowFun

}  // namespace game
