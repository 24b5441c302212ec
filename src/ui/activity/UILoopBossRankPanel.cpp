/*
 * Draws a paged, two-tab ranking out of the rank store. A tab click or a page step changes
 * _tabIndex or _showPage, requests that page and redraws at once from what the store already
 * holds; OnNotifyUI redraws again when rank data, player names or guild names arrive.
 * RefreshRemoteRank does the redraw: it sets the page count, the number of rows and the player's
 * own result, while the list's renderer fills the rows through OnRankListRender. Rows find their
 * entry by index in the stored page, so tab and page must be set before any redraw.
 */
#include "ui/activity/UILoopBossRankPanel.h"

#include <string>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/activity/ActivityRankFrame.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

// Places 1 to 3 use pages 0 to 2 of the row's "rank" controller; all lower places share this page
// and show a number.
constexpr int kOtherPlace = 3;
constexpr int32_t kTopPlaces = 3;

DataManager* Data() {
    return DataManager::Inst;
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

// One player of a pair: the avatar, and the name and guild as far as they are cached.
void ShowPlayer(platform::ui::Component* row, uint32_t roleID, const std::string& suffix,
                bool askGuild) {
    CacheData& cache = Data()->m_Cache;
    // Both texts are emptied first because list rows are reused: a player not cached yet would
    // otherwise stand under the name of the row's last player.
    UIComFill::SetText(row, "playername" + suffix, "");
    UIComFill::SetText(row, "guildname" + suffix, "");
    // The avatar needs only the role id, so it is drawn before the lookup that may end the method
    // early.
    UIAvatarCom::PlayerComRender(
        roleID, 0, UIBind::Child<platform::ui::Component>(row, suffix == "1" ? "headL" : "headR"),
        nullptr);
    const CacheData::RoleNameCache* role = cache.GetRoleCache(roleID);
    if (role == nullptr) {
        return;
    }
    UIComFill::SetText(row, "playername" + suffix, role->RoleName);
    if (const CacheData::TongNameCache* tong = cache.GetTongCache(role->TongID)) {
        UIComFill::SetText(row, "guildname" + suffix, tong->Name);
    } else if (askGuild) {
        // The guild id comes from the cached role, so a guild can be asked for only once the
        // player's name data is there. The name event redraws the row, and that redraw gets as far
        // as this line.
        cache.AddRequestTongCache(role->TongID);
    }
}

}  // namespace

RankData::REMOTE_RANK_GENRE UILoopBossRankPanel::TabGenre(int32_t tab) {
    return tab == 0 ? RankData::rrgLoopBoss3 : RankData::rrgLoopBoss4;
}

// For example, 125 seconds gives 2 minutes and 5 seconds (125 / 60 and 125 % 60).
std::string UILoopBossRankPanel::FormatRankTime(int32_t seconds) {
    return UICommonFun::FormatStr(UICommonFun::GetUIStr("ranktime"), seconds / 60, seconds % 60);
}

void UILoopBossRankPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    const ActivityRankFrame::Tabs tabs =
        ActivityRankFrame::Bind(*this, [this](int32_t page) { OnTabBtnClick(page); });
    _tab1 = tabs.tab1;
    _tab2 = tabs.tab2;
    UIBind::Ctrl(m_View, "tab");
    _selfRank = UIBind::Child<TextField>(m_View, "rankValue");
    _selfTime = UIBind::Child<TextField>(m_View, "MyTime");
    _tabRank = UIBind::Child<Component>(m_View, "tabRank");
    _list = UIBind::Child<List>(_tabRank, "RankList");
    _page = UIBind::Child<Component>(_tabRank, "page");
    // A step counts only if the new page lies within 1 to _totalPage; otherwise nothing is
    // requested. On an empty board _totalPage is 0, so neither direction passes.
    ActivityRankFrame::BindPager(_page, [this](int32_t step) {
        if (_showPage + step >= 1 && _showPage + step <= _totalPage) {
            _showPage += step;
            RequestData();
            RefreshPanel();
        }
    });
    UIBind::Child<TextField>(_page, "page");
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* row) { OnRankListRender(index, row); };
    }
}

void UILoopBossRankPanel::OnShow() {
    UIBasePanel::OnShow();
    // Set before OnTabBtnClick below, which requests and draws with these values.
    _showPage = 1;
    _totalPage = 1;
    ActivityRankFrame::SelectFirst({_tab1, _tab2});
    OnTabBtnClick(0);
}

void UILoopBossRankPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRemoteRankData || evt == EVENT_TYPE_N_RespondGetPlayerName ||
        evt == EVENT_TYPE_N_RespondGetTongName) {
        RefreshPanel();
    }
}

void UILoopBossRankPanel::OnTabBtnClick(int32_t index) {
    _tabIndex = index;
    UIComFill::SetPage(m_View, "tab", index);
    RequestData();
    RefreshPanel();
}

void UILoopBossRankPanel::RequestData() {
    if (DataManager* data = Data()) {
        data->m_Rank.RequestRemoteRankPage(TabGenre(_tabIndex), _showPage);
    }
}

void UILoopBossRankPanel::RefreshPanel() {
    RefreshRemoteRank(TabGenre(_tabIndex));
}

// Null means the store has no such page yet. The pointer leads into the store's own data, so
// callers fetch it anew for each use and do not keep it.
const std::vector<RankData::RemoteRankData>* UILoopBossRankPanel::PageRows() const {
    DataManager* data = Data();
    if (data == nullptr) {
        return nullptr;
    }
    const RankData::RemoteRankInfo& info = data->m_Rank.GetRemoteRankInfo(TabGenre(_tabIndex));
    const auto it = info.pageDatas.find(_showPage);
    return it != info.pageDatas.end() ? &it->second : nullptr;
}

void UILoopBossRankPanel::RefreshRemoteRank(RankData::REMOTE_RANK_GENRE genre) {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RankData::RemoteRankInfo& info = data->m_Rank.GetRemoteRankInfo(genre);
    // Rounds up, so a part-filled last page counts: with 50 a page, 100 entries give 2 pages, 101
    // give 3 and none give 0.
    _totalPage = (info.totalCount + RankData::PAGE_COUNT - 1) / RankData::PAGE_COUNT;
    ActivityRankFrame::ShowPager(_page, _showPage, _totalPage);
    if (_list != nullptr) {
        const auto* rows = PageRows();
        const int count = rows != nullptr ? static_cast<int>(rows->size()) : 0;
        _list->SetNumItems(count);
        if (rows != nullptr) {
            // A full page of 50 rows makes 50 * 140 + 40 = 7040. While the page is missing the
            // list is emptied but keeps its height.
            _list->SetHeight(static_cast<float>(count) * kRowHeight + kListPadding);
        }
    }
    SetText(_selfRank,
            info.selfRank > 0 ? std::to_string(info.selfRank) : UICommonFun::GetUIStr("RankL2"));
    // selfPoint only decides whether there is a result to show; the time itself is in selfParam.
    SetText(_selfTime, info.selfPoint > 0 ? FormatRankTime(info.selfParam) : "");
    // These come after the list is filled, so that guild ids queued by rows drawn in this pass can
    // go out with it.
    data->m_Cache.DoRequestRoleCache();
    data->m_Cache.DoRequestTongCache();
}

void UILoopBossRankPanel::OnRankListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    const auto* rows = PageRows();
    if (row == nullptr || rows == nullptr || index < 0 || index >= static_cast<int>(rows->size())) {
        return;
    }
    const RankData::RemoteRankData& entry = (*rows)[static_cast<std::size_t>(index)];
    // Index 0 on page 2 is place (2 - 1) * 50 + 0 + 1 = 51.
    const int32_t place = (_showPage - 1) * RankData::PAGE_COUNT + index + 1;
    if (place <= kTopPlaces) {
        UIComFill::SetPage(row, "rank", place - 1);
    } else {
        UIComFill::SetPage(row, "rank", kOtherPlace);
        UIComFill::SetText(row, "rankValue", std::to_string(place));
    }
    UIComFill::SetPage(row, "tab", _tabIndex);
    UIComFill::SetText(row, "time", FormatRankTime(entry.param));
    // Only the second player's guild is asked for; the first one's shows once it is cached.
    ShowPlayer(row, entry.roleID, "1", false);
    ShowPlayer(row, entry.roleID2, "2", true);
}

std::vector<std::string> UILoopBossRankPanel::GetReportTexts() const {
    DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Each show starts on page 1 of the first tab.
    const RankData::RemoteRankInfo& info = data->m_Rank.GetRemoteRankInfo(TabGenre(0));
    return {"board " + std::to_string(TabGenre(0)), "ranked " + std::to_string(info.totalCount),
            info.selfRank > 0 ? "own place " + std::to_string(info.selfRank) : "own place none"};
}

}  // namespace game
