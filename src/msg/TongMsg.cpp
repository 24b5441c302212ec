/*
 * Decodes the server's guild messages into the guild store, the name cache and the client's
 * player, and writes the guild requests that need their own body layout. Register must run first,
 * since it binds the handlers and gives the stores the senders they call. Handlers with short
 * bodies read them through the BinaryReader; those with lists read at most a small header there
 * and leave the entries to a TongData decoder working on the client's NetUtil. When such a decoder
 * reports failure, the handler logs a line and fires no event.
 */
#include "msg/TongMsg.h"

#include <span>
#include <string>

#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "msg/GuildMsg.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// A guild id, its level and its name of 32 bytes.
constexpr int32_t kTongNameBytes = 32;
// 4 + 1 + 32 = 37 bytes for one entry. It is 64 bits wide so that the product with a count
// compares directly with the reader's Remaining().
constexpr int64_t kTongNameEntryBytes = 4 + 1 + kTongNameBytes;
// The auto-join rule's length field: the approve type and the cup.
constexpr uint16_t kAutoJoinBytes = 5;

TongData* Tong() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Tong : nullptr;
}

// Null when there is no current world or the world has no client player yet, so callers have to
// test the result.
Player* ClientPlayer() {
    World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

void Fire(int32_t evt, int32_t arg = 0) {
    EventManager::Inst().FireEvent(evt, arg);
}

}  // namespace

void TongMsg::Register(NetClientMsg& msg) {
    // The request for names is sent by GuildMsg, while its answer comes back here, in
    // OnRespondGetTongName.
    CacheData::s_DoGetTongNameRequest = &GuildMsg::DoGetTongNameRequest;
    TongData::s_DoApplyTongRosterRequest = &TongMsg::DoApplyTongRosterRequest;
    TongData::s_DoModifyTongInfoRequest = &TongMsg::DoModifyTongInfoRequest;
    // The roster request is the only one of this group that gets parked, so it alone needs a
    // replay function.
    msg.RegisterCustomSender(c2s_update_tong_roster_request, &TongMsg::ReplayApplyTongRoster);
    msg.RegisterRecvDataCallBack(s2c_sync_tong_member_info, &OnSyncTongMemberInfo);
    msg.RegisterRecvDataCallBack(s2c_delete_tong_member_notify, &OnDeleteTongMemberNotify);
    msg.RegisterRecvDataCallBack(s2c_apply_tong_info_respond, &OnApplyTongInfoRespond);
    msg.RegisterRecvDataCallBack(s2c_update_tong_client_data_version,
                                 &OnUpdateTongClientDataVersion);
    msg.RegisterRecvDataCallBack(s2c_invite_player_join_tong_request,
                                 &OnInvitePlayerJoinTongRequest);
    msg.RegisterRecvDataCallBack(s2c_change_player_tong_notify, &OnChangePlayerTongNotify);
    msg.RegisterRecvDataCallBack(s2c_change_player_tong_group_notify,
                                 &OnChangePlayerTongGroupNotify);
    msg.RegisterRecvDataCallBack(s2c_tong_broadcast_message, &OnTongBroadcastMessage);
    msg.RegisterRecvDataCallBack(s2c_broadcast_player_change_tong, &OnBroadcastPlayerChangeTong);
    msg.RegisterRecvDataCallBack(s2c_sync_tong_list_data, &OnSyncTongListData);
    msg.RegisterRecvDataCallBack(s2c_sync_apply_join_list_data, &OnSyncApplyJoinListData);
    msg.RegisterRecvDataCallBack(s2c_sync_player_apply_join_tong_list,
                                 &OnSyncPlayerApplyJoinTongList);
    msg.RegisterRecvDataCallBack(s2c_respond_fetch_tong_info, &OnRespondFetchTongInfo);
    msg.RegisterRecvDataCallBack(s2c_respond_get_tong_name, &OnRespondGetTongName);
    msg.RegisterRecvDataCallBack(s2c_respond_tong_history, &OnRespondTongHistory);
}

