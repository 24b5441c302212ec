/*
 * Draws one reward's three drop counts and its button title for each of the two ways to donate,
 * then passes a press on to the rebate store. RefreshSide does the drawing from configuration rows
 * and the claim count, so both sides follow the same path and the window keeps no numbers of its
 * own. A press sends a request only; the new count shows when the rebate sync event brings
 * RefreshInfo round again. Init has to run first, since it finds the fields and buttons that the
 * redraw writes to.
 */
#include "ui/guild/UITongDonate.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::SetText;

namespace {

constexpr int32_t kAdRebate = RebateData::TONG_DONATE_AD_REBATE_ID;
constexpr int32_t kGoldRebate = RebateData::TONG_DONATE_GOLD_REBATE_ID;
constexpr auto kTongExp = static_cast<int32_t>(LogicDef::DROP_TYPE::dtAddTongExp);
constexpr auto kPassportExp = static_cast<int32_t>(LogicDef::DROP_TYPE::dtAddTongPassportExp);
constexpr auto kCurrency = static_cast<int32_t>(LogicDef::DROP_TYPE::dtCurrency);
constexpr auto kTongCoin = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong);

// A donation button's title: the claims made today of the reward's limit. Empty without the row.
std::string SideTitle(int32_t rebateID, const char* titleKey) {
    // The limit comes from the configuration row and the claims from the store, so both are
    // needed. The counts go into the localized format in that order: 2 claims of a limit of 5 pass
    // 2, then 5.
    const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    const DataManager* data = Data();
    if (row == nullptr || data == nullptr) {
        return {};
    }
    return UICommonFun::FormatStr(UICommonFun::GetUIStr(titleKey),
                                  data->m_Rebate.GetRebateCount(rebateID), row->limitcount);
}

}  // namespace

int32_t UITongDonate::GetDropCount(const PresentSetting* present, int32_t dropType,
                                   int32_t dropParam) {
    return TongWindowFun::PresentDropCount(present, dropType, dropParam);
}

void UITongDonate::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    // The gold fields sit under "adtL" and the advert fields under "adtR". Both groups use the
    // same child names, so the parent alone decides which side a field belongs to. The two
    // donation buttons hang from the root view instead.
    auto* gold = UIBind::Child<Component>(m_View, "adtL");
    _gold_exp = UIBind::Child<TextField>(gold, "addExpValue");
    _gold_passexp = UIBind::Child<TextField>(gold, "medalValue");
    _gold_tongcurrency = UIBind::Child<TextField>(gold, "contributeValue");
    auto* ad = UIBind::Child<Component>(m_View, "adtR");
    _ad_exp = UIBind::Child<TextField>(ad, "addExpValue");
    _ad_passexp = UIBind::Child<TextField>(ad, "medalValue");
    _ad_tongcurrency = UIBind::Child<TextField>(ad, "contributeValue");
    _goldBtn = UIBind::Child<Button>(m_View, "diamondBtn");
    _adBtn = UIBind::Child<Button>(m_View, "adtBtn");
    if (_adBtn != nullptr) {
        // The two donation handlers are static and need nothing from the window, so their lambdas
        // capture nothing; the close button's does, because it hides this window.
        _adBtn->onClick.Add([] { OnAdClick(); });
    }
    if (_goldBtn != nullptr) {
        _goldBtn->onClick.Add([] { OnGoldClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UITongDonate::OnShow() {
    UIBasePanel::OnShow();
    RefreshInfo();
    if (DataManager* data = Data()) {
        data->m_Tong.ChangeDonateNotice(false);
    }
}

void UITongDonate::OnNotifyUI(int32_t evt) {
    // The rebate sync is the one event that redraws here, and it moves the claim counts in the
    // titles after a donation.
    if (evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshInfo();
    }
}

void UITongDonate::RefreshInfo() {
    RefreshSide(kAdRebate, _adBtn, "ad_donate", _ad_exp, _ad_passexp, _ad_tongcurrency);
    RefreshSide(kGoldRebate, _goldBtn, "gold_donate", _gold_exp, _gold_passexp, _gold_tongcurrency);
}

// Follows the reward's row to its present and reads three drops from it. A missing row or present
// leaves the counts at 0, so the fields show "+0" and not the numbers of an earlier draw. A
// present with 50 guild experience and no other matching drop gives "+50", "+0", "+0".
void UITongDonate::RefreshSide(int32_t rebateID, platform::ui::Button* button, const char* titleKey,
                               platform::ui::TextField* exp, platform::ui::TextField* passExp,
                               platform::ui::TextField* tongCurrency) {
    const DataManager* data = Data();
    int32_t tongExp = 0;
    int32_t passportExp = 0;
    int32_t coins = 0;
    if (const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID)) {
        if (const PresentSetting* present =
                FindRow(&ConfigExport::GetPresentSetting, row->presentid)) {
            tongExp = GetDropCount(present, kTongExp, 0);
            passportExp = GetDropCount(present, kPassportExp, 0);
            // Currency drops share one type, so the parameter picks out the guild coin; the two
            // experience drops use parameter 0.
            coins = GetDropCount(present, kCurrency, kTongCoin);
        }
        // Set only when both row and store exist, the same conditions SideTitle checks, so its
        // empty result never replaces a title already on the button.
        if (button != nullptr && data != nullptr) {
            button->SetTitle(SideTitle(rebateID, titleKey));
        }
    }
    SetText(exp, "+" + std::to_string(tongExp));
    SetText(passExp, "+" + std::to_string(passportExp));
    SetText(tongCurrency, "+" + std::to_string(coins));
}

void UITongDonate::OnAdClick() {
    DataManager* data = Data();
    // The store decides whether the reward can be claimed before the advert request goes out; a
    // refusal ends the click here.
    if (data != nullptr && data->m_Rebate.CanGetRebate(kAdRebate, true, true)) {
        data->m_Rebate.RequestFinishAD(kAdRebate, 0);
    }
}

// Checks the claim before asking, so the confirmation box does not open for a donation the store
// refuses.
void UITongDonate::OnGoldClick() {
    const DataManager* data = Data();
    if (data == nullptr || !data->m_Rebate.CanGetRebate(kGoldRebate, true, true)) {
        return;
    }
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::GetUIStr("gold_donate_msg"),
        [] {
            // Runs when the player confirms, later than the click, so the store is looked up again
            // and not kept from the outer scope.
            if (DataManager* now = Data()) {
                now->m_Rebate.RequestRebate(kGoldRebate, 0, 1);
            }
        },
        nullptr);
}

std::vector<std::string> UITongDonate::GetReportTexts() const {
    // Read from the rows and the store: the window-shown line comes before the first redraw.
    return {SideTitle(kAdRebate, "ad_donate"), SideTitle(kGoldRebate, "gold_donate")};
}

}  // namespace game
