// The shared texts, formats and table look-ups of UICommonFun.
#include "config/UICommonTexts.h"

#include <charconv>
#include <ctime>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/UIDef.h"

namespace game {

namespace {

// Turns language-file texts, table rows, numbers, durations and ids into the strings, models and
// colours that are shown. Most wording comes from detail::GetStr, which yields an empty text while
// ConfigManager::Inst is null, and then passes through FormatStr into FillPlaces, where the
// arguments take their numbered places. Model look-ups follow ids from row to row and end in null
// at the first missing one. Nothing here keeps state between calls, but results depend on the
// loaded configuration and, for clock times, on the local time zone.
constexpr int64_t kThousand = 1000;

// Pads only values below 10 and cuts nothing off. Callers pass remainders of positive durations or
// clock fields, so a minus sign never has to be padded.
std::string TwoDigits(int32_t value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Without a precision, to_chars writes the fewest digits that read back to the same T, so the
// value must arrive in its own type. The buffer has ample room for that form of a float or double.
template <class T>
std::string Shortest(T value) {
    char text[48];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

// Requiring stop to reach the end refuses trailing characters such as "12a". from_chars itself
// takes no sign or leading space here and reports 4294967296 as out of range. Leading zeros pass:
// "007" is 7.
std::optional<uint32_t> UICommonFun::detail::ReadUnsigned(std::string_view text) {
    uint32_t value = 0;
    const char* last = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || stop != last) {
        return std::nullopt;
    }
    return value;
}

std::string UICommonFun::detail::GetStr(LAN_TYPE type, const std::string& key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(type, key) : "";
}

std::string UICommonFun::GetUIStr(const std::string& key) {
    return detail::GetStr(LAN_TYPE::UI, key);
}

std::string UICommonFun::GetGuideStr(const std::string& key) {
    return detail::GetStr(LAN_TYPE::GuideTB, key);
}

// Copies the text from left to right and never rescans what it has written: "{0}/{1}" with "a{1}"
// and "b" becomes "a{1}/b".
std::string UICommonFun::detail::FillPlaces(std::string_view text,
                                            std::span<const std::string> args) {
    if (args.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            // Takes the nearest closing brace. In "{{0}" the first brace yields "{0", which is no
            // number, so it is copied alone and the scan then finds the real place one character
            // later.
            const std::size_t close = text.find('}', i + 1);
            const std::string_view digits = close != std::string_view::npos
                                                ? text.substr(i + 1, close - i - 1)
                                                : std::string_view();
            // "{01}" is not the place of argument 1.
            const std::optional<uint32_t> index =
                digits.size() > 1 && digits[0] == '0' ? std::nullopt : detail::ReadUnsigned(digits);
            // An index without an argument leaves the place visible in the text, brace by brace,
            // instead of dropping it.
            if (index && *index < args.size()) {
                out.append(args[*index]);
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string UICommonFun::GetRedeemName(uint32_t goodsID) {
    const ConfigExport* tables = ConfigManager::Tables();
    const RedeemSetting* redeem =
        tables != nullptr ? tables->GetRedeemSetting(static_cast<int32_t>(goodsID)) : nullptr;
    // A found row is also taken as proof that ConfigManager::Inst is set, which the last line
    // relies on.
    if (redeem == nullptr) {
        return GetUIStr("gift");
    }
    return ConfigManager::Inst->GetStr(LAN_TYPE::RedeemTB, redeem->desc);
}

int32_t UICommonFun::GetEmojiID(std::string_view msg) {
    static constexpr std::string_view kBegin = "{emoji='";
    static constexpr std::string_view kEnd = "'}";
    const std::size_t begin = msg.find(kBegin);
    if (begin == std::string_view::npos) {
        return 0;
    }
    const std::size_t first = begin + kBegin.size();
    // Searching from behind the opening marker keeps an earlier "'}" in the message from being
    // matched.
    const std::size_t end = msg.find(kEnd, first);
    if (end == std::string_view::npos) {
        return 0;
    }
    int32_t id = 0;
    const char* last = msg.data() + end;
    auto [stop, error] = std::from_chars(msg.data() + first, last, id);
    return error == std::errc() && stop == last ? id : 0;
}

std::string UICommonFun::FormatTimeCn(int32_t passSecond, bool showAll, bool forceShowMin) {
    if (passSecond <= 0) {
        return "0";
    }
    const int32_t s = passSecond % 60;
    const int32_t m = passSecond / 60 % 60;
    const int32_t h = passSecond / 3600 % 24;
    const int32_t days = passSecond / 86400;
    // The order of the branches matters: below this pair days is 0, so h holds all the hours.
    // Without showAll smaller parts are dropped: 3725 seconds passes 1 and 2, losing the 5
    // seconds, while 45 seconds with forceShowMin passes 0 and 45.
    if (days > 0 && showAll) {
        return FormatStr(GetUIStr("formatTimeCnAll"), days, h, m, s);
    }
    if (days > 0) {
        return FormatStr(GetUIStr("formatTimeCn"), days, h);
    }
    if (showAll) {
        return FormatStr(GetUIStr("formatTimeCnHAll"), h, m, s);
    }
    if (h > 0) {
        return FormatStr(GetUIStr("formatTimeCnH"), h, m);
    }
    if (forceShowMin || m > 0) {
        return FormatStr(GetUIStr("formatTimeCnM"), m, s);
    }
    return FormatStr(GetUIStr("formatTimeCnS"), s);
}

std::string UICommonFun::FormatLinuxTime(int64_t time) {
    if (time <= 0) {
        return "";
    }
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return "";
    }
    // Month to second fill places {0} to {4}, so the language text decides their order. tm_mon
    // counts from 0, hence the added 1.
    return FormatStr(GetUIStr("linuxTime"), TwoDigits(local.tm_mon + 1), TwoDigits(local.tm_mday),
                     TwoDigits(local.tm_hour), TwoDigits(local.tm_min), TwoDigits(local.tm_sec));
}

const NpcRepresent* UICommonFun::GetCardRepresent(int32_t cardID, int32_t skinID) {
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
    if (card == nullptr) {
        return nullptr;
    }
    // The skin only affects which NPC id is chosen; from there the template's representid leads to
    // the model. tables needs no second check, since a card was found in it.
    const NpcTemplate* npc =
        tables->GetNpcTemplate(ConfigManager::Inst->GetCardNpcID(card, skinID));
    return npc != nullptr ? tables->GetNpcRepresent(npc->representid) : nullptr;
}

const NpcRepresent* UICommonFun::GetPetRepresent(int32_t petID) {
    const PetSetting* pet = FindRow(&ConfigExport::GetPetSetting, petID);
    const NpcTemplate* npc =
        pet != nullptr ? FindRow(&ConfigExport::GetNpcTemplate, pet->npcid) : nullptr;
    return npc != nullptr ? FindRow(&ConfigExport::GetNpcRepresent, npc->representid) : nullptr;
}

std::string UICommonFun::GetServerName(int32_t serverIndex) {
    // An empty text counts as a missing name, which is how servers without their own entry reach
    // the default.
    const std::string name = GetUIStr("ServerName" + std::to_string(serverIndex));
    return !name.empty() ? name : FormatStr(GetUIStr("defaultServerName"), serverIndex);
}

std::string UICommonFun::GetEmojiPath(std::string_view msg) {
    return GetEmojiPath(GetEmojiID(msg));
}

std::string UICommonFun::GetEmojiPath(int32_t id) {
    // A message without a readable marker arrives as id 0, so an entry 0 in EMOJI_PATH would give
    // every such message a picture.
    const auto it = UIDef::EMOJI_PATH.find(id);
    return it != UIDef::EMOJI_PATH.end() ? "ui://chat/" + it->second : "";
}

std::string UICommonFun::FormatNum(int64_t value) {
    if (value < 0) {
        return "0";
    }
    if (value < kThousand) {
        return std::to_string(value);
    }
    if (value < 10 * kThousand) {
        // Tenths of a thousand, rounded half up: 1050 is 1.1K, 9999 is 10.0K.
        const int64_t tenths = (value + 50) / 100;
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "K";
    }
    struct Unit {
        int64_t from;
        int64_t divisor;
        const char* suffix;
    };
    // Must stay sorted from largest to smallest, because the first match wins. Each threshold is
    // ten times its divisor, so at least two digits remain, and the division cuts off rather than
    // rounds: 9999999 is "9999K" and 10000000 is "10M".
    static constexpr Unit kUnits[] = {
        {10'000'000'000'000, 1'000'000'000'000, "T"},
        {10'000'000'000, 1'000'000'000, "G"},
        {10'000'000, 1'000'000, "M"},
        {10'000, 1'000, "K"},
    };
    for (const Unit& unit : kUnits) {
        if (value >= unit.from) {
            return std::to_string(value / unit.divisor) + unit.suffix;
        }
    }
    return std::to_string(value);
}

std::string UICommonFun::FormatTime(int32_t passSecond, bool showAll, bool forceShowMin) {
    if (passSecond <= 0) {
        return "0";
    }
    const std::string ss = TwoDigits(passSecond % 60);
    const int32_t m = passSecond / 60 % 60;
    const int32_t h = passSecond / 3600 % 24;
    if (passSecond >= 86400) {
        return FormatStr(GetUIStr("formatTime"), passSecond / 86400, TwoDigits(h), TwoDigits(m),
                         ss);
    }
    // Examples without showAll: 3725 is "01:02:05", 65 is "01:05", and 45 is "45", or "00:45" with
    // forceShowMin. With showAll, 45 is "00:00:45".
    if (!showAll && h == 0) {
        return forceShowMin || m > 0 ? TwoDigits(m) + ":" + ss : ss;
    }
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + ss;
}

std::string UICommonFun::GetNearTime(int32_t leftTime) {
    // The limits are exclusive, so an exact unit is told in the next smaller one: 86400 gives 24
    // hours and 0 minutes, 60 gives 60 seconds. 90000 gives 1 day and 1 hour.
    if (leftTime > 86400) {
        return FormatStr(GetUIStr("nearday"), leftTime / 86400, leftTime % 86400 / 3600);
    }
    if (leftTime > 3600) {
        return FormatStr(GetUIStr("nearhour"), leftTime / 3600, leftTime % 3600 / 60);
    }
    if (leftTime > 60) {
        return FormatStr(GetUIStr("nearmin"), leftTime / 60, leftTime % 60);
    }
    return FormatStr(GetUIStr("nearsecond"), leftTime);
}

platform::engine::Color UICommonFun::FormatColor(std::string_view str) {
    // The length check covers every character the loop reads, up to index 6. Characters after the
    // seventh are ignored.
    if (str.size() < 7 || str[0] != '#') {
        return platform::engine::Color::White();
    }
    float channels[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
        const char* first = str.data() + 1 + 2 * i;
        uint32_t channel = 0;
        auto [stop, error] = std::from_chars(first, first + 2, channel, 16);
        // Both characters must be hex digits; "1G" parses as 1 but stops early and is refused.
        // "#FF8000" gives 1.0, about 0.502 and 0.0.
        if (error != std::errc() || stop != first + 2) {
            return platform::engine::Color::White();
        }
        channels[i] = static_cast<float>(channel) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1.0f};
}

std::string UICommonFun::GetShowID(uint32_t id) {
    // Every prefix must keep exactly four characters, because GetRealID cuts that many. Id 12345
    // ends in 5 and becomes "765512345".
    static constexpr const char* kPrefixes[10] = {"4320", "6421", "7442", "2113", "1244",
                                                  "7655", "8756", "1357", "8658", "1269"};
    return kPrefixes[id % 10] + std::to_string(id);
}

uint32_t UICommonFun::GetRealID(std::string_view id) {
    // Four prefix characters and at least one digit are needed. A remainder that is not a 32-bit
    // decimal number also gives 0.
    if (id.size() < 5) {
        return 0;
    }
    return detail::ReadUnsigned(id.substr(4)).value_or(0);
}

std::string UICommonFun::FormatShortest(double value) {
    return Shortest(value);
}

// Kept apart from the double version because widening first would expose the float's rounding:
// 0.1f gives "0.1" here, but "0.10000000149011612" as a double.
std::string UICommonFun::FormatShortest(float value) {
    return Shortest(value);
}

}  // namespace game
