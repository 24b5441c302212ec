/*
 * Draws a card for one guild from the store's fetched details, and fills in names and profiles
 * from the caches as they arrive. OnShow takes the guild id from the show parameter, and
 * everything later is keyed by that id, so details fetched for a different guild are ignored.
 * RefreshInfo clears the card and redraws it; its list calls OnMemberRender for the rows, which
 * queues requests for profiles not yet cached. The answers come back as events: a guild name goes
 * to ShowName, and player profiles go to RefreshRoleCache, which updates the existing rows without
 * rebuilding the list.
 */
#include "ui/guild/UITongInfo.h"

#include <any>

#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::SetText;

namespace {

constexpr int32_t kMasterGroup = 4;
constexpr int32_t kElderGroup = 3;

// The viewed guild when it is the one of that id; null while its details have not come.
const TongData::FetchTongInfo* ViewedTong(uint32_t tongID) {
    const DataManager* data = Data();
    // An id of 0 is refused even when it equals the store's, so a card without a guild does not
    // match a store record whose id is also 0.
    if (data == nullptr || data->m_Tong.m_FetchTong.tongID != tongID || tongID == 0) {
        return nullptr;
    }
    return &data->m_Tong.m_FetchTong;
}

// Picks the badge page from the member's group: 4 gives page 0, 3 gives page 1, and any other
// group gives page 2.
int LeaderPage(int32_t groupID) {
    return groupID == kMasterGroup ? 0 : groupID == kElderGroup ? 1 : 2;
}

}  // namespace

void UITongInfo::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _name = UIBind::Child<TextField>(m_View, "name");
    _level = UIBind::Child<TextField>(m_View, "level");
    _level2 = UIBind::Child<TextField>(m_View, "lvlValue");
    _totalCup = UIBind::Child<TextField>(m_View, "totalValue");
    _tongIDLa = UIBind::Child<TextField>(m_View, "idValue");
    _introduction = UIBind::Child<TextField>(m_View, "noticeLabel");
    _requireCup = UIBind::Child<TextField>(m_View, "minscordVlaue");
    _memberCount = UIBind::Child<TextField>(m_View, "peopleValue");
    _memberList = UIBind::Child<List>(m_View, "memberList");
    _applyBtn = UIBind::Child<Button>(m_View, "applyBtn");
    UIBind::Ctrl(m_View, "joinType");
    UIBind::Ctrl(m_View, "apply");
    if (_memberList != nullptr) {
        // Must be set before RefreshInfo sets the item count, because the list fills its rows
        // through this callback.
        _memberList->itemRenderer = [this](int index, Object* item) {
            OnMemberRender(index, item);
        };
    }
    if (_applyBtn != nullptr) {
        // Reads _curTongID at the click, not at Init, so a window shown again for another guild
        // applies to that one.
        _applyBtn->onClick.Add([this] {
            if (DataManager* data = Data()) {
                data->m_Tong.RequestJoinTong(_curTongID);
            }
        });
    }
    TongWindowFun::BindBgHide(*this, "closeBtn");
}

void UITongInfo::OnShow() {
    UIBasePanel::OnShow();
    // Has to come before both refreshes: ClearAll, ViewedTong and the application check read
    // _curTongID.
    _curTongID = static_cast<uint32_t>(m_ShowParam1);
    RefreshInfo();
    RefreshJoinState();
}

void UITongInfo::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_RespondGetPlayerName:
            // One answer may complete several rows, so the whole list is revisited after
            // kRefreshDelay and not inside the event itself.
            DelayCall(kRefreshDelay, DelayCallAction::Bind<&UITongInfo::RefreshRoleCache>(this));
            break;
        case EVENT_TYPE_N_TongOnChangePlayerTongNotify:
            // Closes the card once the player belongs to a guild. A change that leaves the player
            // without one keeps it open.
            if (TongWindowFun::InTong()) {
                Hide();
            }
            break;
        case EVENT_TYPE_N_OnSyncPlayerApplyJoinTongList:
            RefreshJoinState();
            break;
        case EVENT_TYPE_N_RespondFetchTongInfo:
            RefreshInfo();
            break;
        case EVENT_TYPE_N_RespondGetTongName:
            ShowName();
            break;
        default:
            break;
    }
}

