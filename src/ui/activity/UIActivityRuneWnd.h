#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class TextField;
}  // namespace platform::ui

namespace game {

// The rune daily challenge: the leaderboard's top three and the player's own result, the day's
// card group with the cost of swapping it, the battles left today and the day's two scene buffs,
// with the ways into the fight, the rune shop and the full leaderboard.
class UIActivityRuneWnd : public UIBasePanel {
public:
    static constexpr int32_t kBgTexture = 74;
    static constexpr int32_t kTimeBase = 2147483647;
    static constexpr int32_t kRuneShop = 4;
    static constexpr int32_t kRulePage = 7;

    UIActivityRuneWnd() : UIBasePanel(UI_WND::WT_ActivityRuneWnd) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshRank();
    void RefreshList();
    void RefreshSceneBuff();
    void RefreshGold();
    void OnFightBtnClick();
    // The time text of a rank entry; "" for none.
    static std::string GetRankTime(int32_t param);

    // The battles left today and the top three's names.
    std::vector<std::string> GetReportTexts() const override;

    std::vector<int32_t> _showCardList;
    platform::ui::Loader* _bg = nullptr;
    std::array<platform::ui::Component*, 3> _rankAvatar{};
    std::array<platform::ui::TextField*, 3> _rankName{};
    std::array<platform::ui::TextField*, 3> _rankPoint{};
    std::array<platform::ui::TextField*, 3> _rankParam{};
    platform::ui::TextField* _selfRank = nullptr;
    platform::ui::TextField* _selfRankPoint = nullptr;
    platform::ui::TextField* _selfRankParam = nullptr;
    platform::ui::TextField* _battleCount = nullptr;
    platform::ui::Button* _goldBtn = nullptr;
    platform::ui::Component* _sceneBuff1 = nullptr;
    platform::ui::Component* _sceneBuff2 = nullptr;
    platform::ui::List* _cardList = nullptr;
    platform::ui::TextField* _refreshCost = nullptr;
    platform::ui::Button* _refreshBtn = nullptr;
    platform::ui::Button* _battleBtn = nullptr;

private:
    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
