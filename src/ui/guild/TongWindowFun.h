#pragma once
#include <cstdint>
#include <string>

#include "core/UIDef.h"
#include "data/TongData.h"

namespace platform::ui {
class List;
class TextField;
}  // namespace platform::ui

namespace game {

class DataManager;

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
