/*
 * Lists the rewards named in SHOW_REBATE_IDS, one row for each, and leads from a row to the window
 * where its video is offered. OnShow sets the number of rows, and OnListRender draws each from its
 * config row and the store's count. A press passes the row's index to OnGoBtnClick, which looks
 * the id up in the same array, so the order of that array ties rows, texts and targets together.
 * Counts are read as a row is drawn; the class handles no sync event of its own.
 */
#include "ui/shop/UIAdsDetail.h"

#include "config/ConfigManager.h"
#include "config/tables/RebateSetting.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shop/AdWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using namespace AdWindowCommon;

constexpr int kColedUsedUp = 0;
constexpr int kColedLeft = 1;

// The row holds only a key into the rebate texts; without a config manager the description is
// empty.
std::string Desc(const RebateSetting& row) {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetStr(LAN_TYPE::RebateTB, row.desc)
               : std::string();
}

// Without a store nothing counts as used, so a row then shows all its videos as left.
int32_t Used(int32_t rebateID) {
    const RebateData* rebates = Rebates();
    return rebates != nullptr ? rebates->GetRebateCount(rebateID) : 0;
}

}  // namespace

void UIAdsDetail::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _adList = UIBind::Child<List>(m_View, "List");
    if (_adList != nullptr) {
        _adList->itemRenderer = [this](int index, Object* row) { OnListRender(index, row); };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIAdsDetail::OnShow() {
    UIBasePanel::OnShow();
    if (_adList != nullptr) {
        _adList->SetNumItems(static_cast<int>(SHOW_REBATE_IDS.size()));
    }
}

std::vector<std::string> UIAdsDetail::GetReportTexts() const {
    std::vector<std::string> texts;
    for (int32_t id : SHOW_REBATE_IDS) {
        // An id without a config row is left out of the report. A task with 2 of 5 videos used
        // ends in " 2/5".
        if (const RebateSetting* row = Rebate(id)) {
            texts.push_back(Desc(*row) + " " + std::to_string(Used(id)) + "/" +
                            std::to_string(row->limitcount));
        }
    }
    return texts;
}

void UIAdsDetail::OnListRender(int index, platform::ui::Object* row) {
    using namespace platform::ui;
    auto* com = dynamic_cast<Component*>(row);
    if (com == nullptr || index < 0 || index >= static_cast<int>(SHOW_REBATE_IDS.size())) {
        return;
    }
    // A reused row acts on what it shows now, or not at all.
    auto* go = UIBind::Child<Button>(com, "gotoBtn");
    if (go != nullptr) {
        go->onClick.Clear();
    }
    // The ids do not run on evenly, so they cannot be worked out from the index: index 4 is 104,
    // but index 5 is 109.
    const int32_t id = SHOW_REBATE_IDS[static_cast<std::size_t>(index)];
    const RebateSetting* setting = Rebate(id);
    if (setting == nullptr) {
        return;
    }
    const int32_t used = Used(id);
    UIComFill::SetText(com, "desc", Desc(*setting));
    if (auto* bar = UIBind::Child<ProgressBar>(com, "bar")) {
        bar->SetMax(static_cast<float>(setting->limitcount));
        bar->SetValue(static_cast<float>(used));
    }
    // With a limit of 5, 4 used still leaves one, while 5 used turns the page and leaves the
    // button without an action, since it was cleared above.
    const bool left = used < setting->limitcount;
    UIComFill::SetPage(com, "coled", left ? kColedLeft : kColedUsedUp);
    if (left && go != nullptr) {
        go->onClick.Add([this, index] { OnGoBtnClick(index); });
    }
}

void UIAdsDetail::OnGoBtnClick(int index) {
    if (index < 0 || index >= static_cast<int>(SHOW_REBATE_IDS.size())) {
        return;
    }
    const int32_t id = SHOW_REBATE_IDS[static_cast<std::size_t>(index)];
    // Tested before any window is hidden, so a reward without a row does not close what the player
    // has open.
    if (Rebate(id) == nullptr) {
        return;
    }
    // Hidden before the target is opened; the other way round, the new window could be hidden with
    // the rest.
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->HideAllQueueWnd();
    }
    // Several rewards share a place: both quest rewards lead to the quest window, both resets to
    // the shop, and a won or lost battle to the prematch window.
    switch (id) {
        case RebateData::QUEST_DAY_BOX_REBATE_ID:
        case RebateData::DOUBLE_QUEST_REBATE_ID:
            Open(UI_WND::WT_QuestPanel, 1);
            break;
        case RebateData::RESET_BUY_HERO_REBATE_ID:
        case RebateData::RESET_SHOP_REBATE_ID:
            Open(UI_WND::WT_ShopPanel, 3);
            break;
        case RebateData::ADD_COCOUNT_REBATE_ID:
            UICommonFun::ShowCoPreMatchPanel();
            break;
        case RebateData::BATTLE_WIN_REBATE_ID:
        case RebateData::BATTLE_LOSE_REBATE_ID:
            Open(UI_WND::WT_PrematchPanel, 0);
            break;
        case RebateData::TONG_DONATE_AD_REBATE_ID:
            UICommonFun::ShowTongPanel();
            break;
        default:
            // The other tasks have no place of their own.
            break;
    }
}

}  // namespace game
