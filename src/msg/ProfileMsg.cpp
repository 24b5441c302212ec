/*
 * Handles the server's chat, prize, notice and player-profile messages, and sends the name,
 * command and gift-code requests. Register ties the handlers to their message ids; a handler reads
 * its fixed fields in wire order and then hands the result to DataManager, a window or an event.
 * Numbers are read through the BinaryReader and texts through the client's NetUtil, and both
 * advance through the same message, so the reads cannot be reordered. The name and command senders
 * check the connection, begin a message in the NetUtil's shared writer, write the fields and send.
 */
#include "msg/ProfileMsg.h"

#include <algorithm>

#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "services/ChatWrapper.h"
#include "world/World.h"

namespace game {

namespace {

// The error-code types of the message notice that carry a text key of their own.
constexpr uint8_t kSwitchMapErrorCode = 3;
constexpr uint8_t kRelationshipErrorCode = 7;
constexpr uint8_t kTongErrorCode = 8;

// The byte counts in front of the last text of a chat message: id, size, sender, three unused
// fields and the type (18); then the flag and the name length (20), and a uint32 (24) or three
// bytes (23) more.
constexpr int64_t kSysTextAt = 18;
constexpr int64_t kFlagOneTextAt = 24;
constexpr int64_t kSceneTextAt = 23;
// Ten pairs of card and level at one byte each make 20 bytes of a fetched profile.
constexpr int32_t kFetchDeckSize = 10;
// The name field has a fixed width. With the 24 bytes of numbers in front of it, it makes up
// kRoleCacheBytes, so the two constants must change together.
constexpr int32_t kNameBytes = 32;

// The chat types whose rest is a system text for the marquee: the server-only channels but the
// system announcement, which carries nothing more.
bool IsSysNotifyType(uint8_t type) {
    // The first test alone would let SystemAnnounce through as well; OnChitChat ends that type in
    // a branch of its own.
    return ChatWrapper::IsServerOnlyChatType(type) &&
           type != static_cast<uint8_t>(LogicDef::CHARACTER_CHAT_TYPE::SystemAnnounce);
}

// A chat message whose lengths leave less than nothing for its last text stops there.
bool TextLength(int64_t size, int64_t before, int64_t& length) {
    // The length is written even on failure, so callers must test the result before using it. A
    // scene message of 60 bytes with a 5-byte name and a 7-byte middle text has 23 + 5 + 7 = 35
    // bytes in front, which leaves 25.
    length = size - before;
    // Zero passes: a system message of exactly 18 bytes counts as having an empty text.
    if (length < 0) {
        ZvLog::Warning("chat message of " + std::to_string(size) +
                       " bytes is too short for its texts");
        return false;
    }
    return true;
}

// The UI text of the key followed by the code, as a ready error notice; nothing when absent.
void ShowCodeText(const char* key, uint8_t code) {
    // The code is appended in decimal, so "tongerrcode" with code 5 looks up "tongerrcode5".
    // to_string promotes the uint8_t to int, so it is not written as a character.
    const std::string text = UICommonFun::GetUIStr(key + std::to_string(code));
    if (!text.empty()) {
        UICommonFun::ShowError(text);
    }
}

}  // namespace

void ProfileMsg::Register(NetClientMsg& msg) {
    // CacheData reaches the name request through this function pointer, which makes the assignment
    // part of the setup just like the callbacks below.
    CacheData::s_DoRequestGetPlayerName = &DoRequestGetPlayerName;
    msg.RegisterRecvDataCallBack(s2c_chitchat, &OnChitChat);
    msg.RegisterRecvDataCallBack(s2c_response_fetch_player_data, &OnResponseFetchPlayerData);
    msg.RegisterRecvDataCallBack(s2c_respond_get_player_name, &OnRespondGetPlayerName);
    msg.RegisterRecvDataCallBack(s2c_response_active_code, &OnResponseActiveCode);
    msg.RegisterRecvDataCallBack(s2c_message_notify, &OnMessageNotify);
    msg.RegisterRecvDataCallBack(s2c_broadcast_sys_announce_param, &OnBroadCastSysAnnounceParam);
    msg.RegisterRecvDataCallBack(s2c_get_prize_info_respond, &OnGetPrizeInfoRespond);
    msg.RegisterRecvDataCallBack(s2c_get_prize_present_respond, &OnGetPrizePresentRespond);
    msg.RegisterRecvDataCallBack(s2c_remove_prize_respond, &OnRemovePrizeRespond);
    msg.RegisterRecvDataCallBack(s2c_zone_chat_transfer_role_message_notify,
                                 &OnZoneChatTransferRoleMessageNotify);
    msg.RegisterRecvDataCallBack(s2c_zone_chat_transfer_role_message_respond,
                                 &OnZoneChatTransferRoleMessageRespond);
    msg.RegisterRecvDataCallBack(s2c_zone_chat_queue_message_notify, &OnZoneChatQueueMessageNotify);
    msg.RegisterRecvDataCallBack(s2c_zone_chat_get_queue_info_list_respond,
                                 &OnZoneChatGetQueueInfoListRespond);
    msg.RegisterRecvDataCallBack(s2c_apply_get_max_queue_respond, &OnApplyGetMaxQueueRespond);
    msg.RegisterRecvDataCallBack(s2c_zone_chat_get_history_info_list_respond,
                                 &OnZoneChatGetHistoryInfoListRespond);
    msg.RegisterRecvDataCallBack(s2c_zone_chat_check_history_info_respond,
                                 &OnZoneChatCheckHistoryInfoRespond);
}

void ProfileMsg::OnMessageNotify(NetClient& client, BinaryReader& br) {
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t param3 = 0;
    uint8_t type = 0;
    uint8_t code = 0;
    uint8_t length = 0;
    if (!br.ReadInt32(param1) || !br.ReadInt32(param2) || !br.ReadInt32(param3) ||
        !br.ReadUInt8(type) || !br.ReadUInt8(code) || !br.ReadUInt8(length)) {
        return;
    }
    // A text said to run past the message fails this message alone, before anything changes.
    if (length > br.Remaining()) {
        return;
    }
    // The server's own text is passed over: the client shows its language file's.
    std::string unused;
    client.m_NetUtil->ReadTextTrim(length, unused);
    if (type == kTongErrorCode) {
        ShowCodeText("tongerrcode", code);
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Tong.OnMsgNotify(code);
        }
        return;
    }
    if (type == kRelationshipErrorCode) {
        ShowCodeText("relationerrcode", code);
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Friend.RequestBlackData(true);
        }
        return;
    }
    // Guild and relation errors have returned by now, so listeners of this event do not see types
    // 7 and 8.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnMsg, type, code, param1, param2, param3);
    // A map-switch error also takes down the loading panel; the other types leave it as it is.
    if (type == kSwitchMapErrorCode) {
        WindowSink::Hide(UI_WND::WT_LoadingPanel);
    }
}

