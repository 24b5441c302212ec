#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/ConfigManager.h"
#include "platform/engine/MathColor.h"

namespace game {

struct NpcRepresent;

// The shared texts, formats and table look-ups that the stores, the world and the windows all
// use: texts of the language files and their placeholders, durations and clock times, counts,
// emoji, shown player ids, colours, and the models, packs and servers the tables name. They read
// the configuration alone.
namespace UICommonFun {

namespace detail {

// The text of the key in that language file; "" without a configuration.
std::string GetStr(LAN_TYPE type, const std::string& key);

// The whole text as an unsigned 32-bit decimal number.
std::optional<uint32_t> ReadUnsigned(std::string_view text);

// Each "{n}" with n below the number of arguments becomes args[n], in one pass.
std::string FillPlaces(std::string_view text, std::span<const std::string> args);
template <class T>
std::string ArgText(const T& value) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
        return std::to_string(value);
    } else {
        return std::string(std::string_view(value));
    }
}

}  // namespace detail

// The text of the key in the UI language file; "" when absent.
std::string GetUIStr(const std::string& key);
// The tip text of the key in the tutorial's language file; "" when absent.
std::string GetGuideStr(const std::string& key);
// Fills the "{0}", "{1}", ... places of the text with the arguments (texts or integers). A
// filled-in argument is not read again for places, so a name holding "{1}" shows as written;
// every other brace stays as the text has it.
template <class... Args>
std::string FormatStr(std::string_view content, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{detail::ArgText(args)...};
    return detail::FillPlaces(content, texts);
}
// FormatStr of the key's text in that language file.
template <class... Args>
std::string FormatStr2(LAN_TYPE type, const std::string& key, const Args&... args) {
    return FormatStr(detail::GetStr(type, key), args...);
}

// The display name of a purchasable pack: its description in the pack language file, or the
// UI text "gift" when the pack table has no such row.
std::string GetRedeemName(uint32_t goodsID);

// The decimal number between "{emoji='" and "'}"; 0 when a marker is missing or the text
// between them is not a number.
int32_t GetEmojiID(std::string_view msg);

// A duration in words: the UI text of its longest part ("formatTimeCn..."); "0" for 0 or
// less.
std::string FormatTimeCn(int32_t passSecond, bool showAll, bool forceShowMin);
// A Unix time as the device's local month, day and clock time (UI text "linuxTime", two
// digits each); "" for 0 or less.
std::string FormatLinuxTime(int64_t time);

// The model of the card in the skin (the skin's model when the skin has a row), or null.
const NpcRepresent* GetCardRepresent(int32_t cardID, int32_t skinID);
// The model of the pet, or null.
const NpcRepresent* GetPetRepresent(int32_t petID);

// The UI text "ServerName<index>", or else "defaultServerName" with the index.
std::string GetServerName(int32_t serverIndex);
// "ui://chat/" and the picture of the emoji in the text or of the number; "" for none.
std::string GetEmojiPath(std::string_view msg);
std::string GetEmojiPath(int32_t id);
// A count shortened with K, M, G or T; "0" below 0.
std::string FormatNum(int64_t value);
// A duration as [HH:]MM:SS or SS, or the UI text "formatTime" from a day on; "0" for 0 or
// less.
std::string FormatTime(int32_t passSecond, bool showAll, bool forceShowMin);
// A rough remaining time in its two largest units ("nearday" ... "nearsecond").
std::string GetNearTime(int32_t leftTime);
// The colour of "#RRGGBB"; white for anything else.
platform::engine::Color FormatColor(std::string_view str);
// A player id as players see it: a prefix chosen by its last digit, then the id.
std::string GetShowID(uint32_t id);
// The id behind a shown id; 0 when it is not one.
uint32_t GetRealID(std::string_view id);

// The shortest decimal text that reads back as the same number ("2.5", "55"), with a point
// whatever the locale.
std::string FormatShortest(double value);
std::string FormatShortest(float value);

}  // namespace UICommonFun

}  // namespace game
