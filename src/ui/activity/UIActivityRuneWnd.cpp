/*
 * Draws the daily rune challenge from the shared data stores and passes the player's choices on to
 * them. Init finds the view's children and wires the buttons, OnShow asks for the first ranking
 * page and draws at once from what the stores hold, and OnNotifyUI redraws the part whose data has
 * since arrived. The card list works through _showCardList, which RefreshList refills before it
 * sets the row count. The background texture is held from OnShow until OnHide, or until UnInit if
 * that comes first.
 */
#include "ui/activity/UIActivityRuneWnd.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RankData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/activity/ActivityTopThree.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UICardSmallCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

// The header's four arrays of place fields have this length; a larger value here would make Init
// write past their ends.
constexpr int32_t kTopPlaces = 3;

DataManager* Data() {
    return DataManager::Inst;
}

// Yields 0 while there is no config manager. That matters to GetReportTexts, which has no check of
// its own, whereas RefreshList returns before it gets here.
int32_t Setting(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetConfig(key) : 0;
}

// The field members are null until Init has found them, so the refresh methods write through here
// instead of testing each one.
void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

// Does nothing while the window manager is not up. The opened window gives p1 and p2 their
// meaning: the ranking panel reads the board from p1 and the kind of prize from p2.
void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, p1, p2);
    }
}

}  // namespace

void UIActivityRuneWnd::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    // The view numbers its places from 1 and the arrays from 0, so "head1" goes to index 0 and
    // "head3" to index 2.
    for (std::size_t i = 0; i < kTopPlaces; ++i) {
        const std::string n = std::to_string(i + 1);
        _rankAvatar[i] = UIBind::Child<Component>(m_View, "head" + n);
        _rankName[i] = UIBind::Child<TextField>(m_View, "name" + n);
        _rankPoint[i] = UIBind::Child<TextField>(m_View, "score" + n);
        _rankParam[i] = UIBind::Child<TextField>(m_View, "time" + n);
    }
    _selfRank = UIBind::Child<TextField>(m_View, "rankvalue");
    _selfRankPoint = UIBind::Child<TextField>(m_View, "MyScore");
    _selfRankParam = UIBind::Child<TextField>(m_View, "MyTime");
    _battleCount = UIBind::Child<TextField>(m_View, "count");
    _refreshCost = UIBind::Child<TextField>(m_View, "GoldValue");
    _sceneBuff1 = UIBind::Child<Component>(m_View, "sceneBuff1");
    _sceneBuff2 = UIBind::Child<Component>(m_View, "sceneBuff2");
    _cardList = UIBind::Child<List>(m_View, "cardsList");
    for (const char* name : {"rank", "cost", "state"}) {
        UIBind::Ctrl(m_View, name);
    }
    if (_cardList != nullptr) {
        // Reads _showCardList when a row is drawn, not when the renderer is set, so the list must
        // be refilled before the row count changes.
        _cardList->itemRenderer = [this](int index, Object* row) {
            if (index < 0 || index >= static_cast<int>(_showCardList.size())) {
                return;
            }
            const int32_t cardID = _showCardList[static_cast<std::size_t>(index)];
            const DataManager* data = Data();
            // A card without an entry in the card store is still drawn, with skin 0.
            const CardData::CardInfo* card =
                data != nullptr ? data->m_Card.GetCardInfo(cardID) : nullptr;
            UICardSmallCom::ShowCard(cardID, 0, 0, dynamic_cast<Component*>(row), nullptr,
                                     card != nullptr ? card->m_UseSkinID : 0);
        };
    }
    // Returns the button, or null when there is none, so a caller may keep it as a member or drop
    // it. The generic action lets handlers with and without a captured this share one helper.
    const auto bind = [this](const char* name, auto action) {
        Button* button = UIBind::Child<Button>(m_View, name);
        if (button != nullptr) {
            button->onClick.Add(action);
        }
        return button;
    };
    _goldBtn = bind("goldBtn", [] { UICommonFun::OnGoldAddBtnClick(); });
    _refreshBtn = bind("refreshBtn", [] {
        if (DataManager* data = Data()) {
            data->m_Activity.RequestRefreshRuneCard(true);
        }
    });
    _battleBtn = bind("fightBtn", [this] { OnFightBtnClick(); });
    bind("ShopBtn", [] { Open(UI_WND::WT_ActivityShopPanel, kRuneShop); });
    bind("RankBtn", [] { Open(UI_WND::WT_ActivityRankPanel, RankData::rgRune, 1); });
    bind("ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
    bind("backBtn", [this] { Hide(); });
}

