/*
 * Adds a card list to the waiting window: a derived class names the ids through UseCards,
 * RefreshUseCards keeps a copy, and the list's renderer draws each slot from that copy.
 */
#include "ui/battle/UICardWaitPanel.h"

#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UICardSmallCom.h"

namespace game {

void UICardWaitPanel::Init() {
    UIMatchWaitPanel::Init();
    _cardsList = UIBind::Child<platform::ui::List>(m_View, "cardsList");
    if (_cardsList != nullptr) {
        _cardsList->itemRenderer = [this](int index, platform::ui::Object* item) {
            _RenderUseCardItem(index, item);
        };
    }
}

void UICardWaitPanel::RefreshPanel() {
    // The cup count comes from drawing the avatar and is needed for the buffs below.
    const int32_t cup = DrawAvatarAndGetCup();
    RefreshUseCards();
    CollectUnlockedBuffs(cup);
}

void UICardWaitPanel::RefreshUseCards() {
    // Replaced before the count is set, since the renderer reads this copy by index.
    _useCards = UseCards();
    if (_cardsList != nullptr) {
        _cardsList->SetNumItems(static_cast<int>(_useCards.size()));
    }
}

void UICardWaitPanel::_RenderUseCardItem(int index, platform::ui::Object* item) {
    if (index < 0 || static_cast<std::size_t>(index) >= _useCards.size()) {
        return;
    }
    UICardSmallCom::ShowCard(_useCards[index], 0, 0, dynamic_cast<platform::ui::Component*>(item),
                             nullptr, -1);
}

}  // namespace game
