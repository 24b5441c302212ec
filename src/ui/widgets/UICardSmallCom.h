#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

// Draws the small card of deck previews, statistics, matchmaking and profiles: frame, icon, star
// level, level and class, with an optional tap that reports the card id. Static: nothing is kept
// between calls.
class UICardSmallCom {
public:
    using ClickEvent = std::function<void(int32_t cardID)>;

    // Frames by quality 1 to 4, in the package "avatar".
    static constexpr std::array<const char*, 4> BG_PATH = {"i_djk_lv", "i_djk_lan", "i_djk_zi",
                                                           "i_djk_jin"};
    static constexpr const char* kPkgUrl = "ui://avatar/";

    // Nothing for a card without a row (the component keeps what it showed). A negative skin is
    // the player's skin in use for an owned card.
    static void ShowCard(int32_t cardID, int32_t starLevel, int32_t cardLevel,
                         platform::ui::Component* com, ClickEvent fnClick, int32_t skinID);
    // Greys the whole component.
    static void MakeGray(platform::ui::Component* com);
};

}  // namespace game
