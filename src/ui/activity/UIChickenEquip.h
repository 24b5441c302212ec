#pragma once
#include <cstdint>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
}  // namespace platform::ui

namespace game {

// Which equipment the battle royale features on each weekday: seven entries, Monday first, the
// day of the server time on the local clock selected at show.
class UIChickenEquip : public UIBasePanel {
public:
    UIChickenEquip() : UIBasePanel(UI_WND::WT_ChickenEquip) {}

    void Init() override;
    void OnShow() override;

    // Monday 0 to Sunday 6, for a server time on the local clock.
    static int32_t WeekdayFromMonday(int32_t serverTime);

    platform::ui::List* _equipList = nullptr;
};

}  // namespace game
