/*
 * Shows four rankings as tabs, one page at a time, drawn from what the data manager already holds.
 * SelectTab and the page arrows set _showIndex and _showPage and go through RefreshPanel, which
 * requests fresh data and draws the held rows at once. Answers arrive in OnNotifyUI and go to
 * RedrawTab, which draws without requesting the ranking again. Row renderers get only an index and
 * look their entry up again by tab and page, so both fields must be set before a list is filled.
 * Names missing from the cache are queued by the rows and requested after the list is filled.
 */
#include "ui/cards/UIRankMain.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// Page of the "rank" controller for places past the third; pages 0 to 2 stand for the first three
// places.
constexpr int kOtherPlace = 3;

DataManager* Data() {
    return DataManager::Inst;
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

// Only the achievement tab is told apart; any other tab yields the cup ranking. Callers therefore
// have to rule out the co-op and guild tabs before using the result.
RankData::RANK_GENRE LocalGenre(int32_t tab) {
    return tab == UIRankMain::kAchieveTab ? RankData::rgAchievePoint : RankData::rgCup;
}

// Returns a pointer into the cache itself, or null while the page has not been received; the
// refresh methods draw null as an empty list. The callers look it up afresh at each use and do not
// keep it.
template <class Row>
const std::vector<Row>* PageRows(const RankData::PageCache<Row>& info, int32_t page) {
    const auto it = info.pageDatas.find(page);
    return it != info.pageDatas.end() ? &it->second : nullptr;
}

void ScrollListTop(platform::ui::List* list) {
    if (list != nullptr && list->scrollPane() != nullptr) {
        list->scrollPane()->ScrollTop();
    }
}

// A player's name and guild name into two texts, both emptied first; a missing guild name is
// asked for.
void FillPlayerNames(uint32_t roleID, platform::ui::Component* row, const char* name,
                     const char* guild) {
    // A row can be drawn again for another player, so the old texts are cleared before the early
    // returns below can leave them standing.
    UIComFill::SetText(row, name, "");
    UIComFill::SetText(row, guild, "");
    CacheData& cache = Data()->m_Cache;
    const CacheData::RoleNameCache* role = cache.GetRoleCache(roleID);
    // The guild id is part of the role entry, so no guild can be requested until the role is
    // known. Once the player name arrives, the tab is redrawn and the guild step gets its turn.
    if (role == nullptr) {
        return;
    }
    UIComFill::SetText(row, name, role->RoleName);
    // A guild id of 0 means no guild: the text stays empty and nothing is requested.
    if (role->TongID == 0) {
        return;
    }
    if (const CacheData::TongNameCache* tong = cache.GetTongCache(role->TongID)) {
        UIComFill::SetText(row, guild, tong->Name);
    } else {
        cache.AddRequestTongCache(role->TongID);
    }
}

}  // namespace

