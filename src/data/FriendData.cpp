/*
 * Holds the friend lists and decides when to ask the server for them again. The request methods
 * limit themselves by cool-down times, while ProcessErrorCode turns the server's result codes into
 * texts, flags and list changes. A raised m_HaveNewFriend or m_HaveNewApply lets the next matching
 * request pass its cool-down, and that request lowers it again. Search and friend records are
 * taken from object pools and are blanked before they go back. Changes that windows may show are
 * announced by events.
 */
#include "data/FriendData.h"

#include <algorithm>

#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"

namespace game {

namespace {

// Initialising this constant is what registers the pool; its value is not read, hence the
// attribute. The same goes for the next one.
[[maybe_unused]] const bool kSearchPooled =
    ZvPoolManager::AddPool<FriendData::SearchData>("FriendData::SearchData");
[[maybe_unused]] const bool kFriendPooled =
    ZvPoolManager::AddPool<FriendData::FriendInfo>("FriendData::FriendInfo");

// The result code of an accepted application: shows no text of its own.
constexpr int32_t kFriendAdded = 3;
constexpr int32_t kFriendRemoved = 4;
// Codes 5 and 6 without a player carry nothing for the client.
constexpr int32_t kNoPlayerCodeA = 5;
constexpr int32_t kNoPlayerCodeB = 6;
// This code and the next change no list themselves: they raise m_HaveNewFriend, so the friend list
// is fetched afresh.
constexpr int32_t kFriendChangedA = 10;
constexpr int32_t kFriendChangedB = 13;
constexpr int32_t kNewApply = 12;

// Parked in the offline request cache when the session is down, unless isCheckState is false.
void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params = {},
          bool isCheckState = true) {
    // Without a net client the request is dropped.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, isCheckState);
    }
}

bool Contains(const std::vector<uint32_t>& ids, uint32_t roleID) {
    return std::find(ids.begin(), ids.end(), roleID) != ids.end();
}

// A ready text as the common notice; nothing for a text the language file does not have.
void ShowText(const std::string& text) {
    if (!text.empty()) {
        UICommonFun::ShowError(text);
    }
}

template <class T>
void ReturnAll(std::vector<std::unique_ptr<T>>& list) {
    // Each record is blanked so that its next user meets no old id or name. Moving the records out
    // leaves null pointers behind, which the clear after the loop removes.
    for (std::unique_ptr<T>& item : list) {
        *item = T{};
        ZvObjectPool<T>::Return(std::move(item));
    }
    list.clear();
}

}  // namespace

void FriendData::ClearData() {
    m_DayReceiveGiftCount = 0;
    m_SearchDatas.clear();
    m_BlackPlayerIDList.clear();
    // This destroys the records, where ClearFriendInfo would return them to their pool.
    m_FriendInfos.clear();
    m_BeApplyDatas.clear();
    m_ApplyDatas.clear();
    m_RecommendRoleIDs.clear();
    _requestFriendTime = 0;
    _requestApplyTime = 0;
    _requestRecommendTime = 0;
    _requestBlackTime = 0;
}

void FriendData::ClearSearchData() {
    ReturnAll(m_SearchDatas);
}

void FriendData::AddSearchData(uint32_t roleID, int32_t centerID, int32_t level, int32_t cup,
                               int32_t headIndex, int32_t headBoxIndex, int32_t offlineTime,
                               const std::string& roleName) {
    // A pooled record may have been used before, so all of its fields are overwritten. They are
    // filled by position: the values must stay in the order in which SearchData declares them.
    std::unique_ptr<SearchData> data = ZvObjectPool<SearchData>::Get();
    *data =
        SearchData{roleID, centerID, level, cup, headIndex, headBoxIndex, offlineTime, roleName};
    m_SearchDatas.push_back(std::move(data));
}

void FriendData::ClearFriendInfo() {
    ReturnAll(m_FriendInfos);
}

void FriendData::UpdateFriendInfo(uint32_t roleID, int32_t cup) {
    // Appends without looking for the same id, so a full sync must call ClearFriendInfo first or
    // players are listed twice. SortFriendInfo then restores the order.
    std::unique_ptr<FriendInfo> info = ZvObjectPool<FriendInfo>::Get();
    *info = FriendInfo{roleID, cup};
    m_FriendInfos.push_back(std::move(info));
}

