/*
 * Draws a small window with one progress bar for each source of today's guild passport experience.
 * Showing it sets the row count, and the list calls OnDetailRender, which takes a name from
 * SourceName and a value and maximum from GetSource. The report texts use the same two methods, so
 * the report and the bars agree as long as the store does not change. Nothing is cached: each
 * drawing reads the rebate data anew.
 */
#include "ui/guild/UITongPassportDetail.h"

#include <string>

#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"

namespace game {

void UITongPassportDetail::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _detailList = UIBind::Child<List>(m_View, "list");
    if (_detailList != nullptr) {
        _detailList->itemRenderer = [this](int index, Object* row) { OnDetailRender(index, row); };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UITongPassportDetail::OnShow() {
    UIBasePanel::OnShow();
    if (_detailList != nullptr) {
        // The row count is fixed, but setting it at each show draws the rows again with current
        // values.
        _detailList->SetNumItems(kRows);
    }
}

UITongPassportDetail::Source UITongPassportDetail::GetSource(int index) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    const RebateData& rebate = data->m_Rebate;
    switch (index) {
        case 0:
            // This source is a running day count, and its maximum comes from the config, or is 0
            // without a config manager.
            return {
                rebate.GetDayLimitCount(dlcTongPassportExpCount),
                ConfigManager::Inst != nullptr
                    ? ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cksTongPassportDayLimitExp)
                    : 0};
        case 1:
            // Claims are turned into experience: no claim gives 0 of 40, one claim gives 40 of 40.
            return {kAdDonateMax * rebate.GetRebateCount(RebateData::TONG_DONATE_AD_REBATE_ID),
                    kAdDonateMax};
        default:
            // Each claim adds 20, so two claims give 40 of 60. Both callers pass only 0 to 2, so
            // this case stands for row 2.
            return {kGoldDonateStep * rebate.GetRebateCount(RebateData::TONG_DONATE_GOLD_REBATE_ID),
                    kGoldDonateMax};
    }
}

std::string UITongPassportDetail::SourceName(int index) {
    // Text keys count from 1 while rows count from 0: row 0 reads "TongPassportAvenue1".
    return UICommonFun::GetUIStr("TongPassportAvenue" + std::to_string(index + 1));
}

void UITongPassportDetail::OnDetailRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    if (row == nullptr || DataManager::Inst == nullptr || index < 0 || index >= kRows) {
        return;
    }
    const Source source = GetSource(index);
    UIComFill::SetText(row, "desc", SourceName(index));
    if (auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "bar")) {
        bar->SetMax(static_cast<float>(source.max));
        bar->SetValue(static_cast<float>(source.value));
    }
}

std::vector<std::string> UITongPassportDetail::GetReportTexts() const {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    // The day total comes from its own getters and is not a sum of the rows below it.
    std::vector<std::string> texts = {"today " +
                                      std::to_string(data->m_Rebate.GetDayTongPassportExp()) + "/" +
                                      std::to_string(data->m_Rebate.GetTongPassportDayMaxExp())};
    for (int i = 0; i < kRows; ++i) {
        const Source source = GetSource(i);
        texts.push_back(SourceName(i) + " " + std::to_string(source.value) + "/" +
                        std::to_string(source.max));
    }
    return texts;
}

}  // namespace game
