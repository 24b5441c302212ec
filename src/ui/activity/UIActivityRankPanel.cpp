/*
 * Shows a leaderboard on one tab and its prize table on the other. OnShow takes the board and
 * prize type from the show parameters; a tab or page change goes through RefreshPanel, which asks
 * the store for the page and draws what is already there by RefreshRank. Later replies arrive as
 * events that call RefreshRank again, so rows and names fill in step by step. The page shown, the
 * page total and the board are shared by the pager, the request and the row renderer.
 */
#include "ui/activity/UIActivityRankPanel.h"

#include <array>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/activity/ActivityRankFrame.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

// The "rank" page for places without a badge of their own: places 1 to 3 use pages 0 to 2, and all
// later places share page 3.
constexpr int kOtherPlace = 3;

DataManager* Data() {
    return DataManager::Inst;
}

void SetPage(platform::ui::Component* com, const char* controller, int page) {
    UIComFill::SetPage(com, controller, page);
}

void SetWinPct(platform::ui::TextField* field, int32_t value) {
    if (field != nullptr) {
        field->SetVar("winPct", std::to_string(value));
    }
}

}  // namespace

void UIActivityRankPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    const ActivityRankFrame::Tabs tabs =
        ActivityRankFrame::Bind(*this, [this](int32_t page) { OnTabBtnClick(page); });
    _tab1 = tabs.tab1;
    _tab2 = tabs.tab2;
    UIBind::Ctrl(m_View, "tab");
    UIBind::Ctrl(m_View, "ranktype");
    _selfRank = UIBind::Child<TextField>(m_View, "rankvalue");
    _selfPoint = UIBind::Child<TextField>(m_View, "point");
    _selfParam = UIBind::Child<TextField>(m_View, "MyTime");
    _tabRank = UIBind::Child<Component>(m_View, "tabRank");
    _page = UIBind::Child<Component>(_tabRank, "page");
    _list = UIBind::Child<List>(_tabRank, "RankList");
    _awardList = UIBind::Child<List>(m_View, "awardList");
    ActivityRankFrame::BindPager(_page, [this](int32_t step) {
        // Refuses a step off either end: on page 1 of 3 a step of -1 would give 0 and is dropped.
        // With no entries the total is 0, so no step passes.
        if (_showPage + step >= 1 && _showPage + step <= _totalPage) {
            _showPage += step;
            RefreshPanel();
        }
    });
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* row) { OnRankListRender(index, row); };
    }
    if (_awardList != nullptr) {
        _awardList->itemRenderer = [this](int index, Object* row) {
            OnAwardListRender(index, row);
        };
    }
}

void UIActivityRankPanel::OnShow() {
    UIBasePanel::OnShow();
    // Starts again from page 1, as the page left from an earlier show may not exist on this board.
    // The total of 1 stands until RefreshRank works out the real one.
    _showPage = 1;
    _totalPage = 1;
    _showRankGenre = static_cast<RankData::RANK_GENRE>(m_ShowParam1);
    _presentType = m_ShowParam2;
    ActivityRankFrame::SelectFirst({_tab1, _tab2});
    // Comes last because it leads to a request that already needs the board and page set above.
    OnTabBtnClick(0);
}

void UIActivityRankPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRankData || evt == EVENT_TYPE_N_RespondGetPlayerName ||
        evt == EVENT_TYPE_N_RespondGetTongName) {
        // Redraws without going through RefreshPanel, which would request the rank page again and
        // so could answer each reply with a new request.
        RefreshRank();
    }
}

void UIActivityRankPanel::OnTabBtnClick(int32_t index) {
    _tabIndex = index;
    SetPage(m_View, "tab", index);
    RefreshPanel();
}

void UIActivityRankPanel::RefreshPanel() {
    DataManager* data = Data();
    if (_tabIndex == 0) {
        if (data != nullptr) {
            // Requests the page, then draws straight away from the stored data, so a page fetched
            // earlier appears without waiting.
            data->m_Rank.RequestRankPage(_showRankGenre, _showPage);
        }
        RefreshRank();
        return;
    }
    // Rebuilt on each visit to the prize tab. It holds ids rather than rows; OnAwardListRender
    // looks the row up again by id.
    _showAwardList.clear();
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, prize] : tables->m_RankPrizePresents) {
            // Both must match: one board can have several prize tables, told apart by the present
            // type given at show.
            if (prize.rankgenre == _showRankGenre && prize.presenttype == _presentType) {
                _showAwardList.push_back(id);
            }
        }
    }
    if (_awardList != nullptr) {
        _awardList->SetNumItems(static_cast<int>(_showAwardList.size()));
    }
}

