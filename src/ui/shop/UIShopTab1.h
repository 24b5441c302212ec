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

// The shop's cup pass tab: a ladder of steps unlocked by the player's cups, each with a free
// reward and a premium one that the bought pass unlocks. Reward group 110, then 111 once every
// reward of 110 has been collected.
class UIShopTab1 {
public:
    static constexpr int32_t FIRST_GROUP = 110;
    static constexpr int32_t SECOND_GROUP = 111;
    static constexpr int32_t BG_TEXTURE = 64;
    static constexpr float ROW_HEIGHT = 220.0f;

    void Init(platform::ui::Component* subTemp);
    void UnInit();
    void RefreshPanel();
    void OnNotifyUI(int32_t evt);

    void OnBuyBtnClick();
    // The controller page of a reward slot: 2 claimed, 1 claimable, 0 not yet.
    static int RewardState(int32_t rebateID);

    platform::ui::Component* _subTemp = nullptr;
    platform::ui::Loader* _bg = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::Component* _listSub = nullptr;
    platform::ui::List* _itemList = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;

    int32_t _curShowGroupID = FIRST_GROUP;
    std::vector<int32_t> _normalIDList;
    std::vector<int32_t> _specialIDList;
    int32_t _curRedeemID = 0;
    bool _isLock = true;

private:
    void OnItemListRender(int index, platform::ui::Object* row);

    // Whether the header picture holds a reference.
    bool _bgLoaded = false;
};

}  // namespace game
