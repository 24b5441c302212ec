#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

class Npc;

// A card as it fights: a unit on the battlefield with its live attributes from the server, or a
// card in hand at a given level. For a unit it lists that side's deployed units to switch
// between, and offers to sell the player's own.
class UICardDetailBattle : public UIBasePanel {
public:
    UICardDetailBattle();

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    // The card's name, its level and the attributes shown.
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    void RefreshCardBase(int32_t cardID, int32_t level, int32_t star);
    void RefreshServerAttr();
    void RenderUsedList(int index, platform::ui::Object* row);
    void OnClickUsedListItem();
    void OnSellBtnClick();

    // 100 / attack speed to two decimals, halves to even, without trailing zeros; "" for a speed
    // of 0 or less.
    static std::string FormatUnitSpeed(int32_t attackSpeed);

    uint32_t _npcID = 0;
    int32_t _cardID = 0;
    int32_t _skinID = 0;
    int32_t _cardLevel = 1;
    bool _showSellBtn = false;
    bool _isSelfCardList = false;
    std::vector<uint32_t> _allCardList;

    platform::ui::Component* _card = nullptr;
    platform::ui::Button* _sellBtn = nullptr;
    platform::ui::TextField* _skillDesc = nullptr;
    platform::ui::TextField* _passiveDesc1 = nullptr;
    platform::ui::TextField* _passiveDesc2 = nullptr;
    platform::ui::Loader* _classBg = nullptr;
    platform::ui::Loader* _classIcon = nullptr;
    platform::ui::TextField* _attackLa = nullptr;
    platform::ui::TextField* _typeLa = nullptr;
    platform::ui::TextField* _shieldLa = nullptr;
    platform::ui::TextField* _lifeLa = nullptr;
    platform::ui::TextField* _speedLa = nullptr;
    platform::ui::TextField* _classLa = nullptr;
    platform::ui::Component* _star = nullptr;
    platform::ui::List* _usedList = nullptr;
    platform::ui::Controller* _starCtrl = nullptr;
    platform::ui::Controller* _haveTabList = nullptr;
};

}  // namespace game