void UIActivityRuneWnd::UnInit() {
    // A window destroyed while shown still gives its background back.
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

void UIActivityRuneWnd::OnShow() {
    UIBasePanel::OnShow();
    _bgTexture.Load(_bg, UICommonFun::Scale9Grid{0, 1, 828, 2});
    if (DataManager* data = Data()) {
        // The answer is handled in OnNotifyUI, so the RefreshRank below draws whatever ranking the
        // store already has.
        data->m_Rank.RequestRankPage(RankData::rgRune, 1);
    }
    RefreshRank();
    RefreshList();
    RefreshSceneBuff();
    RefreshGold();
}

void UIActivityRuneWnd::OnHide() {
    UIBasePanel::OnHide();
    _bgTexture.Release();
}

void UIActivityRuneWnd::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        // A player's name can arrive after the ranking row that needs it, so both events redraw
        // the ranking.
        case EVENT_TYPE_N_OnSyncRankData:
        case EVENT_TYPE_N_RespondGetPlayerName:
            RefreshRank();
            break;
        case EVENT_TYPE_N_OnSyncPlayerGold:
            RefreshGold();
            break;
        case EVENT_TYPE_N_OnSyncActivityAllData:
        case EVENT_TYPE_N_OnSyncActivityRuneData:
        case EVENT_TYPE_N_OnSyncServerRuneCardGroupID:
            RefreshList();
            break;
        default:
            break;
    }
}

// The kept value is the base minus the seconds taken, so a shorter time gives a larger value:
// 2147483527 stands for 2147483647 - 2147483527 = 120 seconds. A value of 0 or less holds no time;
// testing for it also keeps the subtraction in range, since a negative value would overflow 32
// bits.
std::string UIActivityRuneWnd::GetRankTime(int32_t param) {
    return param > 0 ? UICommonFun::FormatTimeCn(kTimeBase - param, false, true) : "";
}

void UIActivityRuneWnd::RefreshRank() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RankData::RankInfo& info = data->m_Rank.GetRankInfo(RankData::rgRune);
    // The rounds come from the activity store and not from the ranking, so they show even while
    // the player has no place.
    SetText(_selfRankPoint, std::to_string(data->m_Activity.m_DayRuneFinishRound));
    // Places count from 1, so 0 means unranked. The time is blanked in that case, or an earlier
    // one would stay on screen.
    if (info.selfRank > 0) {
        SetText(_selfRank, std::to_string(info.selfRank));
        SetText(_selfRankParam, GetRankTime(info.selfParam));
    } else {
        SetText(_selfRank, UICommonFun::GetUIStr("RankL2"));
        SetText(_selfRankParam, "");
    }
    // Fill is handed the avatar, name and point fields, while the time column is left to the
    // callback because its text needs GetRankTime. A null row stands for a place nobody holds and
    // reads "0".
    ActivityTopThree::Fill(m_View, info, _rankAvatar, _rankName, _rankPoint,
                           [this](std::size_t place, const RankData::RankRoleData* row) {
                               SetText(_rankParam[place],
                                       row != nullptr ? GetRankTime(row->param) : "0");
                           });
}

