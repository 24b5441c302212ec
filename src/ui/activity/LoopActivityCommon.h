#pragma once
#include <cstdint>
#include <vector>

#include "core/UIDef.h"

namespace platform::ui {
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// What the rotating event's windows share: the period kind and what hangs on it (its coin, its
// passport), the day's event card group, and the period's count-down.
namespace LoopActivity {

// The period kinds run 1 PvP, 2 boss, 3 PvP, 4 boss; the windows show variant 0 for the first
// two and 1 for the last two.
constexpr int32_t kPvPQueue = 7;
constexpr int32_t kFirstBossQueue = 8;

// The current period kind, 1 to 4; 0 before the stores exist.
int32_t CurrentKind();
// The currency of a period kind's coin, and the passport type of its passport.
constexpr int32_t CoinOf(int32_t kind) {
    return kind + 9;
}
constexpr int32_t PassportOf(int32_t kind) {
    return kind + 1;
}
// Whether the current period's passport has a reward to claim.
bool PassportNotice();

// Today's card group, its cards after the season's replacement; empty without a group.
std::vector<int32_t> DayCards();
// The id of the group in use today, 0 for none; reads without correcting the store.
int32_t DayGroupID();
// One small card of a card list: the player's skin of the card when owned, no level shown.
void RenderCard(int32_t cardID, platform::ui::Object* row);

// Shows the window with the first two parameters, the others 0.
void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0);

// The period's time left in the field's "Time" variable.
void ShowTimeLeft(platform::ui::TextField* field, int32_t endTime);
// The current period's end in server seconds; 0 without a world.
int32_t PeriodEnd();

}  // namespace LoopActivity

}  // namespace game
