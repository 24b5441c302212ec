#pragma once
#include <cstdint>
#include <vector>

#include "ui/battle/UIMatchWaitPanel.h"

namespace game {

// A wait window that shows, beside the timer, the cards its queue plays with ("cardsList") and
// always lists the unlocked scene buffs; its frame and marker centre are fixed.
class UICardWaitPanel : public UIMatchWaitPanel {
public:
    using UIMatchWaitPanel::UIMatchWaitPanel;

    void Init() override;
    void RefreshPanel() override;
    void RefreshUseCards();
    void _RenderUseCardItem(int index, platform::ui::Object* item);

    platform::ui::List* _cardsList = nullptr;

protected:
    // The card ids of the list, slot by slot.
    virtual std::vector<int32_t> UseCards() const = 0;

private:
    std::vector<int32_t> _useCards;
};

}  // namespace game
