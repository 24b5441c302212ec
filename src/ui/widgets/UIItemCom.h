#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::ui {
class Component;
class List;
class Object;
}  // namespace platform::ui

namespace game {

struct RankPrizePresent;

// Draws one reward entry (drop type, parameter, count) into an item component: its icon, quality
// frame, count, the odds of a random drop and a card's class marks; a tap shows the entry's tip,
// or a card's detail window. It also fills a list with the shown entries of a reward package.
// Everything is redrawn from the arguments: the class keeps no state.
class UIItemCom {
public:
    static constexpr const char* pkg = "avatar/";
    // By quality 1 to 4.
    static constexpr std::array<const char*, 4> ITEM_QUALITY_BG = {"i_djk_lv", "i_djk_lan",
                                                                   "i_djk_zi", "i_djk_jin"};
    static constexpr std::array<const char*, 4> ITEM_CARD_ICON = {"i_cards_lv", "i_cards_lan",
                                                                  "i_cards_zi", "i_cards_jin"};

    // Draws the entry; the component's earlier tap handlers go, and with enableClick a tap does
    // OnClickItemCom of this entry.
    static void RefreshItemCom(platform::ui::Component* obj, int32_t dropType, int32_t dropParam,
                               int32_t dropCount, bool enableClick);
    // A card opens its detail window; other kinds show their tip at the touch point.
    static void OnClickItemCom(int32_t dropType, int32_t dropParam, int32_t dropCount);
    // The title of the entry's tip when a tap shows one (desc is its description); none when the
    // tap does nothing.
    static std::optional<std::string> GetItemTipTitle(int32_t dropType, int32_t dropParam,
                                                      const std::string& desc);
    // The tip's description; "" for kinds without one.
    static std::string GetItemTipDesc(int32_t dropType, int32_t dropParam, int32_t dropCount);
    // The two daily-benefit counters are prices, never rewards shown; nor is the invalid type.
    static bool IsShowDropType(int32_t dropType);
    // The list shows one item per shown entry of the reward package (none for a missing row).
    static void FullPresentItemList(int32_t presentID, platform::ui::List* list);
    // The item renderer of such a list: the index-th shown entry of the list's package.
    static void OnPresentItemRender(int index, platform::ui::Object* obj);
    // The list shows a rank prize: its two drops (those shown in reward lists, of a real drop
    // type, with a count), then its gold and its money when above 0; the list keeps the prize id.
    static void FullRankPrizeItemList(const RankPrizePresent& prize, platform::ui::List* list);
};

}  // namespace game