void UIRankMain::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    if (auto* back = UIBind::Child<Button>(_baseWnd, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
    const char* tabs[] = {"battleBtn", "cprtBtn", "guildBtn", "achBtn"};
    // Button i opens tab i + 1, as tabs count from 1; SelectTab uses the same offset to mark the
    // selected button, so the order of the names above fixes the tab numbers.
    for (int i = 0; i < 4; ++i) {
        _tabBtns[i] = UIBind::Child<Button>(m_View, tabs[i]);
        if (_tabBtns[i] != nullptr) {
            _tabBtns[i]->onClick.Add([this, tab = i + 1] { SelectTab(tab); });
        }
    }
    _rankBox = UIBind::Child<Component>(m_View, "RankList");
    _cooperateBox = UIBind::Child<Component>(m_View, "CooperateList");
    _guildBox = UIBind::Child<Component>(m_View, "GuildList");
    _rankList = UIBind::Child<List>(_rankBox, "RankList");
    _cooperateList = UIBind::Child<List>(_cooperateBox, "RankList");
    _guildList = UIBind::Child<List>(_guildBox, "RankList");
    _rankPage = UIBind::Child<Component>(_rankBox, "page");
    _cooPage = UIBind::Child<Component>(_cooperateBox, "page");
    _guildPage = UIBind::Child<Component>(_guildBox, "page");
    _rankValue = UIBind::Child<TextField>(m_View, "rankvalue");
    _winPct = UIBind::Child<TextField>(m_View, "winPctValue");
    _selfRank = UIBind::Child<TextField>(m_View, "SelfRank");
    if (_rankList != nullptr) {
        _rankList->itemRenderer = [this](int index, Object* row) { OnRankRowRender(index, row); };
    }
    if (_cooperateList != nullptr) {
        _cooperateList->itemRenderer = [this](int index, Object* row) {
            OnCoopRowRender(index, row);
        };
    }
    if (_guildList != nullptr) {
        _guildList->itemRenderer = [this](int index, Object* row) { OnGuildRowRender(index, row); };
    }
    // The three bars share the same handlers because _showPage and _totalPage describe whichever
    // tab is shown. The bounds are tested here and do not rely on the arrows being grayed, so a
    // click on the first or last page changes nothing.
    for (Component* bar : {_rankPage, _cooPage, _guildPage}) {
        if (auto* left = UIBind::Child<Button>(bar, "left")) {
            left->onClick.Add([this] {
                if (_showPage > 1) {
                    --_showPage;
                    RefreshPanel();
                }
            });
        }
        if (auto* right = UIBind::Child<Button>(bar, "right")) {
            right->onClick.Add([this] {
                if (_showPage < _totalPage) {
                    ++_showPage;
                    RefreshPanel();
                }
            });
        }
    }
}

void UIRankMain::OnShow() {
    UIBasePanel::OnShow();
    // A first show parameter outside the tab range falls back to the cup tab. GetReportTexts
    // repeats this rule and has to change with it.
    SelectTab(m_ShowParam1 >= kCupTab && m_ShowParam1 <= kAchieveTab ? m_ShowParam1 : kCupTab);
}

// Switching tabs starts again at page 1, since a page number from one ranking means nothing in
// another. _totalPage stays at 1 only until DrawPageBar works out the real count.
void UIRankMain::SelectTab(int32_t tab) {
    _showIndex = tab;
    _showPage = 1;
    _totalPage = 1;
    for (int i = 0; i < 4; ++i) {
        if (_tabBtns[i] != nullptr) {
            _tabBtns[i]->SetSelected(i + 1 == tab);
        }
    }
    // The tab's own list shows; the local rankings share one.
    if (_rankBox != nullptr) {
        _rankBox->SetVisible(tab == kCupTab || tab == kAchieveTab);
    }
    if (_cooperateBox != nullptr) {
        _cooperateBox->SetVisible(tab == kCoopTab);
    }
    if (_guildBox != nullptr) {
        _guildBox->SetVisible(tab == kGuildTab);
    }
    RefreshPanel();
}

// Used when the player changes tab or page. Sync answers go to RedrawTab instead: coming back here
// they would send the same request again and throw the list back to its top.
void UIRankMain::RefreshPanel() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    switch (_showIndex) {
        case kCoopTab:
            data->m_Rank.RequestRemoteRankPage(RankData::rrgCooperate, _showPage);
            break;
        case kGuildTab:
            // The guild ranking is requested as a list without a page number and cut into pages
            // locally. The second request serves the own guild's line, which is refreshed
            // separately when its answer comes.
            data->m_Tong.RequestGetTongListData(true, true);
            data->m_Tong.ApplyTongInfo();
            break;
        default:
            data->m_Rank.RequestRankPage(LocalGenre(_showIndex), _showPage);
            break;
    }
    RedrawTab();
    ScrollListTop(_showIndex == kCoopTab    ? _cooperateList
                  : _showIndex == kGuildTab ? _guildList
                                            : _rankList);
}

void UIRankMain::RedrawTab() {
    if (_showIndex == kCoopTab) {
        RefreshCoopRank();
    } else if (_showIndex == kGuildTab) {
        RefreshGuildRank();
    } else {
        RefreshLocalRank();
    }
}

