/*
 * Binds the widgets shared by the event's main windows and routes their clicks and store events.
 * Derived windows supply RefreshList, RefreshCurrency and OnFightBtnClick, which this base calls
 * through virtual dispatch, and they use ShowDayCards and StartCountDown to fill the shared parts.
 * Once StartCountDown has set _endTime, FrameLoop keeps the time left up to date.
 */
#include "ui/activity/UILoopMainPanelBase.h"

#include <string>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/activity/LoopActivityCommon.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"

namespace game {

void UILoopMainPanelBase::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _battleCount = UIBind::Child<TextField>(m_View, "count");
    _currencyValue = UIBind::Child<TextField>(m_View, "currencyValue");
    _timeLeft = UIBind::Child<TextField>(m_View, "TimeLeft");
    _redPass = UIBind::Child<Image>(m_View, "redPass");
    _cardList = UIBind::Child<List>(m_View, "cardsList");
    UIBind::Ctrl(m_View, "GroupType");
    if (_cardList != nullptr) {
        _cardList->itemRenderer = [this](int index, Object* row) {
            // The index is checked against _showCardList because the renderer reads that member at
            // draw time, not a copy made when the list was sized.
            if (index >= 0 && index < static_cast<int>(_showCardList.size())) {
                LoopActivity::RenderCard(_showCardList[static_cast<std::size_t>(index)], row);
            }
        };
    }
    _refreshBtn = BindButton("refreshBtn", [this] {
        if (DataManager* data = DataManager::Inst) {
            data->m_Activity.RequestChangeUseLoopCard();
        }
        RefreshList();
    });
    _battleBtn = BindButton("fightBtn", [this] { OnFightBtnClick(); });
    BindButton("backBtn", [this] { Hide(); });
    BindButton("EpicBtn", [] { LoopActivity::Open(UI_WND::WT_LoopGiftPanel); });
    BindButton("ShopBtn", [] { LoopActivity::Open(UI_WND::WT_LoopShopWnd); });
}

platform::ui::Button* UILoopMainPanelBase::BindButton(const char* name,
                                                      std::function<void()> action) {
    auto* button = UIBind::Child<platform::ui::Button>(m_View, name);
    if (button != nullptr) {
        // Add keeps earlier handlers, so binding the same button twice would run both actions on
        // one click.
        button->onClick.Add(std::move(action));
    }
    return button;
}

void UILoopMainPanelBase::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // An _endTime of 0 means no count-down has been started, and the text is left alone.
    if (_endTime > 0) {
        LoopActivity::ShowTimeLeft(_timeLeft, _endTime);
    }
}

void UILoopMainPanelBase::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
            RefreshCurrency();
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncPassportInfo:
        case EVENT_TYPE_N_OnSyncPassportMask:
            RefreshRed();
            break;
        case EVENT_TYPE_W_OnRecurActivityTimeChange:
            // Cards, coin and count-down belong to the period that has just changed, so the window
            // closes instead of redrawing.
            Hide();
            break;
        default:
            break;
    }
}

void UILoopMainPanelBase::StartCountDown() {
    _endTime = LoopActivity::PeriodEnd();
}

void UILoopMainPanelBase::RefreshRed() {
    if (_redPass != nullptr) {
        _redPass->SetVisible(LoopActivity::PassportNotice());
    }
}

void UILoopMainPanelBase::ShowDayCards(bool fightGrey, int32_t countLeft) {
    if (_battleBtn != nullptr) {
        _battleBtn->SetGrayed(fightGrey);
    }
    if (_battleCount != nullptr) {
        _battleCount->SetVar("count", std::to_string(countLeft));
    }
    // The cards must be stored before SetNumItems, since the renderer looks each one up in
    // _showCardList by index.
    _showCardList = LoopActivity::DayCards();
    if (_cardList != nullptr) {
        _cardList->SetNumItems(static_cast<int>(_showCardList.size()));
    }
    if (const DataManager* data = DataManager::Inst) {
        UIComFill::SetPage(m_View, "GroupType", data->m_Activity.m_LoopCardGroupIndex);
    }
}

}  // namespace game
