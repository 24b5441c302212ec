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
        _detailList->SetNumItems(kRows);
    }
}

void UITongPassportDetail::OnDetailRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    const DataManager* data = DataManager::Inst;
    if (row == nullptr || data == nullptr || index < 0 || index >= kRows) {
        return;
    }
    const RebateData& rebate = data->m_Rebate;
    int32_t max = 0;
    int32_t value = 0;
    switch (index) {
        case 0:
            max = ConfigManager::Inst != nullptr
                      ? ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cksTongPassportDayLimitExp)
                      : 0;
            value = rebate.GetDayLimitCount(dlcTongPassportExpCount);
            break;
        case 1:
            max = kAdDonateMax;
            value = kAdDonateMax * rebate.GetRebateCount(RebateData::TONG_DONATE_AD_REBATE_ID);
            break;
        default:
            max = kGoldDonateMax;
            value = kGoldDonateStep * rebate.GetRebateCount(RebateData::TONG_DONATE_GOLD_REBATE_ID);
            break;
    }
    UIComFill::SetText(row, "desc",
                       UICommonFun::GetUIStr("TongPassportAvenue" + std::to_string(index + 1)));
    if (auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "bar")) {
        bar->SetMax(static_cast<float>(max));
        bar->SetValue(static_cast<float>(value));
    }
}

std::vector<std::string> UITongPassportDetail::GetReportTexts() const {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    return {"today " + std::to_string(data->m_Rebate.GetDayTongPassportExp()) + "/" +
            std::to_string(data->m_Rebate.GetTongPassportDayMaxExp())};
}

}  // namespace game