// Blanks what the previous guild left behind. The id is the exception: it is known from opening,
// so it stays readable while the details are on their way.
void UITongInfo::ClearAll() {
    for (platform::ui::TextField* field :
         {_name, _level, _level2, _totalCup, _introduction, _requireCup, _memberCount}) {
        SetText(field, "");
    }
    SetText(_tongIDLa, std::to_string(_curTongID));
    UIComFill::SetPage(m_View, "joinType", 0);
    if (_memberList != nullptr) {
        _memberList->SetNumItems(0);
    }
}

// Clears first, so any early return leaves a blank card with its id and not a mix of two guilds.
// The details must be for this guild and their level must have a configuration row before anything
// is drawn.
void UITongInfo::RefreshInfo() {
    ClearAll();
    DataManager* data = Data();
    const TongData::FetchTongInfo* tong = ViewedTong(_curTongID);
    if (data == nullptr || tong == nullptr ||
        FindRow(&ConfigExport::GetTongLevelSetting, tong->level) == nullptr) {
        return;
    }
    SetText(_level, std::to_string(tong->level));
    SetText(_level2, std::to_string(tong->level));
    SetText(_tongIDLa, std::to_string(tong->tongID));
    // Members over the limit for the guild's level: 12 members where the level allows 30 shows
    // "12/30".
    SetText(_memberCount, std::to_string(tong->memberCount) + "/" +
                              std::to_string(TongWindowFun::MemberLimit(tong->level)));
    SetText(_totalCup, std::to_string(tong->totalCup));
    SetText(_requireCup, std::to_string(tong->autoJoinCup));
    SetText(_introduction, tong->announcement.empty() ? UICommonFun::GetUIStr("defaultannounce")
                                                      : tong->announcement);
    // The name is not taken from the fetched details but from the name cache. When it is absent,
    // the request is queued and sent, and the field stays blank until the guild name event calls
    // ShowName.
    if (data->m_Cache.GetTongCache(tong->tongID) != nullptr) {
        ShowName();
    } else {
        data->m_Cache.AddRequestTongCache(tong->tongID);
        data->m_Cache.DoRequestTongCache();
    }
    UIComFill::SetPage(m_View, "joinType", tong->approveType);
    if (_memberList != nullptr) {
        _memberList->SetNumItems(static_cast<int>(tong->members.size()));
    }
    // Comes after the list is filled, since OnMemberRender only queues the profiles it lacks; they
    // then go out together and not row by row.
    data->m_Cache.DoRequestRoleCache();
}

// Leaves the field as it is when the name is not cached, so an answer about some other guild does
// no harm.
void UITongInfo::ShowName() {
    const DataManager* data = Data();
    const CacheData::TongNameCache* cache =
        data != nullptr ? data->m_Cache.GetTongCache(_curTongID) : nullptr;
    if (cache != nullptr) {
        SetText(_name, cache->Name);
    }
}

void UITongInfo::RefreshJoinState() {
    const DataManager* data = Data();
    // Page 1 marks an application already made to this guild; page 0 covers both no application
    // and no store.
    UIComFill::SetPage(m_View, "apply",
                       data != nullptr && data->m_Tong.IsPlayerApplyJoinTong(_curTongID) ? 1 : 0);
}

// Fills a row in two stages. Rank, donation and badge come from the guild's details and are
// written at once; the profile needs the role cache and may follow later through RefreshRoleCache.
// An index outside the member list or a null member leaves the row untouched.
void UITongInfo::OnMemberRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    DataManager* data = Data();
    auto* row = dynamic_cast<Component*>(item);
    const TongData::FetchTongInfo* tong = ViewedTong(_curTongID);
    if (data == nullptr || row == nullptr || tong == nullptr || index < 0 ||
        index >= static_cast<int>(tong->members.size()) ||
        tong->members[static_cast<std::size_t>(index)] == nullptr) {
        return;
    }
    const TongData::TongMemberInfo& member = *tong->members[static_cast<std::size_t>(index)];
    // Ties the row to its member so that RefreshRoleCache can find the profile later. It is read
    // back as exactly uint32_t, so changing the stored type would make that read fail without an
    // error.
    row->SetData(member.id);
    // The rank is the position in the stored list counted from 1, so index 0 shows "1"; no sorting
    // happens here.
    UIComFill::SetText(row, "rankValue", std::to_string(index + 1));
    UIComFill::SetText(row, "DonateValue", std::to_string(member.donate));
    UIComFill::SetPage(row, "leader", LeaderPage(member.groupID));
    if (data->m_Cache.GetRoleCache(member.id) == nullptr) {
        data->m_Cache.AddRequestRoleCache(member.id, 0);
        return;
    }
    FillProfile(row, member.id);
}