// Rounds up to whole pages: if a page held 10 rows, 21 entries would give (21 + 9) / 10 = 3. An
// empty ranking gives 0 pages, which hides the bar and leaves the right arrow without effect.
void UIRankMain::DrawPageBar(platform::ui::Component* bar, int32_t total) {
    // Set before the null check because the arrow handlers read it as their upper limit, whether
    // or not this bar was found.
    _totalPage = (total + RankData::PAGE_COUNT - 1) / RankData::PAGE_COUNT;
    if (bar == nullptr) {
        return;
    }
    bar->SetVisible(_totalPage > 1);
    if (_totalPage > 1) {
        if (auto* left = UIBind::Child<platform::ui::Button>(bar, "left")) {
            left->SetGrayed(_showPage <= 1);
        }
        if (auto* right = UIBind::Child<platform::ui::Button>(bar, "right")) {
            right->SetGrayed(_showPage >= _totalPage);
        }
    }
    UIComFill::SetText(bar, "page", std::to_string(_showPage) + "/" + std::to_string(_totalPage));
}

// Turns a row's index within the page into its place in the whole ranking. With 10 rows a page,
// index 0 on page 2 would be place 11, shown as a number; place 1 only selects controller page 0.
void UIRankMain::SetPlace(platform::ui::Component* row, int index) const {
    const int32_t place = (_showPage - 1) * RankData::PAGE_COUNT + index + 1;
    if (place > 3) {
        UIComFill::SetPage(row, "rank", kOtherPlace);
        UIComFill::SetText(row, "rankValue", std::to_string(place));
    } else {
        UIComFill::SetPage(row, "rank", place - 1);
    }
}

// Serves both the cup and the achievement tab, which share one list and one page bar; the ranking
// is chosen through LocalGenre.
void UIRankMain::RefreshLocalRank() {
    DataManager* data = Data();
    const RankData::RankInfo& info = data->m_Rank.GetRankInfo(LocalGenre(_showIndex));
    DrawPageBar(_rankPage, info.totalCount);
    if (_rankList != nullptr) {
        const auto* rows = PageRows(info, _showPage);
        _rankList->SetNumItems(rows != nullptr ? static_cast<int>(rows->size()) : 0);
        _rankList->ResizeToFit();
    }
    // An own rank of 0 or less means the player is not placed, and a text takes the number's
    // place.
    SetText(_rankValue,
            info.selfRank > 0 ? std::to_string(info.selfRank) : UICommonFun::GetUIStr("RankL2"));
    // Without a positive score from the ranking, the client's own value is shown: the achievement
    // currency on that tab, otherwise the player's cups, or 0 when there is no world or player.
    int32_t own = info.selfPoint;
    if (own <= 0 && _showIndex == kAchieveTab) {
        own = data->m_Player.GetCurrency(
            static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctAchievePoint));
    } else if (own <= 0) {
        const World* world = World::Current();
        const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
        own = player != nullptr ? player->m_Cup : 0;
    }
    SetText(_selfRank, std::to_string(own));
    if (_showIndex == kCupTab) {
        SetText(_winPct, std::to_string(data->m_Player.GetWinPct()) + "%");
    }
    // Kept after the list is filled, as the row renderers may have added names to be requested.
    data->m_Cache.DoRequestRoleCache();
    data->m_Cache.DoRequestTongCache();
}