bool TongMsg::DoApplyTongRosterRequest(NetClient& client, int32_t updateCount, bool isCheckState) {
    if (!client.CheckSocketConnectState()) {
        if (isCheckState && client.m_NetClientMsg) {
            // Only the version is cached. ReplayApplyTongRoster finds it in params[0], and the
            // member ids come from the store when the request is finally written.
            client.m_NetClientMsg->CacheSend(c2s_update_tong_roster_request, updateCount, 0, 0, 0,
                                             0, "");
        }
        return false;
    }
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    client.m_NetUtil->BeginWriteNetClientData(c2s_update_tong_roster_request);
    w.WriteUInt32(static_cast<uint32_t>(updateCount));
    const TongData* tong = Tong();
    // The count must match the ids that follow, and both come from the same m_Rosters. With two
    // members the body is 4 + 4 + 2 * 4 = 16 bytes; without a guild store the count is 0 and no
    // ids follow.
    w.WriteUInt32(tong != nullptr ? static_cast<uint32_t>(tong->m_Rosters.size()) : 0);
    if (tong != nullptr) {
        for (const auto& member : tong->m_Rosters) {
            w.WriteUInt32(member->id);
        }
    }
    return client.Send(true);
}

bool TongMsg::DoRequestTongChat(NetClient& client, const std::string& msg) {
    if (!client.CheckSocketConnectState()) {
        return false;
    }
    // The connection is tested first, so a long line typed while disconnected answers false
    // without the error. A line of exactly 40 units passes and 41 is refused.
    if (TongData::Utf16Units(msg) > kMaxTongChatUnits) {
        UICommonFun::ShowError(kTongChatTooLongError);
        return false;
    }
    return client.DoRequest(c2s_request_tong_chat, std::span<const int32_t>{}, msg, false);
}

bool TongMsg::ReplayApplyTongRoster(NetClient& client, std::span<const int32_t> params,
                                    const std::string&) {
    // A replay without numbers falls back to version -1. The final false keeps a replay that meets
    // another lost connection from being parked again.
    return DoApplyTongRosterRequest(client, params.empty() ? -1 : params[0], false);
}

bool TongMsg::DoModifyTongInfoRequest(NetClient& client, uint8_t type, int32_t value1,
                                      int32_t value2, const std::string& msg) {
    // The length field counts the text and its 0 byte in 16 bits.
    if ((type == TongData::tmrAnnouncement && msg.size() >= 0xFFFF) ||
        !client.CheckSocketConnectState()) {
        return false;
    }
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    client.m_NetUtil->BeginWriteNetClientData(c2s_modify_tong_info_request);
    w.WriteUInt8(type);
    if (type == TongData::tmrAnnouncement) {
        // The test at the top keeps this cast from wrapping: the longest accepted text has 65534
        // bytes, which gives 65535, while one byte more would have been written as length 0.
        w.WriteUInt16(static_cast<uint16_t>(msg.size() + 1));
        w.WriteBytes({reinterpret_cast<const uint8_t*>(msg.data()), msg.size()});
        w.WriteUInt8(0);
    } else if (type == TongData::tmrCupAutoJoin) {
        // This length has to equal what the next two writes produce, 1 + 4 = 5 bytes. Change the
        // constant together with the fields.
        w.WriteUInt16(kAutoJoinBytes);
        w.WriteUInt8(static_cast<uint8_t>(value1));
        w.WriteUInt32(static_cast<uint32_t>(value2));
    }
    return client.Send(true);
}

void TongMsg::OnSyncTongMemberInfo(NetClient& client, BinaryReader&) {
    // The handler itself fires no event and doesn't look at a result, unlike the list handlers
    // further down.
    if (TongData* tong = Tong()) {
        tong->UpdateMemberInfo(*client.m_NetUtil);
    }
}