// Gives a pointer into the store, or null while the page has not arrived. It is meant for use at
// once and not for keeping, since new rank data may replace the rows.
const std::vector<RankData::RankRoleData>* UIActivityRankPanel::PageRows() const {
    DataManager* data = Data();
    if (data == nullptr) {
        return nullptr;
    }
    const RankData::RankInfo& info = data->m_Rank.GetRankInfo(_showRankGenre);
    const auto it = info.pageDatas.find(_showPage);
    return it != info.pageDatas.end() ? &it->second : nullptr;
}

void UIActivityRankPanel::RefreshRank() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RankData::RankInfo& info = data->m_Rank.GetRankInfo(_showRankGenre);
    // Rounds up so that a part-filled last page counts: with 10 rows a page, 21 entries give (21 +
    // 9) / 10 = 3 pages, 20 give 2, and none give 0.
    _totalPage = (info.totalCount + RankData::PAGE_COUNT - 1) / RankData::PAGE_COUNT;
    RefreshPageState();
    if (_list != nullptr) {
        const auto* rows = PageRows();
        const int count = rows != nullptr ? static_cast<int>(rows->size()) : 0;
        _list->SetNumItems(count);
        if (rows != nullptr) {
            // The list grows with its rows. While the page is still missing, the old height is
            // kept.
            _list->SetHeight(static_cast<float>(count) * kRowHeight + kListPadding);
        }
    }
    const auto setText = [](platform::ui::TextField* field, const std::string& text) {
        if (field != nullptr) {
            field->SetText(text);
        }
    };
    const ActivityData& activity = data->m_Activity;
    if (_showRankGenre == RankData::rgLoopPvp) {
        // The board's enum value is used directly as the controller page, here and in the rows, so
        // the pages in the view have to follow the enum's numbers.
        SetPage(m_View, "ranktype", RankData::rgLoopPvp);
        // A rank of 0 or less means the player is not on the board. The figures then come from the
        // player's own activity counters instead of the rank data, so the line still shows points.
        if (info.selfRank > 0) {
            setText(_selfRank, std::to_string(info.selfRank));
            setText(_selfPoint, std::to_string(info.selfPoint));
            SetWinPct(_selfParam, info.selfParam);
        } else {
            // Summed in 64 bits so that two large counters cannot overflow. 3 wins and 1 loss make
            // 4 played, and with none played the percentage is 0 instead of a division by zero.
            const int64_t played =
                int64_t{activity.m_LoopBattleWinCount} + activity.m_LoopBattleLoseCount;
            setText(_selfRank, UICommonFun::GetUIStr("RankL2"));
            setText(_selfPoint, std::to_string(activity.m_LoopBattleCup));
            SetWinPct(
                _selfParam,
                played > 0 ? ClampedMath::Ratio(activity.m_LoopBattleWinCount, 100, played) : 0);
        }
    } else if (_showRankGenre == RankData::rgRune) {
        SetPage(m_View, "ranktype", RankData::rgRune);
        if (info.selfRank > 0) {
            setText(_selfRank, std::to_string(info.selfRank));
            setText(_selfPoint, std::to_string(info.selfPoint));
            setText(_selfParam, info.selfParam > 0 ? GetRuneTime(info.selfParam) : "");
        } else {
            setText(_selfRank, UICommonFun::GetUIStr("RankL2"));
            setText(_selfPoint, std::to_string(activity.m_DayRuneFinishRound));
            setText(_selfParam, "");
        }
    }
    // Stays behind the list update: drawing rows can queue guild ids whose names are unknown, and
    // these calls send such requests. The name events then bring the panel back to RefreshRank.
    data->m_Cache.DoRequestRoleCache();
    data->m_Cache.DoRequestTongCache();
}

void UIActivityRankPanel::RefreshPageState() {
    ActivityRankFrame::ShowPager(_page, _showPage, _totalPage);
}

