// The shared texts and formats of UICommonFun: placeholders, the server's text markup, emoji
// pictures, counts, durations, colours, shown player ids, screen points and the card sounds.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/UIDef.h"
#include "core/ZvMath.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIGameHost.h"

namespace game {

namespace {

constexpr std::string_view kTextBegin = "{Text='";
constexpr std::string_view kParamBegin = "Param='";
constexpr int64_t kThousand = 1000;

// The whole text as an unsigned 32-bit decimal number.
std::optional<uint32_t> ReadUnsigned(std::string_view text) {
    uint32_t value = 0;
    const char* last = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || stop != last) {
        return std::nullopt;
    }
    return value;
}

std::string TwoDigits(int32_t value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// The value of one markup parameter: a player's name, a shortened count or the item itself. A
// number that does not read keeps the item, so a malformed server text still shows something.
std::string ParamValue(std::string_view item) {
    if (const std::size_t at = item.find("roleid"); at != std::string_view::npos) {
        const std::optional<uint32_t> roleID = ReadUnsigned(item.substr(at + 6));
        if (!roleID) {
            return std::string(item);
        }
        UIGameHost* host = UIGameHost::Get();
        if (host == nullptr) {
            return "";
        }
        return ZvMath::IS_PLAYER(*roleID) ? host->RequestRoleName(*roleID)
                                          : host->GetCompeteMemberName(*roleID);
    }
    if (const std::size_t at = item.find("num"); at != std::string_view::npos) {
        const std::optional<uint32_t> count = ReadUnsigned(item.substr(at + 3));
        return count ? UICommonFun::FormatNum(*count) : std::string(item);
    }
    return std::string(item);
}

}  // namespace

std::string UICommonFun::FillPlaces(std::string_view text, std::span<const std::string> args) {
    if (args.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            const std::string_view digits = close != std::string_view::npos
                                                ? text.substr(i + 1, close - i - 1)
                                                : std::string_view();
            // "{01}" is not the place of argument 1.
            const std::optional<uint32_t> index =
                digits.size() > 1 && digits[0] == '0' ? std::nullopt : ReadUnsigned(digits);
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

std::string UICommonFun::GetServerName(int32_t serverIndex) {
    const std::string name = GetUIStr("ServerName" + std::to_string(serverIndex));
    return !name.empty() ? name : FormatStr(GetUIStr("defaultServerName"), serverIndex);
}

std::string UICommonFun::FormatServerStr(std::string_view str) {
    const std::size_t begin = str.find(kTextBegin);
    if (begin == std::string_view::npos) {
        return std::string(str);
    }
    const std::size_t keyBegin = begin + kTextBegin.size();
    const std::size_t keyEnd = str.find('\'', keyBegin);
    if (keyEnd == std::string_view::npos) {
        return std::string(str);
    }
    std::string_view params;
    if (const std::size_t at = str.find(kParamBegin, keyEnd); at != std::string_view::npos) {
        const std::size_t first = at + kParamBegin.size();
        if (const std::size_t last = str.find('\'', first); last != std::string_view::npos) {
            params = str.substr(first, last - first);
        }
    }
    const std::string templateText = GetUIStr(std::string(str.substr(keyBegin, keyEnd - keyBegin)));
    if (templateText.empty()) {
        return std::string(str);
    }
    if (params.empty()) {
        return templateText;
    }
    std::vector<std::string> values;
    for (std::size_t from = 0;;) {
        const std::size_t comma = params.find(',', from);
        values.push_back(ParamValue(params.substr(from, comma - from)));
        if (comma == std::string_view::npos) {
            break;
        }
        from = comma + 1;
    }
    return FillPlaces(templateText, values);
}

std::string UICommonFun::FormatMultiServerStr(std::string_view str) {
    std::string out;
    bool found = false;
    for (std::size_t from = 0;;) {
        const std::size_t begin = str.find(kTextBegin, from);
        // A "}" before the segment belongs to no segment and is passed over.
        const std::size_t end =
            begin != std::string_view::npos ? str.find('}', begin) : std::string_view::npos;
        if (end == std::string_view::npos) {
            break;
        }
        out += FormatServerStr(str.substr(begin, end - begin + 1));
        found = true;
        from = end + 1;
    }
    return found ? out : std::string(str);
}

std::string UICommonFun::GetEmojiPath(std::string_view msg) {
    return GetEmojiPath(GetEmojiID(msg));
}

std::string UICommonFun::GetEmojiPath(int32_t id) {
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
    if (!showAll && h == 0) {
        return forceShowMin || m > 0 ? TwoDigits(m) + ":" + ss : ss;
    }
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + ss;
}

std::string UICommonFun::FormatFrame(int32_t beginFrame, bool showAll, bool forceShowMin) {
    const UIGameHost* host = UIGameHost::Get();
    const int64_t elapsed = static_cast<int64_t>(host != nullptr ? host->GetGameLoop() : 0) -
                            static_cast<int64_t>(beginFrame);
    if (elapsed <= 0) {
        return "0";
    }
    return FormatTime(static_cast<int32_t>(elapsed / 16), showAll, forceShowMin);
}

std::string UICommonFun::GetNearTime(int32_t leftTime) {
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
    if (str.size() < 7 || str[0] != '#') {
        return platform::engine::Color::White();
    }
    float channels[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
        const char* first = str.data() + 1 + 2 * i;
        uint32_t channel = 0;
        auto [stop, error] = std::from_chars(first, first + 2, channel, 16);
        if (error != std::errc() || stop != first + 2) {
            return platform::engine::Color::White();
        }
        channels[i] = static_cast<float>(channel) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1.0f};
}

std::string UICommonFun::GetShowID(uint32_t id) {
    static constexpr const char* kPrefixes[10] = {"4320", "6421", "7442", "2113", "1244",
                                                  "7655", "8756", "1357", "8658", "1269"};
    return kPrefixes[id % 10] + std::to_string(id);
}

uint32_t UICommonFun::GetRealID(std::string_view id) {
    if (id.size() < 5) {
        return 0;
    }
    return ReadUnsigned(id.substr(4)).value_or(0);
}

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
    return host->ScreenToEngine(x, toolkit->GetStage().GetScreenHeight() - y);
}

Vector3 UICommonFun::ScreenToLogicPoint(float x, float y) {
    const UIGameHost* host = UIGameHost::Get();
    const platform::engine::Vec3 engine =
        host != nullptr ? host->ScreenToEngine(x, y) : platform::engine::Vec3{};
    return ZvMath::ENGINE_TO_LOGIC(engine.x, engine.y, engine.z);
}

void UICommonFun::StopSound(const std::string& path) {
    (void)path;
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        toolkit->GetSounds().StopAll();
    }
}

void UICommonFun::PlayCardSound(int32_t cardID, bool isPlay) {
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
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
