/*
 * Turns the stored result of the last battle into one advert reward and offers it. The result, the
 * cups lost and the videos used are read from the rebate store on each call, so the window holds
 * no copy of them. OnShow draws through RefreshPanel, which ends the offer by itself when no
 * reward applies or its videos are used up. Accepting passes the reward's id to the store,
 * declining sends a reset to the server, and both then hide the window.
 */
#include "ui/shop/UIAfterBattleAd.h"

#include "config/tables/RebateSetting.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/shop/AdWindowCommon.h"

namespace game {

namespace {

using namespace AdWindowCommon;

// The values of m_BattleFinishState that earn an offer; OfferedRebate answers 0 for the rest.
constexpr int32_t kWon = 1;
constexpr int32_t kLost = 2;

}  // namespace

void UIAfterBattleAd::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _adBtn = UIBind::Child<Button>(m_View, "adBtn");
    _adBtnCount = UIBind::Child<TextField>(m_View, "adBtn.value");
    _loseCount = UIBind::Child<TextField>(m_View, "loseValue");
    _buyAdBtn = UIBind::Child<Button>(m_View, "buyAdBtn");
    _stateCtrl = UIBind::Ctrl(m_View, "state");
    if (_adBtn != nullptr) {
        _adBtn->onClick.Add([this] { OnSureBtnClick(); });
    }
    if (_buyAdBtn != nullptr) {
        _buyAdBtn->onClick.Add([this] { OnBuyAdsBtn(); });
    }
    for (const char* name : {"refuseBtn", "closeBtn"}) {
        if (auto* button = UIBind::Child<Button>(m_View, name)) {
            button->onClick.Add([this] { OnCloseBtnClick(); });
        }
    }
}

void UIAfterBattleAd::OnShow() {
    UIBasePanel::OnShow();
    RefreshPanel();
}

void UIAfterBattleAd::OnHide() {
    UIBasePanel::OnHide();
    // Accepting and declining both end in Hide, so the check for a waiting offer sits here and not
    // in the two handlers.
    if (RebateData* rebates = Rebates()) {
        rebates->CheckAutoShowSpecialTrigger();
    }
}

std::vector<std::string> UIAfterBattleAd::GetReportTexts() const {
    // Told as the window comes up, before it has drawn: read from the store.
    const RebateData* rebates = Rebates();
    const int32_t rebateID = OfferedRebate();
    if (rebates == nullptr || rebateID == 0) {
        return {"no offer"};
    }
    const bool lost = rebates->m_BattleFinishState == kLost;
    std::vector<std::string> texts{lost ? "lost" : "won"};
    if (lost) {
        texts.push_back("cups -" + std::to_string(rebates->m_LoseCup));
    }
    if (const RebateSetting* row = Rebate(rebateID)) {
        texts.push_back("videos " + VideosLeft(*row, rebates->GetRebateCount(rebateID)));
    }
    return texts;
}

std::string UIAfterBattleAd::VideosLeft(const RebateSetting& row, int32_t used) {
    // With a limit of 5 and 2 used this gives "(3/5)".
    return "(" + std::to_string(row.limitcount - used) + "/" + std::to_string(row.limitcount) + ")";
}

int32_t UIAfterBattleAd::OfferedRebate() {
    const RebateData* rebates = Rebates();
    const int32_t state = rebates != nullptr ? rebates->m_BattleFinishState : 0;
    return state == kLost  ? RebateData::BATTLE_LOSE_REBATE_ID
           : state == kWon ? RebateData::BATTLE_WIN_REBATE_ID
                           : 0;
}

void UIAfterBattleAd::RefreshPanel() {
    const RebateData* rebates = Rebates();
    const int32_t rebateID = OfferedRebate();
    if (rebates == nullptr || rebateID == 0) {
        // Runs the same path as a click on refuse, so the server is sent the reset even though the
        // player saw no offer.
        OnCloseBtnClick();
        return;
    }
    const bool lost = rebates->m_BattleFinishState == kLost;
    if (_stateCtrl != nullptr) {
        _stateCtrl->SetSelectedIndex(lost ? kStateLose : kStateWin);
    }
    if (lost && _loseCount != nullptr) {
        _loseCount->SetText("-" + std::to_string(rebates->m_LoseCup));
    }
    const RebateSetting* row = Rebate(rebateID);
    const int32_t used = rebates->GetRebateCount(rebateID);
    // At the limit nothing is left to watch: 5 used of 5 ends the offer. Past this check at least
    // one video remains, so the button is not drawn with "(0/5)".
    if (row == nullptr || used >= row->limitcount) {
        OnCloseBtnClick();
        return;
    }
    if (_adBtnCount != nullptr) {
        _adBtnCount->SetText(VideosLeft(*row, used));
    }
}

void UIAfterBattleAd::OnSureBtnClick() {
    if (RebateData* rebates = Rebates()) {
        rebates->RequestFinishAD(OfferedRebate(), 0);
    }
    Hide();
}

void UIAfterBattleAd::OnCloseBtnClick() {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_reset_reabte_battle_state, {}, true);
    }
    Hide();
}

void UIAfterBattleAd::OnBuyAdsBtn() {
    // The offer is not hidden here, so it can still be accepted or refused afterwards.
    Open(UI_WND::WT_NoAdsPopupPanel);
}

}  // namespace game
