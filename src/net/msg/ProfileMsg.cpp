/*
 * Handles the server's notices and prize replies, and sends the player name request, the debug
 * command and the activation code. Register ties message ids to handlers; a handler reads its
 * fields from the reader in wire order, then passes the outcome to the data manager's stores, an
 * event or an error text. The two senders that build their own message share the client's single
 * write buffer: they check the connection, begin the message, write the fields and send, in that
 * order.
 */
#include "net/msg/ProfileMsg.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

namespace game {

namespace {

// The error-code types of the message notice that carry a text key of their own.
constexpr uint8_t kSwitchMapErrorCode = 3;
constexpr uint8_t kRelationshipErrorCode = 7;
constexpr uint8_t kTongErrorCode = 8;

// The UI text of the key followed by the code, as a ready error notice; nothing when absent.
void ShowCodeText(const char* key, uint8_t code) {
    // The code is appended as decimal digits: key "tongerrcode" with code 12 looks up
    // "tongerrcode12".
    const std::string text = UICommonFun::GetUIStr(key + std::to_string(code));
    if (!text.empty()) {
        UICommonFun::ShowError(text);
    }
}

}  // namespace

void ProfileMsg::Register(NetClientMsg& msg) {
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

// The fixed part is 15 bytes: three 32-bit parameters, then type, code and text length of one byte
// each. Types 7 and 8 show a text of their own and return before the event; the other types go out
// as an event for listeners to interpret.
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
        return;
    }
    if (type == kRelationshipErrorCode) {
        ShowCodeText("relationerrcode", code);
        // A relationship error also requests the blacklist data, after the text is shown. Without
        // a data manager only the text appears.
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->m_Friend.RequestBlackData(true);
        }
        return;
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnMsg, type, code, param1, param2, param3);
    // Type 3 still raises the event above; afterwards the loading window is hidden, so that a
    // failed map switch does not leave it open.
    if (type == kSwitchMapErrorCode) {
        WindowSink::Hide(UI_WND::WT_LoadingPanel);
    }
}

// Only the prize id is read here; UpdatePrize gets the net utility to read the rest. The length it
// receives is that of the whole message, not of the bytes left after the id.
void ProfileMsg::OnGetPrizeInfoRespond(NetClient& client, BinaryReader& br) {
    uint32_t prizeID = 0;
    if (!br.ReadUInt32(prizeID) || DataManager::Inst == nullptr) {
        return;
    }
    DataManager::Inst->m_Prize.UpdatePrize(prizeID, *client.m_NetUtil,
                                           static_cast<int32_t>(br.Stream().Length()));
}

void ProfileMsg::OnGetPrizePresentRespond(NetClient&, BinaryReader& br) {
    uint32_t prizeID = 0;
    if (br.ReadUInt32(prizeID) && DataManager::Inst != nullptr) {
        DataManager::Inst->m_Prize.SetPrizeGetPresent(prizeID);
    }
}

// A result of 0 changes nothing. Any other value requests the prize list again instead of removing
// an entry locally.
void ProfileMsg::OnRemovePrizeRespond(NetClient&, BinaryReader& br) {
    uint8_t result = 0;
    if (br.ReadUInt8(result) && result != 0 && DataManager::Inst != nullptr) {
        DataManager::Inst->m_Prize.RequestPrizeList();
    }
}

bool ProfileMsg::DoRequestGetPlayerName(NetClient& client, uint8_t type,
                                        const std::vector<uint32_t>& roleIDs) {
    // With 120 ids only the first 50 are sent and the call can still return true, so a caller with
    // a longer list must ask for the rest itself. The cap also keeps the count within its single
    // byte.
    const std::size_t count = std::min<std::size_t>(roleIDs.size(), 50);
    if (count == 0 || !client.CheckSocketConnectState()) {
        return false;
    }
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    client.m_NetUtil->BeginWriteNetClientData(c2s_request_get_player_name);
    w.WriteUInt8(type);
    w.WriteUInt8(static_cast<uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        w.WriteUInt32(roleIDs[i]);
    }
    return client.Send(true);
}

bool ProfileMsg::DoCommand(NetClient& client, const std::string& command) {
    // The longest command accepted is 8190 bytes. The check comes before the write buffer is
    // touched, so a refused command leaves no half-written message.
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
    // Outside a world there is no client player, and id 0 is sent in its place.
    w.WriteUInt32(world != nullptr ? world->m_ClientPlayerID : 0);
    w.WriteTerminatedText(command);
    return client.Send(true);
}

bool ProfileMsg::DoRequestActiveCode(NetClient& client, const std::string& code,
                                     bool isCheckState) {
    // An empty code is refused silently, while one that is too long also shows an error text if
    // the language file has one. Neither reaches the server.
    if (code.empty()) {
        return false;
    }
    // A UTF-8 character is at least one byte, so the byte count bounds the characters too.
    if (code.size() > kActiveCodeBytes) {
        const std::string text = UICommonFun::GetUIStr("activecodeerror2");
        if (!text.empty()) {
            UICommonFun::ShowError(text);
        }
        return false;
    }
    return client.DoRequest(c2s_request_active_code, {}, code, isCheckState);
}

}  // namespace game