void TongMsg::OnDeleteTongMemberNotify(NetClient&, BinaryReader& br) {
    uint32_t memberID = 0;
    TongData* tong = Tong();
    // The store is tested before the read, so without it the id stays unread and nothing is
    // deleted.
    if (tong != nullptr && br.ReadUInt32(memberID)) {
        tong->DeleteMemeber(memberID);
    }
}

void TongMsg::OnApplyTongInfoRespond(NetClient& client, BinaryReader&) {
    TongData* tong = Tong();
    if (tong == nullptr) {
        return;
    }
    if (!tong->OnApplyTongInfoRespond(*client.m_NetUtil)) {
        ZvLog::Error("apply tong info respond: malformed body");
        return;
    }
    Fire(EVENT_TYPE_N_TongOnApplyTongInfoRespond);
}

void TongMsg::OnUpdateTongClientDataVersion(NetClient&, BinaryReader& br) {
    uint8_t flag = 0;
    int32_t count = 0;
    TongData* tong = Tong();
    if (tong != nullptr && br.ReadUInt8(flag) && br.ReadInt32(count)) {
        tong->UpdateClientVersion(flag, count);
    }
}

// No window takes the invitation.
void TongMsg::OnInvitePlayerJoinTongRequest(NetClient&, BinaryReader&) {}

void TongMsg::OnChangePlayerTongNotify(NetClient&, BinaryReader& br) {
    uint32_t tongID = 0;
    uint8_t reason = 0;
    // Both fields are read before anything changes, so a short message leaves the old guild in
    // place.
    if (!br.ReadUInt32(tongID) || !br.ReadUInt8(reason)) {
        return;
    }
    Player* player = ClientPlayer();
    // Without a client player the guild store keeps its old data too, and no event is fired.
    if (player == nullptr) {
        return;
    }
    player->m_TongID = tongID;
    // A group belongs to the guild just left, so it starts again at 0 until
    // OnChangePlayerTongGroupNotify brings a new one.
    player->m_TongGroupIndex = 0;
    if (TongData* tong = Tong()) {
        // Clearing comes before the two assignments so that whatever it resets, the new id and the
        // welcome flag survive. Id 0 means the player has no guild now, and then no welcome is
        // shown.
        tong->ClearData();
        tong->m_TongID = tongID;
        tong->m_IsShowWelcome = tongID != 0;
    }
    // The reason isn't stored anywhere here; listeners get it only as the event's argument. The
    // event is fired even when there is no guild store.
    Fire(EVENT_TYPE_N_TongOnChangePlayerTongNotify, reason);
}

void TongMsg::OnChangePlayerTongGroupNotify(NetClient&, BinaryReader& br) {
    uint8_t group = 0;
    if (!br.ReadUInt8(group)) {
        return;
    }
    // Updates the player alone and fires no event. Without a client player the group is dropped.
    if (Player* player = ClientPlayer()) {
        player->m_TongGroupIndex = group;
    }
}

void TongMsg::OnTongBroadcastMessage(NetClient&, BinaryReader&) {}

void TongMsg::OnBroadcastPlayerChangeTong(NetClient&, BinaryReader&) {}

void TongMsg::OnSyncTongListData(NetClient& client, BinaryReader& br) {
    int32_t version = 0;
    uint8_t isRank = 0;
    uint16_t count = 0;
    TongData* tong = Tong();
    // The 4 + 1 + 2 = 7 header bytes are read through br and the guilds after them through
    // m_NetUtil. Both must stand at the same place in the message, so the whole header has to be
    // consumed before the store's decoder runs.
    if (tong == nullptr || !br.ReadInt32(version) || !br.ReadUInt8(isRank) ||
        !br.ReadUInt16(count)) {
        return;
    }
    if (!tong->UpdateTongListData(version, count, isRank != 0, *client.m_NetUtil)) {
        ZvLog::Error("sync tong list data: " + std::to_string(count) + " guilds do not fit");
        return;
    }
    Fire(EVENT_TYPE_N_OnSyncTongListData);
}