// The sort is stable, so friends with equal cups keep their order of arrival: cups 5, 9, 5 become
// 9, the first 5, the second 5.
void FriendData::SortFriendInfo() {
    // An ordered comparison: a difference of two cups could overflow and break the order.
    std::stable_sort(m_FriendInfos.begin(), m_FriendInfos.end(),
                     [](const auto& a, const auto& b) { return a->m_Cup > b->m_Cup; });
}

void FriendData::RemoveFriendInfo(uint32_t roleID) {
    const auto it = std::find_if(m_FriendInfos.begin(), m_FriendInfos.end(),
                                 [roleID](const auto& info) { return info->m_RoleID == roleID; });
    if (it == m_FriendInfos.end()) {
        return;
    }
    // Ownership is taken out before the erase, which would otherwise destroy the record meant for
    // the pool.
    std::unique_ptr<FriendInfo> info = std::move(*it);
    m_FriendInfos.erase(it);
    *info = FriendInfo{};
    ZvObjectPool<FriendInfo>::Return(std::move(info));
}

void FriendData::ClearBeApplyData() {
    m_BeApplyDatas.clear();
}

void FriendData::ClearApplyData() {
    m_ApplyDatas.clear();
}

void FriendData::UpdateBeApplyData(uint32_t roleID) {
    // A blacklisted player's application never enters m_BeApplyDatas, so it cannot light the red
    // dot through that list.
    if (IsBlack(roleID)) {
        // Refused on the spot; a refusal later would answer an application no longer there.
        Send(c2s_reuqest_process_friend_apply, {static_cast<int32_t>(roleID), 0}, false);
        return;
    }
    m_BeApplyDatas.push_back(roleID);
}

void FriendData::AddApplyData(uint32_t roleID) {
    m_ApplyDatas.push_back(roleID);
}

void FriendData::RemoveApply(uint32_t roleID) {
    if (const auto it = std::find(m_ApplyDatas.begin(), m_ApplyDatas.end(), roleID);
        it != m_ApplyDatas.end()) {
        m_ApplyDatas.erase(it);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRoleFriendApplyList);
}

bool FriendData::IsFriend(uint32_t roleID) const {
    return GetFriendInfo(roleID) != nullptr;
}

const FriendData::FriendInfo* FriendData::GetFriendInfo(uint32_t roleID) const {
    // The result points into a record owned by the list. Adding friends does not move it, but
    // removing this friend or clearing the list ends its use, so callers should not keep it.
    for (const auto& info : m_FriendInfos) {
        if (info->m_RoleID == roleID) {
            return info.get();
        }
    }
    return nullptr;
}

int32_t FriendData::GetFriendCount() const {
    return static_cast<int32_t>(m_FriendInfos.size());
}

bool FriendData::IsApplyRole(uint32_t roleID) const {
    return Contains(m_ApplyDatas, roleID);
}

bool FriendData::IsBlack(uint32_t roleID) const {
    return Contains(m_BlackPlayerIDList, roleID);
}

bool FriendData::IsShowRedHot() const {
    // Three separate causes: the login flag, a reported application not yet asked for, and
    // received applications still waiting for an answer.
    return m_ShowLoginRedHot || m_HaveNewApply || !m_BeApplyDatas.empty();
}

void FriendData::RequestFriendData() {
    const int32_t now = ZvTime::GetNowUnixTime();
    // A request sent at second 1000 blocks the next through second 1120; from 1121 it may go out
    // again. A reported change skips the wait.
    if (_requestFriendTime >= now && !m_HaveNewFriend) {
        return;
    }
    Send(c2s_request_friend_data);
    // The cool-down counts from the sending, not from the answer. Lowering the flag with it makes
    // one report open the way for one early request only.
    _requestFriendTime = now + kRequestCoolDown;
    m_HaveNewFriend = false;
}

void FriendData::RequestApplyData() {
    const int32_t now = ZvTime::GetNowUnixTime();
    // The same rule as for the friend list, with its own time and flag, so neither request holds
    // up the other.
    if (_requestApplyTime >= now && !m_HaveNewApply) {
        return;
    }
    Send(c2s_request_friend_be_apply_data);
    _requestApplyTime = now + kRequestCoolDown;
    m_HaveNewApply = false;
}

