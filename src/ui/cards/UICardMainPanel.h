#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class ComboBox;
class Component;
class Controller;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The card collection and the battle decks: the ten slots of the deck in use, five deck tabs a
// page (the second page bought with reward 86), the deck's make-up by occupation, and every
// collectable card in one section per occupation. A card's detail window sends a card back here
// through ShowUseCard: into a free slot, or, with a full deck, into the slot the player taps
// next while the slots wobble.
class UICardMainPanel : public UIBasePanel {
public:
    static constexpr int32_t kUnlockRebateID = 86;
    static constexpr int32_t kGuideMainLineQuest = 103;
    static constexpr int32_t kGuideID = 43;
    static constexpr int32_t kDetailSound = 99;
    static constexpr int32_t kTabsPerPage = 5;
    static constexpr int32_t kOccupationCount = 9;
    // The wobble of a slot while a card waits for one.
    static constexpr float kShakeAngle = 3.0f;
    static constexpr float kShakeInTime = 0.115f;
    static constexpr float kShakeSwingTime = 0.23f;

    UICardMainPanel();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;
    // The deck in use with its filled slots, and the owned and total cards.
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    void RefreshTabBtn();
    void TabListOnRender(int index, platform::ui::Object* row);
    void OnGroupBtnClick();
    void OnSwitchBtnClick();
    void OnAddBtnClick();
    void RequestUnlock();
    void OnModifyNameBtnClick();
    void OnLifeBtnClick();
    void RefreshUsedCards();
    void UsedCardOnRender(int index, platform::ui::Object* row);
    void PlayShakeAni(platform::ui::Object* row);
    // Puts the card into the deck in use: a free slot takes it at once, a full deck lets the
    // player choose the slot. Nothing for a card the player has no record of.
    void ShowUseCard(int32_t cardID);
    void RefreshSelectedBox(int32_t cardID);
    void ReplaceUseCard(int32_t replaceCardID);
    void OnCancelSelectedBtnClick();
    void ResetFullOccTypes();
    void OnCareerComboChanged();
    void RefreshCardsPanel();
    void FullOccCardList(int index, platform::ui::Object* row);
    void CardListOnRender(int index, platform::ui::Object* row);
    void ShowCardDetail(int32_t cardID, bool showOperate);

    int32_t _selectedCardID = 0;
    int32_t _curShowGroupIndex = 1;
    int32_t _showOccType = 0;
    std::vector<int32_t> _allOccTypes;
    std::vector<int32_t> _tempSeasonCardList;
    std::vector<int32_t> _tempShowCardIDs;
    std::vector<int32_t> _tempOwnerList;
    std::vector<int32_t> _tempNoHaveList;
    std::vector<int32_t> _tempAllCardIDs;
    std::array<int32_t, kOccupationCount> _occCounts{};

    platform::ui::Component* _subWnd = nullptr;
    platform::ui::List* _tabList = nullptr;
    platform::ui::List* _usedList = nullptr;
    platform::ui::TextField* _towerLife = nullptr;
    platform::ui::TextField* _haveCount = nullptr;
    platform::ui::TextField* _cardGroup = nullptr;
    platform::ui::ComboBox* _careerCombo = nullptr;
    platform::ui::List* _cardList = nullptr;
    platform::ui::Component* _selectedCard = nullptr;
    platform::ui::Button* _switchBtn = nullptr;
    platform::ui::Button* _addBtn = nullptr;
    platform::ui::Button* _modifyNameBtn = nullptr;
    platform::ui::Controller* _selectedBox = nullptr;
};

}  // namespace game
