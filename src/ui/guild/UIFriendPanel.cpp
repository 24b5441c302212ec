/*
 * Draws four tabs of players from the shared friend store and passes the clicks on their rows back
 * to it. The friends tab has a list of its own; the other three share a second list, filled from
 * the ids gathered in _showOtherIDs. Choosing a tab, opening the window and most store events all
 * end in RefreshPanel, which requests fresh data, draws what is already held and leaves later
 * answers to trigger another redraw. _showIndex decides which request, ids, empty text and row
 * page are used, so it has to be set before a refresh.
 */
#include "ui/guild/UIFriendPanel.h"

#include <algorithm>
#include <array>
#include <functional>

#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/FriendData.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

namespace {

// Indexed by tab number minus one, so the order must follow the Tab values.
constexpr std::array<const char*, 4> kEmptyTexts = {"FriendL9", "FriendL15", "FriendL16",
                                                    "FriendL17"};
constexpr const char* kTitle = "FriendL1";

DataManager* Data() {
    return DataManager::Inst;
}

// Gives 0 while there is no world.
uint32_t ClientPlayerID() {
    const World* world = World::Current();
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void SetRows(platform::ui::List* list, std::size_t count) {
    if (list != nullptr) {
        list->SetNumItems(static_cast<int>(count));
    }
}

}  // namespace

void UIFriendPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    _selfLa = UIBind::Child<TextField>(m_View, "idValue");
    _editInput = UIBind::Child<TextInput>(m_View, "n8");
    _frientList = UIBind::Child<List>(m_View, "friendList");
    _otherList = UIBind::Child<List>(m_View, "otherList");
    _friendCount = UIBind::Child<TextField>(m_View, "friendcount");
    _noFriendGroup = UIBind::Child<Object>(m_View, "nofriend");
    _noFriend = UIBind::Child<TextField>(m_View, "n10");
    UIBind::Ctrl(m_View, "friendList");
    UIBind::Ctrl(_baseWnd, "tabCount");
    UIBind::Ctrl(_baseWnd, "tab");
    // The renderers are set before any refresh gives the lists a row count, since they are what
    // draws the rows.
    if (_frientList != nullptr) {
        _frientList->itemRenderer = [this](int index, Object* item) {
            OnFriendRender(index, item);
        };
    }
    if (_otherList != nullptr) {
        _otherList->itemRenderer = [this](int index, Object* item) { OnOtherRender(index, item); };
    }
    if (auto* search = UIBind::Child<Button>(m_View, "n22")) {
        search->onClick.Add([this] { OnSearchBtnClick(); });
    }
    for (const char* name : {"closeBtn", "backBtn"}) {
        if (auto* button = UIBind::Child<Button>(_baseWnd, name)) {
            button->onClick.Add([this] { Hide(); });
        }
    }
    // Pointers to the four fields let one loop fill them: i = 0 looks up "tab1", stores it in
    // _tab1 and makes its click show tab 1.
    std::array<Button**, 4> tabs = {&_tab1, &_tab2, &_tab3, &_tab4};
    for (int32_t i = 0; i < 4; ++i) {
        const std::string name = "tab" + std::to_string(i + 1);
        *tabs[static_cast<std::size_t>(i)] = UIBind::Child<Button>(_baseWnd, name);
        if (Button* tab = *tabs[static_cast<std::size_t>(i)]) {
            // Captured by value, because the loop is long over when the tab is clicked.
            const int32_t target = i + 1;
            tab->onClick.Add([this, target] { ShowTab(target); });
        }
    }
    UIComFill::SetPage(_baseWnd, "tabCount", 3);
    // The friends and black-list tabs never carry a dot.
    for (Button* tab : {_tab1, _tab4}) {
        if (tab != nullptr) {
            UIComFill::SetVisible(tab, "red", false);
        }
    }
}

void UIFriendPanel::OnShow() {
    UIBasePanel::OnShow();
    // Each opening starts on the friends tab, whichever was shown last. Controller pages count
    // from 0 and tabs from 1, so page 0 below goes with kFriends.
    _showIndex = kFriends;
    UIComFill::SetPage(_baseWnd, "tab", 0);
    RefreshPanel();
}

void UIFriendPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncCooperateRolesData:
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_OnSyncBlackFriendData:
        case EVENT_TYPE_N_OnResponseFriendData:
        case EVENT_TYPE_N_OnResponseFriendBeApplyData:
        case EVENT_TYPE_N_OnSyncRoleFriendApplyList:
        case EVENT_TYPE_N_OnFriendApplyListChange:
            // These events can change rows or names, so the whole panel is redrawn after 0.05
            // seconds. The red-dot event below touches no list and is handled at once.
            DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIFriendPanel::RefreshPanel>(this));
            break;
        case EVENT_TYPE_N_OnFriendRedHotChange:
            RefreshRedHot();
            break;
        case EVENT_TYPE_N_OnSearchRoleCacheData: {
            // A found player opens on its profile; an empty answer shows nothing.
            const DataManager* data = Data();
            UIWndManager* windows = UIManager::Windows();
            // Just the first result is opened, and it is tested for null before its id is read.
            if (data != nullptr && windows != nullptr && !data->m_Friend.m_SearchDatas.empty() &&
                data->m_Friend.m_SearchDatas.front() != nullptr) {
                windows->ShowPanel(
                    UI_WND::WT_FetchPlayer, 1,
                    static_cast<int32_t>(data->m_Friend.m_SearchDatas.front()->m_RoleID));
            }
            break;
        }
        default:
            break;
    }
}