void UIRankMain::OnRankRowRender(int index, platform::ui::Object* obj) {
    auto* row = obj != nullptr ? obj->AsComponent() : nullptr;
    DataManager* data = Data();
    // Looked up again for each row with the current tab and page. A page that is not held, or an
    // index past its end, leaves the row untouched.
    const auto* rows = data != nullptr
                           ? PageRows(data->m_Rank.GetRankInfo(LocalGenre(_showIndex)), _showPage)
                           : nullptr;
    if (row == nullptr || rows == nullptr || index < 0 || index >= static_cast<int>(rows->size())) {
        return;
    }
    const RankData::RankRoleData& entry = (*rows)[static_cast<std::size_t>(index)];
    UIComFill::SetPage(row, "ranktype", _showIndex == kAchieveTab ? 1 : 0);
    SetPlace(row, index);
    UIComFill::SetText(row, "score", std::to_string(entry.point));
    UIAvatarCom::PlayerComRender(entry.roleID, 0,
                                 UIBind::Child<platform::ui::Component>(row, "head"), nullptr);
    FillPlayerNames(entry.roleID, row, "playername", "guildname");
    // The win rate is taken from the role cache and not from the ranking entry, so it can only be
    // filled once the role is known; the redraw after a name answer brings it in.
    if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(entry.roleID)) {
        if (auto* pct = UIBind::Child<platform::ui::TextField>(row, "winPct")) {
            pct->SetVar("winPct", UICommonFun::FormatShortest(role->WinPct));
        }
    }
}

void UIRankMain::RefreshCoopRank() {
    DataManager* data = Data();
    const RankData::RemoteRankInfo& info = data->m_Rank.GetRemoteRankInfo(RankData::rrgCooperate);
    DrawPageBar(_cooPage, info.totalCount);
    if (_cooperateList != nullptr) {
        const auto* rows = PageRows(info, _showPage);
        _cooperateList->SetNumItems(rows != nullptr ? static_cast<int>(rows->size()) : 0);
        _cooperateList->ResizeToFit();
    }
    // The co-op ranking follows the same rule as the local ones for a missing place, and falls
    // back to the player's stored round count when it has no positive score.
    SetText(_rankValue,
            info.selfRank > 0 ? std::to_string(info.selfRank) : UICommonFun::GetUIStr("RankL2"));
    SetText(_selfRank, std::to_string(info.selfPoint > 0 ? info.selfPoint
                                                         : data->m_Player.m_HistoryRoundCount));
    data->m_Cache.DoRequestRoleCache();
    data->m_Cache.DoRequestTongCache();
}

void UIRankMain::OnCoopRowRender(int index, platform::ui::Object* obj) {
    auto* row = obj != nullptr ? obj->AsComponent() : nullptr;
    DataManager* data = Data();
    const auto* rows =
        data != nullptr
            ? PageRows(data->m_Rank.GetRemoteRankInfo(RankData::rrgCooperate), _showPage)
            : nullptr;
    if (row == nullptr || rows == nullptr || index < 0 || index >= static_cast<int>(rows->size())) {
        return;
    }
    const RankData::RemoteRankData& entry = (*rows)[static_cast<std::size_t>(index)];
    SetPlace(row, index);
    UIComFill::SetText(row, "round",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("rankround"), entry.point));
    // The time is split into sixties: a param of 125 gives 2 and 5.
    UIComFill::SetText(row, "time",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("ranktime"), entry.param / 60,
                                              entry.param % 60));
    // Both partners' guild names are asked for when the cache lacks them.
    UIAvatarCom::PlayerComRender(entry.roleID, 0,
                                 UIBind::Child<platform::ui::Component>(row, "headL"), nullptr);
    FillPlayerNames(entry.roleID, row, "playername1", "guildname1");
    UIAvatarCom::PlayerComRender(entry.roleID2, 0,
                                 UIBind::Child<platform::ui::Component>(row, "headR"), nullptr);
    FillPlayerNames(entry.roleID2, row, "playername2", "guildname2");
}

// Unlike the other tabs, the total is the size of the list held here, so the row count of the page
// has to be worked out and does not come from a page cache.
void UIRankMain::RefreshGuildRank() {
    DataManager* data = Data();
    const int32_t total = static_cast<int32_t>(data->m_Tong.m_RankTongList.size());
    DrawPageBar(_guildPage, total);
    if (_guildList != nullptr) {
        const int32_t first = (_showPage - 1) * RankData::PAGE_COUNT;
        // With 10 rows a page and 23 guilds, page 3 would get min(23, 30) - 20 = 3 rows. The outer
        // max covers a list that has shrunk: page 4 would come to -7 and shows 0 rows.
        _guildList->SetNumItems(
            std::max(0, std::min(total, _showPage * RankData::PAGE_COUNT) - first));
        _guildList->ResizeToFit();
    }
    data->m_Cache.DoRequestTongCache();
    data->m_Cache.DoRequestRoleCache();
    RefreshOwnGuild();
}