void FriendData::RequestRecommendData() {
    const int32_t now = ZvTime::GetNowUnixTime();
    // One time covers both requests, so they go out together or not at all. No flag shortens this
    // wait.
    if (_requestRecommendTime < now) {
        Send(c2s_request_friend_apply_list);
        Send(c2s_request_cooperate_roles);
        _requestRecommendTime = now + kRequestCoolDown;
    }
    m_ShowLoginRedHot = false;
    // Fired even when the flag was already down, so listeners should read IsShowRedHot again
    // rather than assume a change.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnFriendRedHotChange);
}

void FriendData::RequestBlackData(bool ignoreCD) {
    const int32_t now = ZvTime::GetNowUnixTime();
    if (!ignoreCD && _requestBlackTime >= now) {
        return;
    }
    // Emptied only past the cool-down test: clearing it on a blocked call would make IsBlack false
    // for everyone with no answer on the way to refill the list.
    m_BlackPlayerIDList.clear();
    Send(c2s_get_relationship_list_request);
    _requestBlackTime = now + kRequestCoolDown;
}

void FriendData::RemoveRelation(uint32_t roleID) {
    // The server answers with the whole relation list, which the answers' handler adds up.
    m_BlackPlayerIDList.clear();
    Send(c2s_del_relationship_request, {static_cast<int32_t>(roleID)});
}

void FriendData::ApplyAddFriend(uint32_t roleID) {
    // AddApplyData does not look for duplicates, so a second application to the same player has to
    // be stopped here.
    if (IsApplyRole(roleID)) {
        ShowText(UICommonFun::GetUIStr("friendResultError15"));
        return;
    }
    // The role id alone is not enough: the request also carries the player's CenterID, which is
    // taken from the cached profile.
    const CacheData::RoleNameCache* role =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Cache.GetRoleCache(roleID) : nullptr;
    if (role == nullptr) {
        UICommonFun::ShowError(kNoProfileError);
        return;
    }
    Send(c2s_request_add_friend, {role->CenterID, static_cast<int32_t>(roleID)});
    // Listed before the server answers, so that IsApplyRole already stops a repeat. When code 3
    // reports the acceptance, RemoveApply takes the id out again.
    AddApplyData(roleID);
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnFriendApplyListChange);
}

void FriendData::ResponseBeApply(uint32_t roleID, bool isAgree) {
    // Taken off the list without waiting for the server, so the application stops counting towards
    // the red dot at once.
    if (const auto it = std::find(m_BeApplyDatas.begin(), m_BeApplyDatas.end(), roleID);
        it != m_BeApplyDatas.end()) {
        m_BeApplyDatas.erase(it);
    }
    Send(c2s_reuqest_process_friend_apply, {static_cast<int32_t>(roleID), isAgree ? 1 : 0});
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseFriendBeApplyData);
}

void FriendData::ProcessErrorCode(uint32_t destRoleID, int32_t errorType) {
    // The text is separate from the state change below: code 12 looks up friendResultError12 and
    // then still raises its flag. Codes of 0 or less show nothing.
    if (errorType > 0 && errorType != kFriendAdded) {
        if ((errorType == kNoPlayerCodeA || errorType == kNoPlayerCodeB) && destRoleID == 0) {
            return;
        }
        ShowText(UICommonFun::GetUIStr(UICommonFun::FormatStr("friendResultError{0}", errorType)));
    }
    switch (errorType) {
        case kFriendAdded:
            // Only the id is known here, not the cup, so the new friend is not inserted; the
            // raised flag makes the next RequestFriendData fetch the list.
            m_HaveNewFriend = true;
            RemoveApply(destRoleID);
            break;
        case kFriendRemoved:
            // A removal needs only the id, so the list is corrected in place. The event follows
            // even when the id was not in it.
            RemoveFriendInfo(destRoleID);
            EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseFriendData);
            break;
        case kFriendChangedA:
        case kFriendChangedB:
            m_HaveNewFriend = true;
            break;
        case kNewApply:
            // The code carries no list; the applications arrive after the next RequestApplyData,
            // which this flag lets through early.
            m_HaveNewApply = true;
            EventManager::Inst().FireEvent(EVENT_TYPE_N_OnFriendRedHotChange);
            break;
        default:
            break;
    }
}

}  // namespace game
