#pragma once
#include <cstdint>
#include <vector>

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class Object;
class ProgressBar;
}  // namespace platform::ui

namespace game {

// The shop's login-day fund tab: two paid funds side by side (reward groups 120 and 121), each
// unlocking a ladder of rewards earned by the total number of login days.
class UIShopTab3 {
public:
    static constexpr int32_t LEFT_GROUP = 120;
    static constexpr int32_t RIGHT_GROUP = 121;
    static constexpr int32_t TOP_BG = 310;

    void Init(platform::ui::Component* subTemp);
    void UnInit();
    void RefreshPanel();
    void ScrollTo(bool isBottom, bool isAni);
    void OnNotifyUI(int32_t evt);

    // A tier is unlocked once its pack has been bought.
    bool IsTierUnlocked(int32_t packID) const;
    // 2 claimed up, 1 claimable, 0 not claimable.
    int GetRebateState(int32_t rebateID) const;
    // Buys the tier's pack while it can be bought; nothing otherwise.
    void OnBuyBtnClick(int32_t rebateID);

    platform::ui::Component* _subTemp = nullptr;
    platform::ui::Loader* _topHeaderBG = nullptr;
    platform::ui::List* _tabList = nullptr;
    platform::ui::ProgressBar* _progressBar = nullptr;
    platform::ui::Button* _buyBtn30 = nullptr;
    platform::ui::Button* _buyBtn98 = nullptr;
    std::vector<int32_t> _rebate30IDs;
    std::vector<int32_t> _rebate98IDs;

private:
    void ListRender(int index, platform::ui::Object* row);
    void DrawReward(platform::ui::Component* button, int32_t rebateID) const;

    int32_t _buy30RebateID = 0;
    int32_t _buy98RebateID = 0;
    // Whether the header picture holds a reference.
    bool _bgLoaded = false;
};

}  // namespace game