void ProfileMsg::OnGetPrizeInfoRespond(NetClient& client, BinaryReader& br) {
    uint32_t prizeID = 0;
    if (!br.ReadUInt32(prizeID) || DataManager::Inst == nullptr) {
        return;
    }
    // Only the id is read here. UpdatePrize gets the NetUtil for the rest, with the length of the
    // whole message rather than of what remains after the id.
    DataManager::Inst->m_Prize.UpdatePrize(prizeID, *client.m_NetUtil,
                                           static_cast<int32_t>(br.Stream().Length()));
}

void ProfileMsg::OnGetPrizePresentRespond(NetClient&, BinaryReader& br) {
    uint32_t prizeID = 0;
    if (br.ReadUInt32(prizeID) && DataManager::Inst != nullptr) {
        DataManager::Inst->m_Prize.SetPrizeGetPresent(prizeID);
    }
}

void ProfileMsg::OnRemovePrizeRespond(NetClient&, BinaryReader& br) {
    uint8_t result = 0;
    // The handler reads no prize id, so a non-zero result leads to a new request for the list
    // instead of a local removal. Zero changes nothing.
    if (br.ReadUInt8(result) && result != 0 && DataManager::Inst != nullptr) {
        DataManager::Inst->m_Prize.RequestPrizeList();
    }
}

