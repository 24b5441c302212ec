#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
    // The weekday shown and its row's title; told as the window shows, before its page is set.
    std::vector<std::string> GetReportTexts() const override;

    // Monday 0 to Sunday 6, for a server time on the local clock.
    static int32_t WeekdayFromMonday(int32_t serverTime);
    // The weekday of the server time now (of the device's clock without a world).
    static int32_t Today();

    platform::ui::List* _equipList = nullptr;
};

}  // namespace game
