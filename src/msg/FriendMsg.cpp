/*
 * Decodes the server's messages about player profiles, searches, the blacklist, friends,
 * applications and recommended players. Register binds the handlers, and those that keep data fill
 * the friend store and then fire an event for the windows. Counts are checked against the bytes
 * left before a list is cleared or replaced, so a count that runs past its message leaves the old
 * list standing. Profiles go to ProfileMsg instead, and the search, which has no count byte, works
 * out its number of results from the message length.
 */
#include "msg/FriendMsg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "msg/ProfileMsg.h"

namespace game {

namespace {

// The id, the size field and the leading byte in front of the profiles.
constexpr int64_t kRoleCacheInfoHeader = 5;
// The id and the size field in front of the search results, and one result's bytes; a message
// of kSearchEmptyBelow bytes or fewer holds none.
constexpr int64_t kSearchHeader = 4;
// 23 bytes of numbers and the 32-byte name; it has to match the reads in
// OnApplySearchRoleCacheDataRespond.
constexpr int64_t kSearchBytes = 55;
// One byte short of a header and one whole result, 4 + 55 = 59.
constexpr int64_t kSearchEmptyBelow = 58;
constexpr int32_t kNameBytes = 32;
// The one list type that OnSyncRelationshipList takes.
constexpr uint8_t kBlacklist = 2;
// The answer type that carries a list of ids; OnResponseRecommendFriends reads no ids for others.
constexpr uint8_t kRecommendList = 1;

// Null while there is no data manager, so handlers test it before they read or store.
FriendData* Friend() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Friend : nullptr;
}

// Reads a count and that many uint32 ids. A count that runs past the message fails the message
// alone, before the store changes.
bool ReadIdList(BinaryReader& br, const char* what, std::vector<uint32_t>& ids) {
    uint8_t count = 0;
    if (!br.ReadUInt8(count)) {
        return false;
    }
    // Three ids need 12 bytes. The check lets the loop below read without testing each id.
    if (static_cast<int64_t>(count) * 4 > br.Remaining()) {
        ZvLog::Warning(std::string(what) + " of " + std::to_string(count) +
                       " ids runs past its message");
        return false;
    }
    // A count of 0 gives an empty list and still succeeds, which lets the server empty a list.
    ids.resize(count);
    for (uint32_t& id : ids) {
        br.ReadUInt32(id);
    }
    return true;
}

}  // namespace

void FriendMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_respond_get_role_cache_info, &OnRespondGetRoleCacheInfo);
    msg.RegisterRecvDataCallBack(s2c_apply_search_role_cache_data_respond,
                                 &OnApplySearchRoleCacheDataRespond);
    msg.RegisterRecvDataCallBack(s2c_sync_relationship_list, &OnSyncRelationshipList);
    msg.RegisterRecvDataCallBack(s2c_sync_relationship_group_name, &OnSyncRelationshipGroupName);
    msg.RegisterRecvDataCallBack(s2c_response_friend_data, &OnResponseFriendData);
    msg.RegisterRecvDataCallBack(s2c_response_friend_be_apply_data, &OnResponseFriendBeApplyData);
    msg.RegisterRecvDataCallBack(s2c_sync_role_friend_apply_list, &OnSyncRoleFriendApplyList);
    msg.RegisterRecvDataCallBack(s2c_sync_firend_receive_count, &OnSyncFriendReceiveCount);
    msg.RegisterRecvDataCallBack(s2c_sync_friend_error_code, &OnSyncFriendErrorCode);
    msg.RegisterRecvDataCallBack(s2c_response_recommend_friends, &OnResponseRecommendFriends);
}

// Passes each profile to ProfileMsg::ReadRoleCache. The count comes from the length, so the bytes
// behind the header must be a whole number of profiles; a length of exactly 5 holds none and still
// fires the event.
void FriendMsg::OnRespondGetRoleCacheInfo(NetClient& client, BinaryReader& br) {
    const int64_t size = br.Stream().Length();
    // A message too short for its leading byte would give a negative count.
    if (size < kRoleCacheInfoHeader ||
        (size - kRoleCacheInfoHeader) % ProfileMsg::kRoleCacheBytes != 0) {
        ZvLog::Warning("role cache info of " + std::to_string(size) +
                       " bytes does not hold whole profiles");
        return;
    }
    // Read only to move the reader onto the first profile.
    uint8_t unused = 0;
    br.ReadUInt8(unused);
    const int64_t count = (size - kRoleCacheInfoHeader) / ProfileMsg::kRoleCacheBytes;
    for (int64_t i = 0; i < count; ++i) {
        ProfileMsg::ReadRoleCache(client, br);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_RespondGetPlayerName);
}

