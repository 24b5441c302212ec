#pragma once
#include <cstdint>

namespace platform::ui {
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild home's shop tab: the goods of the guild shop for guild coins, the higher slots
// opening with the guild's level; the coin display leads to the donation window.
class UITongShopTemp {
public:
    static constexpr int32_t TONG_SHOP_ID = 3;
    static constexpr int32_t kErrorSlotLocked = 92;
    static constexpr int32_t kCardDetailSound = 99;
    static constexpr int32_t kRulePage = 4;

    void Init(platform::ui::Component* temp);
    void UnInit() {}
    void RefreshInfo();
    void OnNotifyUI(int32_t evt);

    void RefreshCurrency();
    void OnShopListRender(int index, platform::ui::Object* row);
    void OnBuyBtnClick(int32_t slot);
    // The guild level that opens the slot (from 1); 0 for a slot that is always open.
    static int32_t SlotLockLevel(int32_t slot);
    static bool IsSlotLocked(int32_t slot);

    platform::ui::Component* _myTemp = nullptr;
    platform::ui::TextField* _selfCurrency = nullptr;
    platform::ui::List* _shopList = nullptr;
};

}  // namespace game
