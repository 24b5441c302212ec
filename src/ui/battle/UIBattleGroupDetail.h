#pragma once
#include <cstdint>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The detail of one core card's synergy group in the running battle, opened from the battle
// screen's side list: the occupation, the core card's two group skills and whether each works,
// the next target (3 or 5 cards of the occupation) and the members already on the own stage.
// It is drawn once per show and does not follow the stage while it stays open.
class UIBattleGroupDetail : public UIBasePanel {
public:
    static constexpr uint32_t kActiveColor = 0x6EF683;
    static constexpr uint32_t kInactiveColor = 0xADADAD;
    // The star level of a core card whose second skill works.
    static constexpr int32_t kMaxStar = 4;

    UIBattleGroupDetail();

    void Init() override;
    void OnShow() override;

    void RefreshOccBox();
    void CardListOnRender(int index, platform::ui::Object* item);

    int32_t _coreCardID = 0;
    std::vector<int32_t> _showCardList;
    platform::ui::TextField* _titleDesc = nullptr;
    platform::ui::TextField* _cardsTitle = nullptr;
    platform::ui::TextField* _skillDesc1 = nullptr;
    platform::ui::TextField* _skillDesc2 = nullptr;
    platform::ui::Component* _curCard = nullptr;
    platform::ui::Component* _destCard = nullptr;
    platform::ui::List* _cardList = nullptr;
    platform::ui::Component* _buff = nullptr;

private:
    int32_t _occupation = 0;
};

}  // namespace game
