#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

struct CardSetting;

// Draws a card of the game into a large card component: frame, art, name, class, level and
// upgrade progress, for one of the player's cards, an empty deck slot, a card not owned, a card
// offered in a shop or a draw, and a card on the battle field. Static: nothing is kept between
// calls.
class UICardCom {
public:
    using ImageTable = std::array<const char*, 4>;

    // By quality 1 to 4 (green, blue, purple, gold), in the package "card".
    static constexpr ImageTable CARD_BG = {"i_kp_km1", "i_kp_km2", "i_kp_km3", "i_kp_km4"};
    static constexpr ImageTable CARD_TOP_BG = {"i_kp_bglv2", "i_kp_bglan2", "i_kp_bgzi2",
                                               "i_kp_bgjin2"};
    static constexpr ImageTable CARD_BTM_BG = {"i_kp_bglv1", "i_kp_bglan1", "i_kp_bgzi1",
                                               "i_kp_bgjin1"};
    static constexpr ImageTable CARD_LV_ICON = {"i_yx_jydlv", "i_yx_jydlan", "i_yx_jydzi",
                                                "i_yx_jydjin"};
    static constexpr ImageTable CARD_LV_BAR = {"i_yx_jyt1", "i_yx_jyt2", "i_yx_jyt3", "i_yx_jyt4"};
    // Only the first entry is drawn, whatever the quality.
    static constexpr ImageTable CARD_LV_ARROW = {"i_yx_jtlv", "i_yx_jtlan", "i_yx_jtzi",
                                                 "i_yx_jtjin"};
    static constexpr ImageTable CLASS_BG = {"i_txk_lv", "i_txk_lan", "i_txk_zi", "i_txk_jin"};
    // The colour bands of the card windows.
    static constexpr ImageTable COLOR_BG2 = {"i_yx_bq1", "i_yx_bq2", "i_yx_bq3", "i_yx_bq4"};
    // By occupation 1 to 8.
    static constexpr std::array<const char*, 8> CLASS_ICON = {
        "icon_zy_zs", "icon_zy_qs", "icon_zy_dz", "icon_zy_lr",
        "icon_zy_fs", "icon_zy_ss", "icon_zy_gj", "icon_zy_xz"};

    static constexpr const char* kPkgUrl = "ui://card/";
    // The width of a full upgrade bar.
    static constexpr int32_t kLvBarWidth = 116;

    // "state" pages.
    static constexpr int kStateShop = 0;
    static constexpr int kStateOwn = 1;
    static constexpr int kStateNotOwned = 2;
    static constexpr int kStateMaxLevel = 3;
    static constexpr int kStateBattle = 4;

    // The URL of an entry of a quality table ("ui://card/" alone outside 1 to 4) and of the
    // class icon ("ui://card/" alone outside 1 to 8): a bad row draws nothing rather than
    // reading outside the tables.
    static std::string QualityUrl(const ImageTable& table, int32_t quality);
    static std::string ClassIconUrl(int32_t occupation);

    // One of the player's cards: its copies, level and skin, or level 1 without copies when not
    // owned. With showSeasonST a season special card below the season level shows that level.
    static void ShowSelfCard(int32_t cardID, platform::ui::Component* com, bool showSeasonST);
    static void ShowEmptyCard(platform::ui::Component* com);
    static void ShowNotHaveCard(int32_t cardID, platform::ui::Component* com);
    // The card's name, or "NameCount" with the count above 1.
    static void ShowShopCard(int32_t cardID, int32_t count, bool isNew, bool isLock,
                             platform::ui::Component* com);
    static void ShowBattleCard(int32_t cardID, int32_t level, int32_t skinID,
                               platform::ui::Component* com);
    // Drops every tap handler, the tweens and the rotation, and hides the marks.
    static void Reset(platform::ui::Component* com);
    static void RefreshBase(const CardSetting& card, platform::ui::Component* com, int32_t skinID);
    static void RefreshLevel(const CardSetting& card, int32_t lv, int32_t count,
                             platform::ui::Component* com);
};

}  // namespace game
