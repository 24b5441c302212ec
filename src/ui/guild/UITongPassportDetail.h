#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
}  // namespace platform::ui

namespace game {

// How today's guild passport experience splits into its three sources: the daily counter, the
// advert donation and the gold donation, one bar each.
class UITongPassportDetail : public UIBasePanel {
public:
    static constexpr int kRows = 3;
    // The advert donation fills its bar with one claim, the gold donation with three.
    static constexpr int32_t kAdDonateMax = 40;
    static constexpr int32_t kGoldDonateMax = 60;
    static constexpr int32_t kGoldDonateStep = 20;

    UITongPassportDetail() : UIBasePanel(UI_WND::WT_TongPassportDetail) {}

    void Init() override;
    void OnShow() override;
    void OnDetailRender(int index, platform::ui::Object* row);

    // Today's experience against the daily maximum, then each source's share against its own.
    std::vector<std::string> GetReportTexts() const override;

    // A source's share of today's experience and the most it gives, by row.
    struct Source {
        int32_t value = 0;
        int32_t max = 0;
    };
    static Source GetSource(int index);
    static std::string SourceName(int index);

    platform::ui::List* _detailList = nullptr;
};

}  // namespace game