void UIActivityRuneWnd::RefreshList() {
    DataManager* data = Data();
    if (data == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    const ActivityData& activity = data->m_Activity;
    // The price depends on the swaps already made today, so it is looked up on each refresh. A
    // price of 0 means the next swap is free.
    const int32_t cost = ConfigManager::Inst->GetMultConfig(Key::cksRuneRefreshCostGold,
                                                            activity.m_RuneDayRefreshCount);
    if (cost != 0) {
        const int32_t swaps = activity.GetRefreshRuneMaxCount();
        UIComFill::SetPage(m_View, "cost", 1);
        SetText(_refreshCost, std::to_string(cost));
        if (_refreshBtn != nullptr) {
            _refreshBtn->SetTitle(UICommonFun::FormatStr(UICommonFun::GetUIStr("Activity_Refresh"),
                                                         swaps - activity.m_RuneDayRefreshCount,
                                                         swaps - 1));
        }
    } else {
        UIComFill::SetPage(m_View, "cost", 0);
        SetText(_refreshCost, UICommonFun::GetUIStr("free2"));
    }
    const int32_t limit = Setting(Key::cksRuneDayBattleCount);
    // With a limit of 5, a count of 4 keeps page 0 and the text below gets 1 and 5; a count of 5
    // turns to page 1.
    UIComFill::SetPage(m_View, "state", activity.m_RuneDayBattleCount >= limit ? 1 : 0);
    SetText(_battleCount, UICommonFun::FormatStr(UICommonFun::GetUIStr("DayBattleCount"),
                                                 limit - activity.m_RuneDayBattleCount, limit));
    // Cleared before the group is looked up, so a day without a group empties the list instead of
    // keeping the earlier cards.
    _showCardList.clear();
    if (const ActivityCardGroupSetting* group = activity.GetRuneDayCardGroup()) {
        // Copied because the season check works on the list it is given, and the group is a const
        // config row.
        _showCardList = group->cardid;
        data->m_Card.TryReplaceListCardBySeasonUnlockCheck(_showCardList);
    }
    if (_cardList != nullptr) {
        // Set last, since drawing the rows reads _showCardList.
        _cardList->SetNumItems(static_cast<int>(_showCardList.size()));
    }
}

void UIActivityRuneWnd::RefreshSceneBuff() {
    const DataManager* data = Data();
    if (data == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    // Passed by reference to be filled; starting from 0 keeps the ids defined if one is not set.
    int32_t buffs[2] = {0, 0};
    data->m_Battle.GetDaySceneBuffID(buffs[0], buffs[1]);
    platform::ui::Component* coms[2] = {_sceneBuff1, _sceneBuff2};
    for (int i = 0; i < 2; ++i) {
        const BattleSceneBuffSetting* buff =
            FindRow(&ConfigExport::GetBattleSceneBuffSetting, buffs[i]);
        if (buff == nullptr) {
            // Skips just this slot: its component keeps what it showed, and the other buff is
            // still drawn.
            continue;
        }
        UIComFill::SetUrl(coms[i], "icon", "ui://main/" + buff->icon);
        UIComFill::SetText(coms[i], "title",
                           ConfigManager::Inst->GetStr(LAN_TYPE::SceneBuffTB, buff->name));
        UIComFill::SetText(coms[i], "desc",
                           ConfigManager::Inst->GetStr(LAN_TYPE::SceneBuffTB, buff->desc));
    }
}

void UIActivityRuneWnd::RefreshGold() {
    const DataManager* data = Data();
    if (_goldBtn != nullptr && data != nullptr) {
        _goldBtn->SetTitle(std::to_string(data->m_Player.m_Gold));
    }
}

void UIActivityRuneWnd::OnFightBtnClick() {
    DataManager* data = Data();
    // The windows close only when RequestRuneBattle returns true, so a refused start leaves this
    // one open. The request stands before the window manager tests and is therefore made whether
    // or not there are windows to close.
    if (data != nullptr && data->m_Activity.RequestRuneBattle() && UIManager::Inst != nullptr &&
        UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->HideAllQueueWnd();
    }
}

std::vector<std::string> UIActivityRuneWnd::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Read from the store: the line is told as the window shows, before its first drawing.
    const int32_t limit = Setting(Key::cksRuneDayBattleCount);
    const ActivityCardGroupSetting* group = data->m_Activity.GetRuneDayCardGroup();
    // The card count is that of the configured group, before the season replacement that
    // RefreshList applies to its copy.
    return {UICommonFun::FormatStr(UICommonFun::GetUIStr("DayBattleCount"),
                                   limit - data->m_Activity.m_RuneDayBattleCount, limit),
            "cards " + std::to_string(group != nullptr ? group->cardid.size() : 0)};
}

}  // namespace game