// Shared by the first drawing and the later cache refresh, so it writes only what depends on the
// cached role. Without a cached role the row keeps its present texts.
void UITongInfo::FillProfile(platform::ui::Component* row, uint32_t memberID) {
    DataManager* data = Data();
    const CacheData::RoleNameCache* role =
        data != nullptr ? data->m_Cache.GetRoleCache(memberID) : nullptr;
    if (role == nullptr) {
        return;
    }
    UIComFill::SetText(row, "playerName", role->RoleName);
    UIComFill::SetText(row, "scordVlaue", std::to_string(role->Cup));
    const World* world = World::Current();
    // Time offline is server time minus the stored moment of leaving: 10000 now and 9400 then
    // passes 600 to GetNearTime. An online member shows the plain state text instead.
    const int32_t now = world != nullptr ? world->GetServerTime() : 0;
    UIComFill::SetText(
        row, "playerState",
        role->IsOnline ? UICommonFun::GetUIStr("online")
                       : UICommonFun::FormatStr(UICommonFun::GetUIStr("offlineTime"),
                                                UICommonFun::GetNearTime(now - role->OfflineTime)));
    UIAvatarCom::PlayerComRender(memberID, 0, UIBind::Child<platform::ui::Component>(row, "head"),
                                 nullptr);
}

// Walks the rows that exist in the list and asks each for its stored id, so it does not depend on
// the members' current order in the store.
void UITongInfo::RefreshRoleCache() {
    DataManager* data = Data();
    if (data == nullptr || _memberList == nullptr) {
        return;
    }
    for (int i = 0; i < _memberList->numChildren(); ++i) {
        auto* row = dynamic_cast<platform::ui::Component*>(_memberList->GetChildAt(i));
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing, so a row without an id is skipped.
        const uint32_t* id = row != nullptr ? std::any_cast<uint32_t>(&row->data()) : nullptr;
        if (id != nullptr && data->m_Cache.GetRoleCache(*id) != nullptr) {
            FillProfile(row, *id);
        }
    }
    // Sends whatever profile requests are still queued, including those added by rows rendered
    // since the last send.
    data->m_Cache.DoRequestRoleCache();
}

std::vector<std::string> UITongInfo::GetReportTexts() const {
    DataManager* data = Data();
    // Read as the window shows, before its own drawing: the id it was opened for.
    const uint32_t tongID = static_cast<uint32_t>(m_ShowParam1);
    // These two texts need no guild details, so they are returned even before the details arrive.
    std::vector<std::string> texts = {UICommonFun::GetUIStr("TongInfoTitle"),
                                      "guild " + std::to_string(tongID)};
    const TongData::FetchTongInfo* tong = ViewedTong(tongID);
    if (data == nullptr || tong == nullptr) {
        return texts;
    }
    const CacheData::TongNameCache* cache = data->m_Cache.GetTongCache(tongID);
    // The name is added only when cached, so the number of texts varies and the level line has no
    // fixed index.
    if (cache != nullptr) {
        texts.push_back(cache->Name);
    }
    texts.push_back("lv " + std::to_string(tong->level) + " " + std::to_string(tong->memberCount) +
                    "/" + std::to_string(TongWindowFun::MemberLimit(tong->level)) + " members");
    std::string members = "members";
    for (const auto& member : tong->members) {
        // Null members are left out, and a member without a cached role is listed by id, giving
        // for example "members Alpha 1002".
        if (member != nullptr) {
            const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(member->id);
            members += " " + (role != nullptr ? role->RoleName : std::to_string(member->id));
        }
    }
    texts.push_back(members);
    return texts;
}

}  // namespace game
