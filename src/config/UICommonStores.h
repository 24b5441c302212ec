#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/UICommonRequests.h"
#include "config/UICommonTexts.h"
#include "core/LogicDef.h"

namespace game {

// The shared functions that read the tables together with what the stores and the world hold
// (through the registered UIGameHost): the cost check and the feature gate, the reward entries'
// names, pictures, qualities and counts, the price icons, the server's text markup with its
// cached names, and durations since a logic frame.
namespace UICommonFun {

// Whether the player can pay costCount of the cost type (a drop type); when not and
// showError is set, the cost's error notice. Kinds not paid from a balance always pass.
// Nothing is deducted: the server does that.
bool CheckCost(int32_t costType, int32_t costParam, int32_t costCount, bool showError);
// Whether the feature is open: it has a row, there is a client player and the row's cups,
// tutorial and main-line quest are reached. Only missing cups are told, and only when asked.
bool IsSysOpen(LogicDef::SYS_TYPE type, bool showErr);

// The text of the first "{Text='key' Param='a,b'}" segment of a server text: the key's UI
// text with its places filled by the parameters ("roleid<n>" a player's cached name,
// "num<n>" a shortened count, others as written); the text unchanged without a segment or
// without a UI text for the key.
std::string FormatServerStr(std::string_view str);
// The texts of every segment joined; what stands around the segments is dropped.
std::string FormatMultiServerStr(std::string_view str);
// FormatTime of the whole seconds since a logic frame.
std::string FormatFrame(int32_t beginFrame, bool showAll, bool forceShowMin);

// The display name of a reward entry; with haveCount the UI text "NameCount" of the name
// and the count.
std::string GetDropName(int32_t dropType, int32_t dropParam, int32_t dropCount, bool haveCount);
// The entry's image URL; "" when it has no picture.
std::string GetDropIcon(int32_t dropType, int32_t dropParam);
// 1 to 4: green, blue, purple, gold.
int32_t GetDropQuality(int32_t dropType, int32_t dropParam);
// The count, or "xN ~ M" for a random drop whose parameter gives a range.
std::string GetDropShowCount(int32_t dropType, int32_t dropParam, int32_t dropCount);
// The icon item name of the currency in the package "avatar"; "" for one without.
std::string GetCurrencyIcon(int32_t type);
// The small icon beside a price; "ui://" alone for a kind without one.
std::string GetCostIcon(int32_t dropType, int32_t dropParam);

}  // namespace UICommonFun

}  // namespace game