// The tab is stored first because RefreshPanel and the fill methods read it rather than take it as
// an argument.
void UIFriendPanel::ShowTab(int32_t tab) {
    _showIndex = tab;
    RefreshPanel();
}

// Each branch turns to its page, empties the list it does not use, sends its request and then
// fills from what the store holds at that moment. The window thus shows the known data straight
// away, and the answer's event brings the newer rows through this same method.
void UIFriendPanel::RefreshPanel() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    SetText(_selfLa, UICommonFun::GetShowID(ClientPlayerID()));
    if (_showIndex == kFriends) {
        UIComFill::SetPage(m_View, "friendList", 0);
        // The unused list drops its rows, so nothing of the tab just left remains in it.
        SetRows(_otherList, 0);
        data->m_Friend.RequestFriendData();
        FillFriends();
    } else {
        UIComFill::SetPage(m_View, "friendList", 1);
        SetRows(_frientList, 0);
        switch (_showIndex) {
            case kRecommended:
                data->m_Friend.RequestRecommendData();
                break;
            case kApplications:
                data->m_Friend.RequestApplyData();
                break;
            case kBlackList:
                data->m_Friend.RequestBlackData(false);
                break;
            default:
                break;
        }
        FillOthers();
    }
    // Follows the fill, whose rows look their players up in this cache. A player not cached yet
    // has no name in the row until a later redraw finds one.
    data->m_Cache.DoRequestRoleCache();
    RefreshRedHot();
}

// The key is looked up only when the list is empty; otherwise hiding the group is enough.
void UIFriendPanel::ShowEmpty(bool empty, const char* textKey) {
    if (_noFriendGroup != nullptr) {
        _noFriendGroup->SetVisible(empty);
    }
    if (empty) {
        SetText(_noFriend, UICommonFun::GetUIStr(textKey));
    }
}

// Uses Data() without a test: RefreshPanel, its caller, has already returned if there is none.
// FillOthers relies on the same.
void UIFriendPanel::FillFriends() {
    const FriendData& store = Data()->m_Friend;
    const std::size_t count = store.m_FriendInfos.size();
    SetRows(_frientList, count);
    // Twelve friends read "12/30".
    SetText(_friendCount, std::to_string(count) + "/" + std::to_string(kMaxFriends));
    ShowEmpty(count == 0, kEmptyTexts[0]);
}

void UIFriendPanel::FillOthers() {
    const DataManager& data = *Data();
    const FriendData& store = data.m_Friend;
    // The ids are copied out of the store, and OnOtherRender indexes this copy. Row numbers
    // therefore keep their meaning when the store changes, until the next refresh rebuilds the
    // list.
    _showOtherIDs.clear();
    switch (_showIndex) {
        case kRecommended:
            for (uint32_t id : data.m_Rebate.m_CooperateRoles) {
                // A co-op partner may have become a friend since: partners 5 and 8, with 8 a
                // friend, leave just 5.
                if (!store.IsFriend(id)) {
                    _showOtherIDs.push_back(id);
                }
            }
            break;
        case kApplications:
            _showOtherIDs = store.m_BeApplyDatas;
            break;
        case kBlackList:
            _showOtherIDs = store.m_BlackPlayerIDList;
            break;
        default:
            break;
    }
    // Tab 3 takes text 2. The clamp keeps the index within the four texts even if ShowTab was
    // given a number outside 1 to 4.
    ShowEmpty(_showOtherIDs.empty(),
              kEmptyTexts[static_cast<std::size_t>(std::clamp(_showIndex, 1, 4) - 1)]);
    // Comes last because the rows read _showOtherIDs, which must be complete by then.
    SetRows(_otherList, _showOtherIDs.size());
}

void UIFriendPanel::OnFriendRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    DataManager* data = Data();
    auto* row = dynamic_cast<Component*>(item);
    // Friend rows read the store directly, not a copy, so the index is checked against its present
    // size: the list may have shrunk since the row count was set.
    if (data == nullptr || row == nullptr || index < 0 ||
        index >= static_cast<int>(data->m_Friend.m_FriendInfos.size())) {
        return;
    }
    const FriendData::FriendInfo* info =
        data->m_Friend.m_FriendInfos[static_cast<std::size_t>(index)].get();
    if (info == nullptr || info->m_RoleID == 0) {
        return;
    }
    // Avatar, rank and cups need only the friend entry, so they are drawn before the cache is
    // asked. Rank is the position in the store's order, counted from 1.
    UIAvatarCom::PlayerComRender(info->m_RoleID, 0, UIBind::Child<Component>(row, "head"), nullptr);
    UIComFill::SetText(row, "rankValue", std::to_string(index + 1));
    UIComFill::SetText(row, "scoreValue", std::to_string(info->m_Cup));
    const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(info->m_RoleID);
    // Name, server and status come from the cached role; without it they are left for a later
    // redraw.
    if (role == nullptr) {
        return;
    }
    UIComFill::SetText(row, "playername", role->RoleName);
    UIComFill::SetText(row, "severValue",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("serverValue"),
                                              UICommonFun::GetServerName(role->CenterID)));
    const World* world = World::Current();
    const int32_t now = world != nullptr ? world->GetServerTime() : 0;
    // An offline player's status is built from the seconds since leaving: with server time 1600
    // and an offline time of 1000, GetNearTime receives 600.
    UIComFill::SetText(
        row, "status",
        role->IsOnline ? UICommonFun::GetUIStr("online")
                       : UICommonFun::FormatStr(UICommonFun::GetUIStr("offlineTime"),
                                                UICommonFun::GetNearTime(now - role->OfflineTime)));
}