void ProfileMsg::OnChitChat(NetClient& client, BinaryReader& br) {
    uint32_t senderID = 0;
    uint8_t unused8 = 0;
    int32_t unused32 = 0;
    uint32_t unusedU32 = 0;
    uint8_t type = 0;
    // These fields take 14 bytes; with the 4 bytes of id and size in front, the reader then stands
    // at kSysTextAt, 18.
    if (!br.ReadUInt32(senderID) || !br.ReadUInt8(unused8) || !br.ReadInt32(unused32) ||
        !br.ReadUInt32(unusedU32) || !br.ReadUInt8(type)) {
        return;
    }
    NetUtil& util = *client.m_NetUtil;
    // This is the length of the whole message, header included, so the offsets it is compared with
    // also count from the message start.
    const int64_t size = br.Stream().Length();
    int64_t length = 0;
    std::string text;
    // The type decides the layout of everything that follows, so this branch must come before the
    // flag and name length are read: here those bytes already belong to the text.
    if (IsSysNotifyType(type)) {
        if (!TextLength(size, kSysTextAt, length) ||
            !util.ReadTextTrim(static_cast<int32_t>(length), text)) {
            return;
        }
        if (WindowSink* windows = WindowSink::Get()) {
            windows->ShowSysNotice(text);
        }
        return;
    }
    // This type has no flag or name length to read, so it leaves before them.
    if (type == static_cast<uint8_t>(LogicDef::CHARACTER_CHAT_TYPE::SystemAnnounce)) {
        return;
    }
    uint8_t flag = 0;
    uint8_t nameLength = 0;
    if (!br.ReadUInt8(flag) || !br.ReadUInt8(nameLength)) {
        return;
    }
    // After the name length, flag 1 is followed by a uint32 where the scene layout has three
    // single bytes. Such a message must leave here and does not reach the scene chat.
    if (flag == 1) {
        // Read past and not used.
        if (TextLength(size, kFlagOneTextAt + nameLength, length)) {
            br.ReadUInt32(unusedU32);
        }
        return;
    }
    uint8_t textLength = 0;
    // The first two bytes are dropped and the third is the length of the middle text. The last
    // text has no length of its own on the wire: it is whatever the message has left.
    if (!br.ReadUInt8(unused8) || !br.ReadUInt8(unused8) || !br.ReadUInt8(textLength) ||
        !TextLength(size, kSceneTextAt + nameLength + textLength, length)) {
        return;
    }
    std::string unused;
    // The name and the middle text are read only to bring the reader to the last text, the one
    // that is kept. The chat gets the sender by id, not by this name.
    if (!util.ReadTextTrim(nameLength, unused) || !util.ReadTextTrim(textLength, unused) ||
        !util.ReadTextTrim(static_cast<int32_t>(length), text)) {
        return;
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Chat.AddSceneMsg(senderID, 0, text);
    }
}

void ProfileMsg::OnResponseFetchPlayerData(NetClient&, BinaryReader& br) {
    uint8_t type = 0;
    uint8_t skinCount = 0;
    uint16_t rounds = 0;
    uint32_t roleID = 0;
    uint32_t tongID = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t historyCups = 0;
    if (!br.ReadUInt8(type) || !br.ReadUInt8(skinCount) || !br.ReadUInt16(rounds) ||
        !br.ReadUInt32(roleID) || !br.ReadUInt32(tongID) || !br.ReadInt32(wins) ||
        !br.ReadInt32(losses) || !br.ReadInt32(historyCups)) {
        return;
    }
    // The deck and the skins must be there in full before the stored profile changes.
    if (br.Remaining() < 2 * kFetchDeckSize + 2 * static_cast<int64_t>(skinCount) ||
        DataManager::Inst == nullptr) {
        return;
    }
    // There is one stored profile, so each complete response replaces the player fetched before.
    CacheData::FetchPlayerInfo& fetched = DataManager::Inst->m_Cache.m_FetchPlayer;
    fetched.RoleID = roleID;
    fetched.HistoryRoundCount = rounds;
    fetched.TongID = tongID;
    fetched.TotalWinCount = wins;
    fetched.TotalLoseCount = losses;
    fetched.HistoryCupCount = historyCups;
    // The loops below append, so without these clears the previous player's cards and skins would
    // stay in front of the new ones.
    fetched.BattleCardIDs.clear();
    fetched.BattleCardLevels.clear();
    fetched.BattleSkinIDs.clear();
    // The read results need no test because the check above has counted these bytes: with 3 skins
    // it asks for 20 + 6 = 26. Card and level are pushed together, so equal indexes in the two
    // lists belong together.
    for (int32_t i = 0; i < kFetchDeckSize; ++i) {
        uint8_t card = 0;
        uint8_t level = 0;
        br.ReadUInt8(card);
        br.ReadUInt8(level);
        fetched.BattleCardIDs.push_back(card);
        fetched.BattleCardLevels.push_back(level);
    }
    // skinCount is at most 255, so the uint8_t index reaches it and stops without wrapping.
    for (uint8_t i = 0; i < skinCount; ++i) {
        uint16_t skin = 0;
        br.ReadUInt16(skin);
        fetched.BattleSkinIDs.push_back(skin);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncFetchPlayerData, type,
                                   static_cast<int32_t>(roleID));
}