// Writes only the own guild's line, so an answer about that guild can update it without refilling
// the rows. The field that holds the win rate on the cup tab shows the guild level here, or a text
// when there is no guild.
void UIRankMain::RefreshOwnGuild() {
    const TongData& tong = Data()->m_Tong;
    SetText(_rankValue,
            tong.m_Rank > 0 ? std::to_string(tong.m_Rank) : UICommonFun::GetUIStr("RankL2"));
    SetText(_winPct, tong.m_TongID != 0
                         ? UICommonFun::FormatStr(UICommonFun::GetUIStr("showlv"), tong.m_Level)
                         : UICommonFun::GetUIStr("RankL7"));
    SetText(_selfRank, std::to_string(tong.m_TotalCup));
}

void UIRankMain::OnGuildRowRender(int index, platform::ui::Object* obj) {
    auto* row = obj != nullptr ? obj->AsComponent() : nullptr;
    DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0) {
        return;
    }
    // The rows cover one page but the list holds all guilds, so the index is shifted by the pages
    // before it: with 10 rows a page, row 2 on page 3 would read entry 22.
    const std::size_t at = static_cast<std::size_t>((_showPage - 1) * RankData::PAGE_COUNT + index);
    if (at >= data->m_Tong.m_RankTongList.size() || data->m_Tong.m_RankTongList[at] == nullptr) {
        return;
    }
    const TongData::TongSimpleInfo& guild = *data->m_Tong.m_RankTongList[at];
    SetPlace(row, index);
    UIComFill::SetText(row, "guildID",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("tongid"), guild.tongID));
    UIComFill::SetText(row, "gulidcn",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("tonglv"), guild.level));
    UIComFill::SetText(row, "guildlvl", std::to_string(guild.level));
    // A level without a settings row shows 0 as the member limit.
    const TongLevelSetting* level = FindRow(&ConfigExport::GetTongLevelSetting, guild.level);
    UIComFill::SetText(
        row, "people",
        UICommonFun::FormatStr(UICommonFun::GetUIStr("memberCount"), guild.memberCount,
                               level != nullptr ? level->maxmembercount : 0));
    UIComFill::SetText(row, "totalValue", std::to_string(guild.totalCup));
    CacheData& cache = data->m_Cache;
    // The guild's name comes from the shared name cache, not from the list entry. Until it is
    // known the text is emptied, so that a reused row does not keep another guild's name.
    if (const CacheData::TongNameCache* name = cache.GetTongCache(guild.tongID)) {
        UIComFill::SetText(row, "guildname", name->Name);
    } else {
        UIComFill::SetText(row, "guildname", "");
        cache.AddRequestTongCache(guild.tongID);
    }
    const CacheData::RoleNameCache* master = cache.GetRoleCache(guild.masterID);
    // The leader text is written even while the name is unknown, with an empty name in it; the
    // name answer redraws the tab and completes it.
    UIComFill::SetText(row, "leadername",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("mastername"),
                                              master != nullptr ? master->RoleName : ""));
    if (master == nullptr) {
        cache.AddRequestRoleCache(guild.masterID, 0);
    }
    // Each redraw passes through here again. Without the clearing, handlers would pile up and one
    // click would also act for guilds the row showed before.
    row->onClick.Clear();
    // The id is captured by value because the list entry may have been replaced by a later sync
    // when the click comes. The managers are fetched at click time for the same reason.
    row->onClick.Add([tongID = guild.tongID] {
        DataManager* store = Data();
        UIWndManager* windows = UIManager::Windows();
        if (tongID == 0 || store == nullptr || windows == nullptr) {
            return;
        }
        windows->ShowPanel(UI_WND::WT_TongInfo, static_cast<int32_t>(tongID), 0, 0, 0);
        store->m_Tong.RequestSearchTong(tongID);
    });
}