void UIFriendPanel::OnOtherRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    DataManager* data = Data();
    auto* row = dynamic_cast<Component*>(item);
    if (data == nullptr || row == nullptr || index < 0 ||
        index >= static_cast<int>(_showOtherIDs.size())) {
        return;
    }
    // The button handlers below capture this id and not the index, so a click acts on the player
    // drawn in the row even if the list has changed.
    const uint32_t id = _showOtherIDs[static_cast<std::size_t>(index)];
    UIAvatarCom::PlayerComRender(id, 0, UIBind::Child<Component>(row, "head"), nullptr);
    if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(id)) {
        UIComFill::SetText(row, "playername", role->RoleName);
        UIComFill::SetText(row, "rankValue", std::to_string(role->Cup));
    }
    // Tabs 2, 3 and 4 become pages 0, 1 and 2 of the row, one each for recommended, applications
    // and black list.
    UIComFill::SetPage(row, "friend", _showIndex - 2);
    // Set replaces the former handler where Add would keep it. A row item can be rendered again
    // for another player, and with Add one click would then act on the earlier players as well.
    const auto bind = [row](const char* name, std::function<void()> action) {
        if (auto* button = UIBind::Child<Button>(row, name)) {
            button->onClick.Set(std::move(action));
        }
    };
    // Each handler fetches the data again when clicked instead of holding the pointer from render
    // time.
    bind("agree", [id] {
        if (DataManager* d = Data()) {
            d->m_Friend.ResponseBeApply(id, true);
        }
    });
    bind("refuse", [id] {
        if (DataManager* d = Data()) {
            d->m_Friend.ResponseBeApply(id, false);
        }
    });
    bind("add", [id] {
        if (DataManager* d = Data()) {
            d->m_Friend.ApplyAddFriend(id);
        }
    });
    bind("remove", [id] {
        if (DataManager* d = Data()) {
            d->m_Friend.RemoveRelation(id);
        }
    });
}

void UIFriendPanel::OnSearchBtnClick() {
    const std::string text = _editInput != nullptr ? _editInput->text() : std::string();
    // The player types the display id shown to others, and the server needs the real one. A result
    // of 0 is treated as an unusable entry.
    const uint32_t id = UICommonFun::GetRealID(text);
    if (id == 0) {
        UICommonFun::ShowError(kBadIDError);
        return;
    }
    if (id == ClientPlayerID()) {
        UICommonFun::ShowError(kOwnIDError);
        return;
    }
    // Cleared only after both checks, so a rejected id stays in the field to be corrected.
    _editInput->SetText("");
    if (NetClient* client = NetClient::Ins()) {
        // The request takes signed arguments; the cast keeps the id's 32 bits. The result arrives
        // as the search event in OnNotifyUI.
        client->DoRequest(c2s_request_search_role_cache_data, {static_cast<int32_t>(id)}, "",
                          false);
    }
}

void UIFriendPanel::RefreshRedHot() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const FriendData& store = data->m_Friend;
    if (_tab2 != nullptr) {
        UIComFill::SetVisible(_tab2, "red", store.m_ShowLoginRedHot);
    }
    if (_tab3 != nullptr) {
        // Besides marking a new application, the dot stays for as long as any application waits
        // for an answer.
        UIComFill::SetVisible(_tab3, "red", store.m_HaveNewApply || !store.m_BeApplyDatas.empty());
    }
}

std::vector<std::string> UIFriendPanel::GetReportTexts() const {
    DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // The friends as the store holds them (highest cup first): name, or id while uncached.
    const FriendData& store = data->m_Friend;
    std::vector<std::string> texts = {UICommonFun::GetUIStr(kTitle),
                                      "friends " + std::to_string(store.m_FriendInfos.size()) +
                                          "/" + std::to_string(kMaxFriends)};
    // Null entries are skipped here but counted in the line above, so there may be fewer player
    // lines than that count.
    for (const auto& info : store.m_FriendInfos) {
        if (info == nullptr) {
            continue;
        }
        const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(info->m_RoleID);
        texts.push_back((role != nullptr ? role->RoleName : std::to_string(info->m_RoleID)) + " " +
                        std::to_string(info->m_Cup));
    }
    return texts;
}

}  // namespace game
