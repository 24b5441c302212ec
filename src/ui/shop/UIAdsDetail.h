#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
}  // namespace platform::ui

namespace game {

// The advert task list: the places where a rewarded video can be watched, each with today's
// videos used of those allowed, and a way to the place while videos remain.
class UIAdsDetail : public UIBasePanel {
public:
    static constexpr std::array<int32_t, 8> SHOW_REBATE_IDS = {100, 101, 102, 103,
                                                               104, 109, 106, 107};

    UIAdsDetail() : UIBasePanel(UI_WND::WT_AdsDetail) {}

    void Init() override;
    void OnShow() override;
    // Each task's description with its videos used of those allowed.
    std::vector<std::string> GetReportTexts() const override;

    void OnListRender(int index, platform::ui::Object* row);
    // Hides the queue windows and opens the task's place; nothing for a reward without a row.
    void OnGoBtnClick(int index);

    platform::ui::List* _adList = nullptr;
};

}  // namespace game