void UIRankMain::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        // A page of another ranking than the shown one redraws nothing: the own line and the
        // list belong to the shown tab.
        case EVENT_TYPE_N_OnSyncRankData:
        case EVENT_TYPE_N_OnSyncRemoteRankData:
        case EVENT_TYPE_N_OnSyncTongListData:
            if (IsShownTabSync(evt, EventManager::Inst().m_Arg1)) {
                RedrawTab();
            }
            break;
        // Names appear in the rows of every tab, so these answers redraw whichever one is shown,
        // with no test of the tab.
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_RespondGetTongName:
            RedrawTab();
            break;
        // Only the own guild's line depends on this answer, so the rows and the page bar are left
        // alone.
        case EVENT_TYPE_N_TongOnApplyTongInfoRespond:
            if (IsShownTabSync(evt, EventManager::Inst().m_Arg1)) {
                RefreshOwnGuild();
            }
            break;
        default:
            break;
    }
}

// Decides whether an answer concerns the shown tab. The page is not compared, since a redraw reads
// the shown page from the cache anyway; for the two guild events the genre argument is ignored.
bool UIRankMain::IsShownTabSync(int32_t evt, int32_t genre) const {
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRankData:
            // The tab is tested first because LocalGenre also yields the cup ranking for the co-op
            // and guild tabs. The genre test then separates the two local tabs: a late cup answer
            // does not redraw the achievement tab.
            return (_showIndex == kCupTab || _showIndex == kAchieveTab) &&
                   genre == LocalGenre(_showIndex);
        case EVENT_TYPE_N_OnSyncRemoteRankData:
            return _showIndex == kCoopTab && genre == RankData::rrgCooperate;
        case EVENT_TYPE_N_OnSyncTongListData:
        case EVENT_TYPE_N_TongOnApplyTongInfoRespond:
            return _showIndex == kGuildTab;
        default:
            return false;
    }
}

std::vector<std::string> UIRankMain::GetReportTexts() const {
    // The shown line comes before the show selects its tab.
    return ReportTexts(
        m_ShowParam1 >= kCupTab && m_ShowParam1 <= kAchieveTab ? m_ShowParam1 : kCupTab, 1);
}

// Describes the tab and page now on screen, where GetReportTexts describes what the show parameter
// will open.
std::vector<std::string> UIRankMain::ShownTabTexts() const {
    return ReportTexts(_showIndex, _showPage);
}

// Takes tab and page as arguments and leaves _showIndex and _showPage alone, so it can describe a
// tab before it is selected. It uses the held totals and sends no page request, so the numbers may
// change once an answer arrives.
std::vector<std::string> UIRankMain::ReportTexts(int32_t tab, int32_t page) const {
    DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    int32_t total = 0;
    int32_t own = 0;
    if (tab == kCoopTab) {
        const RankData::RemoteRankInfo& info =
            data->m_Rank.GetRemoteRankInfo(RankData::rrgCooperate);
        total = info.totalCount;
        own = info.selfRank;
    } else if (tab == kGuildTab) {
        total = static_cast<int32_t>(data->m_Tong.m_RankTongList.size());
        own = data->m_Tong.m_Rank;
    } else {
        const RankData::RankInfo& info = data->m_Rank.GetRankInfo(LocalGenre(tab));
        total = info.totalCount;
        own = info.selfRank;
    }
    // Must round as DrawPageBar does, or the report and the page bar would disagree. An empty
    // ranking reads "page 1/0".
    const int32_t pages = (total + RankData::PAGE_COUNT - 1) / RankData::PAGE_COUNT;
    return {"tab " + std::to_string(tab),
            "page " + std::to_string(page) + "/" + std::to_string(pages),
            "ranked " + std::to_string(total),
            own > 0 ? "own place " + std::to_string(own) : "own place none"};
}

}  // namespace game
