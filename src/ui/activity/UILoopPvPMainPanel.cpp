/*
 * Fills the event's PvP window from the data store and wires its buttons. Init binds the view's
 * children, OnShow takes the variant from the show parameter and draws each part, and later
 * notifications redraw through the base class or, for rank data and player names, through
 * RefreshRank. The variant index chooses both the coin and the passport: index 0 stands for period
 * kind 1, any other index for kind 3. The store is read again at each refresh and at the fight
 * tap, so no battle count or cup number is kept here.
 */
#include "ui/activity/UILoopPvPMainPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RankData.h"
#include "platform/ui/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextField.h"
#include "ui/activity/ActivityTopThree.h"
#include "ui/activity/LoopActivityCommon.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/MatchWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

constexpr std::size_t kTopPlaces = ActivityTopThree::kPlaces;
constexpr int32_t kNoBattlesLeftError = 107;

DataManager* Data() {
    return DataManager::Inst;
}

// Without a config the limit is 0, which even a count of 0 battles meets, so the fight button then
// answers with the error instead of queueing.
int32_t DayLimit() {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetConfig(Key::cksLoopActivityBattleDayCount)
               : 0;
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

}  // namespace

void UILoopPvPMainPanel::Init() {
    using namespace platform::ui;
    UILoopMainPanelBase::Init();
    // The children are numbered from 1 while the arrays start at 0: index 0 holds "head1", "name1"
    // and "cup1".
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        const std::string n = std::to_string(i + 1);
        _rankAvatar[i] = UIBind::Child<Component>(m_View, "head" + n);
        _rankName[i] = UIBind::Child<TextField>(m_View, "name" + n);
        _rankPoint[i] = UIBind::Child<TextField>(m_View, "cup" + n);
    }
    _selfRank = UIBind::Child<TextField>(m_View, "rankValue");
    _selfRankPoint = UIBind::Child<TextField>(m_View, "myCup");
    _red = UIBind::Child<Image>(m_View, "red");
    UIBind::Ctrl(m_View, "LoopIndex");
    UIBind::Ctrl(m_View, "rank");
    BindButton("RankBtn", [] {
        LoopActivity::Open(UI_WND::WT_ActivityRankPanel, RankData::rgLoopPvp, kRankPrizeType);
    });
    // The index is read at the tap, not when the button is bound, so the passport opened follows
    // the variant of the latest show.
    BindButton("PassportBtn", [this] {
        LoopActivity::Open(UI_WND::WT_LoopPassportMain,
                           LoopActivity::PassportOf(_showLoopIndex == 0 ? 1 : 3));
    });
    BindButton("RewardBtn",
               [] { LoopActivity::Open(UI_WND::WT_ActivityAwardPanel, kRewardListPage); });
    BindButton("ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
}

void UILoopPvPMainPanel::UnInit() {
    // A window destroyed while shown still gives its background back.
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

void UILoopPvPMainPanel::OnShow() {
    UIBasePanel::OnShow();
    // This must come before the refreshes below: RefreshCurrency and the passport button choose by
    // this index, which otherwise still holds the previous show's variant.
    _showLoopIndex = m_ShowParam1;
    UIComFill::SetPage(m_View, "LoopIndex", _showLoopIndex);
    _bgTexture.Load(_bg, std::nullopt);
    // Asks for the first rank page only. RefreshRank below draws what the store already holds, and
    // the rank sync event draws it again with the newer data.
    if (DataManager* data = Data()) {
        data->m_Rank.RequestRankPage(RankData::rgLoopPvp, 1);
    }
    RefreshRank();
    RefreshList();
    RefreshRed();
    RefreshCurrency();
    StartCountDown();
}

void UILoopPvPMainPanel::OnHide() {
    UIBasePanel::OnHide();
    // Pairs with the Load in OnShow, so the background is held only while the window is shown.
    _bgTexture.Release();
}

void UILoopPvPMainPanel::OnNotifyUI(int32_t evt) {
    UILoopMainPanelBase::OnNotifyUI(evt);
    // Player names have an event of their own, so the top three is redrawn when either the ranks
    // or the names change.
    if (evt == EVENT_TYPE_N_OnSyncRankData || evt == EVENT_TYPE_N_RespondGetPlayerName) {
        RefreshRank();
    }
}

void UILoopPvPMainPanel::RefreshRank() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RankData::RankInfo& info = data->m_Rank.GetRankInfo(RankData::rgLoopPvp);
    // A rank of 0 or less counts as unranked and shows the "RankL2" text in place of a number.
    SetText(_selfRank,
            info.selfRank > 0 ? std::to_string(info.selfRank) : UICommonFun::GetUIStr("RankL2"));
    SetText(_selfRankPoint, std::to_string(data->m_Activity.m_LoopBattleCup));
    ActivityTopThree::Fill(m_View, info, _rankAvatar, _rankName, _rankPoint, nullptr);
}

void UILoopPvPMainPanel::RefreshList() {
    if (const DataManager* data = Data()) {
        const int32_t limit = DayLimit();
        const int32_t played = data->m_Activity.m_DayLoopBattleCount;
        // With a limit of 10 and 3 battles played this passes false and 7; at 10 played it passes
        // true and 0.
        ShowDayCards(played >= limit, limit - played);
    }
}

void UILoopPvPMainPanel::RefreshRed() {
    // The base refreshes its own marks first; the one added here shows while reward group 122 has
    // something to collect.
    UILoopMainPanelBase::RefreshRed();
    const DataManager* data = Data();
    if (_red != nullptr && data != nullptr) {
        _red->SetVisible(data->m_Rebate.IsRebateGroupCanCollect(kRewardGroup));
    }
}

void UILoopPvPMainPanel::RefreshCurrency() {
    const DataManager* data = Data();
    if (data != nullptr) {
        // The same index rule as the passport button, so the coin and the passport belong to one
        // period kind.
        SetText(_currencyValue, std::to_string(data->m_Player.GetCurrency(
                                    LoopActivity::CoinOf(_showLoopIndex == 0 ? 1 : 3))));
    }
}

void UILoopPvPMainPanel::OnFightBtnClick() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // The count is compared at the tap, not taken from the drawn cards: with a limit of 10, 9
    // battles played still queue and 10 show the error. Nothing is requested and no window opens
    // in that case.
    if (data->m_Activity.m_DayLoopBattleCount >= DayLimit()) {
        UICommonFun::ShowError(kNoBattlesLeftError);
        return;
    }
    MatchWindowCommon::RequestMatch(LoopActivity::kPvPQueue, true);
    // The wait window leaves the queue it is shown with, so it is told the event's queue.
    LoopActivity::Open(UI_WND::WT_SearchPanel, LoopActivity::kPvPQueue);
}

// Uses m_ShowParam1 because _showLoopIndex keeps its former value until OnShow copies the
// parameter.
std::vector<std::string> UILoopPvPMainPanel::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Read from the store: the line is told as the window shows, before its first drawing.
    return {"variant " + std::to_string(m_ShowParam1),
            "matches left " + std::to_string(DayLimit() - data->m_Activity.m_DayLoopBattleCount),
            "card group " + std::to_string(LoopActivity::DayGroupID())};
}

}  // namespace game