void TongMsg::OnSyncApplyJoinListData(NetClient& client, BinaryReader& br) {
    int32_t version = 0;
    uint16_t count = 0;
    TongData* tong = Tong();
    // Like the guild list but without the rank byte, so the applicants start after 4 + 2 = 6
    // bytes.
    if (tong == nullptr || !br.ReadInt32(version) || !br.ReadUInt16(count)) {
        return;
    }
    if (!tong->UpdateApplyJoinListData(version, count, *client.m_NetUtil)) {
        ZvLog::Error("sync apply join list data: " + std::to_string(count) +
                     " applicants do not fit");
        return;
    }
    Fire(EVENT_TYPE_N_OnSyncApplyJoinListData);
}

void TongMsg::OnSyncPlayerApplyJoinTongList(NetClient& client, BinaryReader& br) {
    uint8_t isClear = 0;
    uint8_t count = 0;
    TongData* tong = Tong();
    if (tong == nullptr || !br.ReadUInt8(isClear) || !br.ReadUInt8(count)) {
        return;
    }
    // On the wire the clear flag comes before the count, but the decoder takes the count first.
    // Both would convert silently if swapped.
    if (!tong->UpdatePlayerApplyJoinTongList(count, isClear != 0, *client.m_NetUtil)) {
        ZvLog::Error("sync player apply join tong list: " + std::to_string(count) +
                     " guilds do not fit");
        return;
    }
    Fire(EVENT_TYPE_N_OnSyncPlayerApplyJoinTongList);
}

void TongMsg::OnRespondFetchTongInfo(NetClient& client, BinaryReader&) {
    TongData* tong = Tong();
    if (tong == nullptr) {
        return;
    }
    // The body has no header read here; the decoder takes it from its first byte, and the event
    // waits for its success.
    if (!tong->UpdateFetchTongInfo(*client.m_NetUtil)) {
        ZvLog::Error("respond fetch tong info: members do not fit");
        return;
    }
    Fire(EVENT_TYPE_N_RespondFetchTongInfo);
}

void TongMsg::OnRespondGetTongName(NetClient& client, BinaryReader& br) {
    uint8_t count = 0;
    if (!br.ReadUInt8(count)) {
        return;
    }
    // The size of all entries is checked before the first is read, so a message too short for its
    // count changes no name at all. Three names need 3 * 37 = 111 bytes. A count of 0 passes,
    // caches nothing and still fires the event.
    if (br.Remaining() < kTongNameEntryBytes * count) {
        ZvLog::Error("respond get tong name: " + std::to_string(count) + " names do not fit in " +
                     std::to_string(br.Stream().Length()) + " bytes");
        return;
    }
    for (uint8_t i = 0; i < count; ++i) {
        uint32_t tongID = 0;
        uint8_t level = 0;
        std::string name;
        // The results of these reads can be ignored because the check above has already covered
        // every entry. Keep kTongNameEntryBytes in step with the fields read here, or that no
        // longer holds.
        br.ReadUInt32(tongID);
        br.ReadUInt8(level);
        // The name is a fixed field of 32 bytes, read through m_NetUtil between reads of br, so
        // the two share one position in the message.
        client.m_NetUtil->ReadTextTrim(kTongNameBytes, name);
        // Tested after the reads, so the reader moves over each entry even when there is no cache
        // to fill.
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Cache.UpdateTongCache(tongID, level, name);
        }
    }
    // Fired once for the whole batch, after the last name is in the cache.
    Fire(EVENT_TYPE_N_RespondGetTongName);
}

void TongMsg::OnRespondTongHistory(NetClient& client, BinaryReader&) {
    TongData* tong = Tong();
    if (tong == nullptr) {
        return;
    }
    // Entries are decoded by the store; a failure is logged and listeners aren't told.
    if (!tong->UpdateTongHistory(*client.m_NetUtil)) {
        ZvLog::Error("respond tong history: entries do not fit");
        return;
    }
    Fire(EVENT_TYPE_N_OnRespondTongHistory);
}

}  // namespace game
