#include "ui/activity/UILoopPvPMainPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RankData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/activity/LoopActivityCommon.h"
#include "ui/battle/MatchWindowCommon.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

constexpr int32_t kTopPlaces = 3;
constexpr int32_t kNoBattlesLeftError = 107;

DataManager* Data() {
    return DataManager::Inst;
}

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

void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, p1, p2);
    }
}

}  // namespace

void UILoopPvPMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        const std::string n = std::to_string(i + 1);
        _rankAvatar[i] = UIBind::Child<Component>(m_View, "head" + n);
        _rankName[i] = UIBind::Child<TextField>(m_View, "name" + n);
        _rankPoint[i] = UIBind::Child<TextField>(m_View, "cup" + n);
    }
    _selfRank = UIBind::Child<TextField>(m_View, "rankValue");
    _selfRankPoint = UIBind::Child<TextField>(m_View, "myCup");
    _battleCount = UIBind::Child<TextField>(m_View, "count");
    _currencyValue = UIBind::Child<TextField>(m_View, "currencyValue");
    _timeLeft = UIBind::Child<TextField>(m_View, "TimeLeft");
    _red = UIBind::Child<Image>(m_View, "red");
    _redPass = UIBind::Child<Image>(m_View, "redPass");
    _cardList = UIBind::Child<List>(m_View, "cardsList");
    for (const char* name : {"LoopIndex", "rank", "GroupType"}) {
        UIBind::Ctrl(m_View, name);
    }
    if (_cardList != nullptr) {
        _cardList->itemRenderer = [this](int index, Object* row) {
            if (index >= 0 && index < static_cast<int>(_showCardList.size())) {
                LoopActivity::RenderCard(_showCardList[static_cast<std::size_t>(index)], row);
            }
        };
    }
    const auto bind = [this](const char* name, auto action) {
        Button* button = UIBind::Child<Button>(m_View, name);
        if (button != nullptr) {
            button->onClick.Add(action);
        }
        return button;
    };
    _refreshBtn = bind("refreshBtn", [this] {
        if (DataManager* data = Data()) {
            data->m_Activity.RequestChangeUseLoopCard();
        }
        RefreshList();
    });
    _battleBtn = bind("fightBtn", [this] { OnFightBtnClick(); });
    bind("backBtn", [this] { Hide(); });
    bind("EpicBtn", [] { Open(UI_WND::WT_LoopGiftPanel); });
    bind("ShopBtn", [] { Open(UI_WND::WT_LoopShopWnd); });
    bind("RankBtn",
         [] { Open(UI_WND::WT_ActivityRankPanel, RankData::rgLoopPvp, kRankPrizeType); });
    bind("PassportBtn", [this] { Open(UI_WND::WT_LoopPassportMain, _showLoopIndex == 0 ? 2 : 4); });
    bind("RewardBtn", [] { Open(UI_WND::WT_ActivityAwardPanel, kRewardListPage); });
    bind("ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
}

void UILoopPvPMainPanel::UnInit() {
    // A window destroyed while shown still gives its background back.
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

void UILoopPvPMainPanel::OnShow() {
    UIBasePanel::OnShow();
    _showLoopIndex = m_ShowParam1;
    UIComFill::SetPage(m_View, "LoopIndex", _showLoopIndex);
    _bgTexture.Load(_bg, std::nullopt);
    if (DataManager* data = Data()) {
        data->m_Rank.RequestRankPage(RankData::rgLoopPvp, 1);
    }
    RefreshRank();
    RefreshList();
    RefreshRed();
    RefreshCurrency();
    _endTime = LoopActivity::PeriodEnd();
}

void UILoopPvPMainPanel::OnHide() {
    UIBasePanel::OnHide();
    _bgTexture.Release();
}

void UILoopPvPMainPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_endTime > 0) {
        LoopActivity::ShowTimeLeft(_timeLeft, _endTime);
    }
}

void UILoopPvPMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRankData:
        case EVENT_TYPE_N_RespondGetPlayerName:
            RefreshRank();
            break;
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
            RefreshCurrency();
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncPassportInfo:
        case EVENT_TYPE_N_OnSyncPassportMask:
            RefreshRed();
            break;
        case EVENT_TYPE_W_OnRecurActivityTimeChange:
            Hide();
            break;
        default:
            break;
    }
}

void UILoopPvPMainPanel::RefreshRank() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RankData::RankInfo& info = data->m_Rank.GetRankInfo(RankData::rgLoopPvp);
    SetText(_selfRank,
            info.selfRank > 0 ? std::to_string(info.selfRank) : UICommonFun::GetUIStr("RankL2"));
    SetText(_selfRankPoint, std::to_string(data->m_Activity.m_LoopBattleCup));
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        UIAvatarCom::AvatarComRender(-1, 0, _rankAvatar[i], nullptr);
        SetText(_rankName[i], UICommonFun::GetUIStr("Top3L5"));
        SetText(_rankPoint[i], "0");
    }
    CacheData& cache = data->m_Cache;
    const auto page = info.pageDatas.find(1);
    if (page != info.pageDatas.end()) {
        const std::size_t shown = std::min<std::size_t>(page->second.size(), kTopPlaces);
        UIComFill::SetPage(m_View, "rank", static_cast<int>(shown));
        for (std::size_t i = 0; i < shown; ++i) {
            const RankData::RankRoleData& row = page->second[i];
            if (const CacheData::RoleNameCache* role = cache.GetRoleCache(row.roleID)) {
                SetText(_rankName[i], role->RoleName);
                UIAvatarCom::PlayerComRender(row.roleID, 0, _rankAvatar[i], nullptr);
            } else {
                cache.AddRequestRoleCache(row.roleID, 0);
            }
            SetText(_rankPoint[i], std::to_string(row.point));
        }
    }
    cache.DoRequestRoleCache();
}

void UILoopPvPMainPanel::RefreshList() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t limit = DayLimit();
    const int32_t played = data->m_Activity.m_DayLoopBattleCount;
    if (_battleBtn != nullptr) {
        _battleBtn->SetGrayed(played >= limit);
    }
    if (_battleCount != nullptr) {
        _battleCount->SetVar("count", std::to_string(limit - played));
    }
    _showCardList = LoopActivity::DayCards();
    if (_cardList != nullptr) {
        _cardList->SetNumItems(static_cast<int>(_showCardList.size()));
    }
    UIComFill::SetPage(m_View, "GroupType", data->m_Activity.m_LoopCardGroupIndex);
}

void UILoopPvPMainPanel::RefreshRed() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    if (_red != nullptr) {
        _red->SetVisible(data->m_Rebate.IsRebateGroupCanCollect(kRewardGroup));
    }
    if (_redPass != nullptr) {
        _redPass->SetVisible(LoopActivity::PassportNotice());
    }
}

void UILoopPvPMainPanel::RefreshCurrency() {
    const DataManager* data = Data();
    if (data != nullptr) {
        SetText(_currencyValue, std::to_string(data->m_Player.GetCurrency(
                                    LoopActivity::CoinOf(_showLoopIndex == 0 ? 1 : 3))));
    }
}

void UILoopPvPMainPanel::OnFightBtnClick() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    if (data->m_Activity.m_DayLoopBattleCount >= DayLimit()) {
        UICommonFun::ShowError(kNoBattlesLeftError);
        return;
    }
    MatchWindowCommon::RequestMatch(LoopActivity::kPvPQueue, true);
    // The wait window leaves the queue it is shown with, so it is told the event's queue.
    Open(UI_WND::WT_SearchPanel, LoopActivity::kPvPQueue);
}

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