// The numbers take 24 bytes and the name 32, together kRoleCacheBytes. A field added here must be
// added to that constant too, or the count check in OnRespondGetPlayerName passes messages that
// are too short.
bool ProfileMsg::ReadRoleCache(NetClient& client, BinaryReader& br) {
    uint32_t roleID = 0;
    int32_t cup = 0;
    uint32_t tongID = 0;
    int32_t offlineTime = 0;
    uint16_t centerID = 0;
    uint16_t level = 0;
    uint8_t online = 0;
    uint8_t head = 0;
    uint8_t headBox = 0;
    uint8_t winPct = 0;
    std::string name;
    if (!br.ReadUInt32(roleID) || !br.ReadInt32(cup) || !br.ReadUInt32(tongID) ||
        !br.ReadInt32(offlineTime) || !br.ReadUInt16(centerID) || !br.ReadUInt16(level) ||
        !br.ReadUInt8(online) || !br.ReadUInt8(head) || !br.ReadUInt8(headBox) ||
        !br.ReadUInt8(winPct) || !client.m_NetUtil->ReadTextTrim(kNameBytes, name)) {
        // A short record leaves before the cache is touched, so no half-read profile is stored.
        return false;
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Cache.UpdateRoleCache(roleID, centerID, level, cup, head, headBox,
                                                   online != 0, winPct, offlineTime, name, tongID);
    }
    // Without a DataManager the record is still read and reported as true; it is just not stored.
    return true;
}

void ProfileMsg::OnRespondGetPlayerName(NetClient& client, BinaryReader& br) {
    uint8_t unused = 0;
    uint8_t count = 0;
    if (!br.ReadUInt8(unused) || !br.ReadUInt8(count)) {
        return;
    }
    // A count that runs past the message fails it before any profile is stored.
    if (br.Remaining() < kRoleCacheBytes * count) {
        ZvLog::Error("respond get player name: " + std::to_string(count) +
                     " profiles do not fit in " + std::to_string(br.Stream().Length()) + " bytes");
        return;
    }
    // The results are not tested, since the check above has already asked for all records: 3
    // profiles need 168 bytes.
    for (uint8_t i = 0; i < count; ++i) {
        ReadRoleCache(client, br);
    }
    // One event covers the whole batch, and it is also fired for a count of 0.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_RespondGetPlayerName);
}

bool ProfileMsg::DoRequestGetPlayerName(NetClient& client, uint8_t type,
                                        const std::vector<uint32_t>& roleIDs) {
    // With 120 ids the first 50 are sent and the other 70 are dropped, which the return value does
    // not show; a caller with more must split them. The cap also keeps the count within its single
    // byte.
    const std::size_t count = std::min<std::size_t>(roleIDs.size(), 50);
    if (count == 0 || !client.CheckSocketConnectState()) {
        return false;
    }
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    // This starts the message in the shared writer, so it comes after the checks that can still
    // refuse and before the first field. A full request has 2 + 4 * 50 = 202 bytes of fields.
    client.m_NetUtil->BeginWriteNetClientData(c2s_request_get_player_name);
    w.WriteUInt8(type);
    w.WriteUInt8(static_cast<uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        w.WriteUInt32(roleIDs[i]);
    }
    return client.Send(true);
}

bool ProfileMsg::DoCommand(NetClient& client, const std::string& command) {
    // The longest command accepted is 8190 bytes. A longer one is logged and refused before
    // anything is written.
    if (command.size() >= 8191) {
        ZvLog::Error("do commond error length: " + std::to_string(command.size()));
        return false;
    }
    if (!client.CheckSocketConnectState()) {
        return false;
    }
    World* world = World::Current();
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    client.m_NetUtil->BeginWriteNetClientData(c2s_gm_command);
    // Without a current world there is no client player, and the command goes out with id 0.
    w.WriteUInt32(world != nullptr ? world->m_ClientPlayerID : 0);
    w.WriteTerminatedText(command);
    return client.Send(true);
}

bool ProfileMsg::DoRequestActiveCode(NetClient& client, const std::string& code,
                                     bool isCheckState) {
    // An empty code is refused silently, while one that is too long gets a notice.
    if (code.empty()) {
        return false;
    }
    // A UTF-8 character is at least one byte, so the byte count bounds the characters too.
    if (code.size() > kActiveCodeBytes) {
        // 32 bytes still pass and 33 do not. The limit counts bytes, so eleven characters of three
        // bytes each are already refused.
        const std::string text = UICommonFun::GetUIStr("activecodeerror2");
        if (!text.empty()) {
            UICommonFun::ShowError(text);
        }
        return false;
    }
    return client.DoRequest(c2s_request_active_code, {}, code, isCheckState);
}

}  // namespace game