std::string UIActivityRankPanel::GetRuneTime(int32_t param) {
    // The rank value is the time taken away from a fixed base, so a faster run has the larger
    // value. With a base of 1000, a param of 940 stands for 60 seconds. Zero or less means no time
    // and gives an empty text.
    return param > 0 ? UICommonFun::FormatTimeCn(kTimeBase - param, false, true) : "";
}

void UIActivityRankPanel::OnRankListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    const auto* rows = PageRows();
    DataManager* data = Data();
    if (row == nullptr || rows == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(rows->size())) {
        return;
    }
    const RankData::RankRoleData& entry = (*rows)[static_cast<std::size_t>(index)];
    // Places count on across pages: with 10 rows a page, index 0 on page 2 is (2 - 1) * 10 + 0 + 1
    // = 11.
    const int32_t place = (_showPage - 1) * RankData::PAGE_COUNT + index + 1;
    SetPage(row, "ranktype", _showRankGenre);
    if (place > 3) {
        SetPage(row, "rank", kOtherPlace);
        UIComFill::SetText(row, "rankValue", std::to_string(place));
    } else {
        SetPage(row, "rank", place - 1);
    }
    UIComFill::SetText(row, "score", std::to_string(entry.point));
    if (_showRankGenre == RankData::rgLoopPvp) {
        SetWinPct(UIBind::Child<platform::ui::TextField>(row, "winPct"), entry.param);
    } else if (_showRankGenre == RankData::rgRune) {
        // A missing time is written as "0" in a row, whereas the player's own line leaves it
        // blank.
        UIComFill::SetText(row, "winPct", entry.param <= 0 ? "0" : GetRuneTime(entry.param));
    }
    // Blanked first, since the row may have held another player and the names below are set only
    // when already cached.
    UIComFill::SetText(row, "playername", "");
    UIComFill::SetText(row, "guildname", "");
    UIAvatarCom::PlayerComRender(entry.roleID, 0,
                                 UIBind::Child<platform::ui::Component>(row, "head"), nullptr);
    CacheData& cache = data->m_Cache;
    if (const CacheData::RoleNameCache* role = cache.GetRoleCache(entry.roleID)) {
        UIComFill::SetText(row, "playername", role->RoleName);
        // A TongID of 0 means no guild, so the name stays blank and nothing is requested. A guild
        // not yet cached is queued, and its name appears on a later refresh.
        if (role->TongID != 0) {
            if (const CacheData::TongNameCache* tong = cache.GetTongCache(role->TongID)) {
                UIComFill::SetText(row, "guildname", tong->Name);
            } else {
                cache.AddRequestTongCache(role->TongID);
            }
        }
    }
}

void UIActivityRankPanel::OnAwardListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    if (row == nullptr || index < 0 || index >= static_cast<int>(_showAwardList.size())) {
        return;
    }
    const RankPrizePresent* prize = FindRow(&ConfigExport::GetRankPrizePresent,
                                            _showAwardList[static_cast<std::size_t>(index)]);
    if (prize == nullptr) {
        return;
    }
    // Begins with the plain range and switches to a badge below only for a single place among the
    // first three. A prize for 2 to 2 gets page 1, while 1 to 3 stays on the range page as "1-3"
    // and 4 to 10 as "4-10".
    SetPage(row, "rank", kOtherPlace);
    UIComFill::SetText(row, "rankValue",
                       std::to_string(prize->minrank) + "-" + std::to_string(prize->maxrank));
    if (prize->minrank <= 3 && prize->minrank == prize->maxrank) {
        SetPage(row, "rank", prize->minrank - 1);
    }
    UIItemCom::FullRankPrizeItemList(*prize, UIBind::Child<platform::ui::List>(row, "itemList"));
}

std::vector<std::string> UIActivityRankPanel::GetReportTexts() const {
    DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // The board this show asks for: the line is told before the first refresh.
    const RankData::RankInfo& info =
        data->m_Rank.GetRankInfo(static_cast<RankData::RANK_GENRE>(m_ShowParam1));
    return {"board " + std::to_string(m_ShowParam1), "ranked " + std::to_string(info.totalCount),
            info.selfRank > 0 ? "own place " + std::to_string(info.selfRank) : "own place none"};
}

}  // namespace game