void FriendMsg::OnApplySearchRoleCacheDataRespond(NetClient& client, BinaryReader& br) {
    FriendData* data = Friend();
    if (data == nullptr) {
        return;
    }
    const int64_t size = br.Stream().Length();
    // 59 bytes give one result and 114 give two; 113 still give one, as the division drops a part
    // result.
    const int64_t count = size > kSearchEmptyBelow ? (size - kSearchHeader) / kSearchBytes : 0;
    // Cleared even when nothing was found, so an empty answer removes the last search's results.
    data->ClearSearchData();
    for (int64_t i = 0; i < count; ++i) {
        uint32_t roleID = 0;
        int32_t cup = 0;
        uint32_t unusedID = 0;
        int32_t offlineTime = 0;
        uint16_t centerID = 0;
        uint16_t level = 0;
        uint8_t unusedFlag = 0;
        uint8_t head = 0;
        uint8_t headBox = 0;
        std::string name;
        // The reads follow the wire order, unused fields included. A failed one ends the loop, but
        // the results already added stay and the event still fires.
        if (!br.ReadUInt32(roleID) || !br.ReadInt32(cup) || !br.ReadUInt32(unusedID) ||
            !br.ReadInt32(offlineTime) || !br.ReadUInt16(centerID) || !br.ReadUInt16(level) ||
            !br.ReadUInt8(unusedFlag) || !br.ReadUInt8(head) || !br.ReadUInt8(headBox) ||
            !client.m_NetUtil->ReadTextTrim(kNameBytes, name)) {
            break;
        }
        data->AddSearchData(roleID, centerID, level, cup, head, headBox, offlineTime, name);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSearchRoleCacheData);
}

// Other list types are ignored without an event.
void FriendMsg::OnSyncRelationshipList(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    uint8_t type = 0;
    if (data == nullptr || !br.ReadUInt8(type) || type != kBlacklist) {
        return;
    }
    std::vector<uint32_t> ids;
    if (!ReadIdList(br, "blacklist", ids)) {
        return;
    }
    // Several answers to one request add up: the request emptied the list.
    data->m_BlackPlayerIDList.insert(data->m_BlackPlayerIDList.end(), ids.begin(), ids.end());
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncBlackFriendData);
}

void FriendMsg::OnSyncRelationshipGroupName(NetClient&, BinaryReader&) {}

// Replaces the friend list, then sorts it once all entries are in.
void FriendMsg::OnResponseFriendData(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    uint8_t count = 0;
    if (data == nullptr || !br.ReadUInt8(count)) {
        return;
    }
    constexpr int64_t kFriendBytes = 6;
    // Each friend takes a uint16 cup and a uint32 id, so 10 friends need 60 bytes.
    if (count * kFriendBytes > br.Remaining()) {
        ZvLog::Warning("friend list of " + std::to_string(count) +
                       " friends runs past its message");
        return;
    }
    data->ClearFriendInfo();
    // The count is at most 255, so the one-byte index reaches it without wrapping.
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t cup = 0;
        uint32_t roleID = 0;
        br.ReadUInt16(cup);
        br.ReadUInt32(roleID);
        data->UpdateFriendInfo(roleID, cup);
    }
    data->SortFriendInfo();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseFriendData);
}

void FriendMsg::OnResponseFriendBeApplyData(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    std::vector<uint32_t> ids;
    if (data == nullptr || !ReadIdList(br, "received applications", ids)) {
        return;
    }
    data->ClearBeApplyData();
    for (uint32_t id : ids) {
        data->UpdateBeApplyData(id);
    }
    // Turns the filled list round, so the entry the store held last comes first; the sent
    // applications below are not turned.
    std::reverse(data->m_BeApplyDatas.begin(), data->m_BeApplyDatas.end());
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseFriendBeApplyData);
}

void FriendMsg::OnSyncRoleFriendApplyList(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    std::vector<uint32_t> ids;
    if (data == nullptr || !ReadIdList(br, "sent applications", ids)) {
        return;
    }
    // Clearing comes after ReadIdList has succeeded, so the sent applications survive a bad
    // message.
    data->ClearApplyData();
    for (uint32_t id : ids) {
        data->AddApplyData(id);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRoleFriendApplyList);
}

void FriendMsg::OnSyncFriendReceiveCount(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    uint8_t count = 0;
    if (data == nullptr || !br.ReadUInt8(count)) {
        return;
    }
    data->m_DayReceiveGiftCount = count;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncFriendReceiveCount);
}

// Fires nothing itself; what follows from the code is left to the store.
void FriendMsg::OnSyncFriendErrorCode(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    uint32_t roleID = 0;
    uint8_t type = 0;
    if (data != nullptr && br.ReadUInt32(roleID) && br.ReadUInt8(type)) {
        data->ProcessErrorCode(roleID, type);
    }
}

// The event fires for every type, but only kRecommendList replaces the stored ids. With another
// type the last recommendations stay, and a list that cannot be read ends the handler before the
// event.
void FriendMsg::OnResponseRecommendFriends(NetClient&, BinaryReader& br) {
    FriendData* data = Friend();
    uint8_t type = 0;
    if (data == nullptr || !br.ReadUInt8(type)) {
        return;
    }
    if (type == kRecommendList) {
        std::vector<uint32_t> ids;
        if (!ReadIdList(br, "recommended players", ids)) {
            return;
        }
        data->m_RecommendRoleIDs = std::move(ids);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_ResponseRecommendFriends);
}

}  // namespace game
