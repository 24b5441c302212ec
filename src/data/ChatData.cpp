/*
 * Keeps the client's chat lines, by channel number and by private conversation partner, with
 * counters of lines received and shown. Incoming text enters through the Add methods, which file
 * it as pooled ChatMessage objects and fire an event for the windows; trimming and clearing hand
 * the objects back to the pool. Room advertisements and withdrawals travel as markup inside
 * ordinary channel text, written by the Share methods and recognised again on arrival. Outgoing
 * text goes to the SDK's check first, and the check's callback does the sending. Only the list of
 * conversation partners is cached between sessions, not their lines.
 */
#include "data/ChatData.h"

#include <charconv>
#include <vector>

#include "config/UICommonRequests.h"
#include "core/Config.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/WindowSink.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "services/SDK.h"
#include "world/World.h"

namespace game {

namespace {

// The initialiser exists for its side effect: it registers the pool during static initialisation.
// The value itself is not read here.
const bool kPooled = ZvPoolManager::AddPool<ChatMessage>("ChatMessage");

using Pool = ZvObjectPool<ChatMessage>;

constexpr std::string_view kNewRoomBegin = "{newRoom='";
constexpr std::string_view kDelRoomBegin = "{delRoom='";
constexpr std::string_view kMarkupEnd = "'}";
// Added to a room type to get its timed-out counterpart. This relies on MSG_TYPE listing the
// timed-out values in the same order as the open ones, so a new room type needs its counterpart at
// the same distance.
constexpr int32_t kTimeOutOffset =
    static_cast<int32_t>(MSG_TYPE::Room1V1TimeOut) - static_cast<int32_t>(MSG_TYPE::Room1V1);

int32_t Now() {
    return static_cast<int32_t>(ZvTime::GetNowUnixTime());
}

// The whole text as a decimal number of T; nothing else may stand in it.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    // "12a" stops at the 'a', so last != end and the result is false, although value may already
    // hold 12. A number too large for T fails through ec, and so does a minus sign when T is
    // unsigned. Callers must ignore value after a false.
    const char* end = text.data() + text.size();
    auto [last, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && last == end && !text.empty();
}

// The text between the opening and the first closing mark after it; false when the opening is
// missing or never closed.
bool MarkupBody(std::string_view msg, std::string_view begin, std::string_view& body) {
    // The mark may stand anywhere in the text. The body is a view into msg and lives no longer
    // than it does; "{newRoom='0|52|3'}" gives "0|52|3".
    const std::size_t open = msg.find(begin);
    if (open == std::string_view::npos) {
        return false;
    }
    const std::size_t start = open + begin.size();
    const std::size_t close = msg.find(kMarkupEnd, start);
    if (close == std::string_view::npos) {
        return false;
    }
    body = msg.substr(start, close - start);
    return true;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = text.find(separator, start);
        // For the last part next is npos, and substr cuts the oversized length down to the end of
        // the text. Empty parts are kept: "a||b" gives three parts and an empty text gives one, so
        // callers can check the exact number of parts.
        parts.push_back(text.substr(start, next - start));
        if (next == std::string_view::npos) {
            return parts;
        }
        start = next + 1;
    }
}

// The message type of an advertisement's markup type (a match queue type); Msg for a type that
// is not advertised.
MSG_TYPE RoomMsgType(int32_t type) {
    switch (type) {
        case 0:
            return MSG_TYPE::Room1V1;
        case 1:
            return MSG_TYPE::RoomCooperate;
        case 8:
            return MSG_TYPE::RoomBoss1;
        case 9:
            return MSG_TYPE::RoomBoss2;
        case 10:
            return MSG_TYPE::RoomBoss3;
        case 11:
            return MSG_TYPE::RoomBoss4;
        default:
            return MSG_TYPE::Msg;
    }
}

void SendWorldSuc() {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_chat_world_suc, {}, true);
    }
}

}  // namespace

ChatData::ChatData() {
    Register(this);
}

ChatData::~ChatData() {
    Unregister(this);
}

// Takes a line from the pool and fills it as plain text. The type, room number and card group are
// reset too, so that nothing from an earlier use can make the line pass for an advertisement.
std::unique_ptr<ChatMessage> ChatData::NewMessage(uint32_t playerID, uint32_t serverID,
                                                  int32_t sendTime, std::string_view msg) {
    std::unique_ptr<ChatMessage> line = Pool::Get();
    line->playerID = playerID;
    line->serverID = serverID;
    line->sendTime = sendTime;
    line->msgType = MSG_TYPE::Msg;
    line->roomNum = 0;
    line->cardGroupIndex = 0;
    line->message.assign(msg);
    return line;
}

// The pointers are moved from once the pool has taken the lines, so the list is emptied at once
// and no null entry remains for a reader to meet.
void ChatData::ReturnAll(ChatMessageList& list) {
    for (auto& line : list) {
        Pool::Return(std::move(line));
    }
    list.clear();
}

// New lines are appended at the back, so the front holds the oldest. With five lines and keep 3,
// the first two go. The message counters are left alone.
void ChatData::TrimFront(ChatMessageList& list, std::size_t keep) {
    while (list.size() > keep) {
        Pool::Return(std::move(list.front()));
        list.pop_front();
    }
}

// Turns the line into an advertisement when the text holds valid markup: "{newRoom='8|4021|3'}"
// becomes type RoomBoss1, room 4021, card group 3, with the message emptied. The line is written
// only after all checks have passed, so on false it is still the plain text NewMessage made.
bool ChatData::ReadNewRoom(std::string_view msg, ChatMessage& line) {
    std::string_view body;
    if (!MarkupBody(msg, kNewRoomBegin, body)) {
        return false;
    }
    const std::vector<std::string_view> parts = Split(body, '|');
    int32_t type = 0;
    int32_t roomNum = 0;
    int32_t cardGroupIndex = 0;
    if (parts.size() != 3 || !ParseWhole(parts[0], type) || !ParseWhole(parts[1], roomNum) ||
        !ParseWhole(parts[2], cardGroupIndex)) {
        return false;
    }
    // A type that is not advertised stays the plain text it is.
    const MSG_TYPE msgType = RoomMsgType(type);
    if (msgType == MSG_TYPE::Msg) {
        return false;
    }
    line.msgType = msgType;
    line.roomNum = roomNum;
    line.cardGroupIndex = cardGroupIndex;
    line.message.clear();
    return true;
}

void ChatData::ApplyDelRoom(std::string_view msg, ChatMessageList& list) {
    std::string_view body;
    int32_t roomNum = 0;
    if (!MarkupBody(msg, kDelRoomBegin, body) || !ParseWhole(body, roomNum)) {
        return;
    }
    for (auto& line : list) {
        const auto type = static_cast<int32_t>(line->msgType);
        // Plain lines carry room number 0, so the number alone could match them; the type range
        // restricts the change to open advertisements. The loop goes on after a match, since the
        // same room may have been advertised more than once.
        if (line->roomNum == roomNum && type >= static_cast<int32_t>(MSG_TYPE::Room1V1) &&
            type <= static_cast<int32_t>(MSG_TYPE::RoomBoss4)) {
            line->msgType = static_cast<MSG_TYPE>(type + kTimeOutOffset);
        }
    }
}

// An advertisement shows its room number. The raw text comes as a separate argument because
// ReadNewRoom has already emptied the message of such a line.
void ChatData::ShowPreview(CHAT_TYPE chatType, const ChatMessage& line, const std::string& msg) {
    WindowSink* windows = WindowSink::Get();
    if (windows == nullptr) {
        return;
    }
    const std::string preview = line.msgType == MSG_TYPE::Msg ? msg : std::to_string(line.roomNum);
    if (chatType == CHAT_TYPE::World || chatType == CHAT_TYPE::Social) {
        windows->ShowChatPreview(UI_WND::WT_Main, preview);
        windows->ShowChatPreview(UI_WND::WT_BattleRoom, preview);
    } else if (chatType == CHAT_TYPE::Activity) {
        windows->ShowChatPreview(UI_WND::WT_LoopBossMainPanel, preview);
    }
}

void ChatData::AddWorldMsg(uint32_t playerID, uint32_t serverID, int32_t sendTime,
                           uint32_t chatType, const std::string& msg) {
    if (playerID == 0 || msg.empty()) {
        return;
    }
    // The index operator creates the channel's list on first use, for a withdrawal as well.
    ChatMessageList& list = m_AllChatDatas[chatType];
    if (msg.find(kDelRoomBegin) != std::string::npos) {
        // A withdrawal adds nothing and counts nothing, whether or not it names a room.
        ApplyDelRoom(msg, list);
    } else {
        std::unique_ptr<ChatMessage> line = NewMessage(playerID, serverID, sendTime, msg);
        // The result can be ignored: on false the line simply stays plain text.
        ReadNewRoom(msg, *line);
        // The preview reads the line, so it has to come before the move into the list.
        ShowPreview(static_cast<CHAT_TYPE>(chatType), *line, msg);
        list.push_back(std::move(line));
        ++m_AllMsgCounts[chatType];
    }
    // Fires for withdrawals too, because they change the type of lines already listed.
    EventManager::Inst().FireEvent(EVENT_TYPE_W_OnReceiveNewChatMsg,
                                   static_cast<int32_t>(chatType));
}

// Files a private line under the other player, whichever side sent it. If the client's player is
// 7, a line from 7 to 9 and the answer from 9 to 7 both land in conversation 9, each with the
// server id of player 9. Without a current world the sender is taken as the partner.
void ChatData::AddSingleMsg(uint32_t playerID, uint32_t serverID, uint32_t receiveID,
                            uint32_t receiveServerID, int32_t sendTime, const std::string& msg) {
    if (receiveID == 0 || playerID == 0 || msg.empty()) {
        return;
    }
    const World* world = World::Current();
    const bool mine = world != nullptr && playerID == world->m_ClientPlayerID;
    const uint32_t partner = mine ? receiveID : playerID;
    const uint32_t partnerServer = mine ? receiveServerID : serverID;
    auto it = m_SingleChatDatas.find(partner);
    SingleChatData* chat = nullptr;
    if (it != m_SingleChatDatas.end()) {
        chat = &it->second;
    } else {
        chat = &NewConversation(partner, partnerServer, true);
        // The set of partners has just grown, so the cached list is rewritten; further lines in
        // the same conversation don't need that.
        SaveClientData();
    }
    chat->msgList.push_back(NewMessage(playerID, serverID, sendTime, msg));
    // Own lines count as well as received ones, and IsShowSingleChatRed compares this count with
    // showIndex.
    ++chat->msgCount;
    EventManager::Inst().FireEvent(EVENT_TYPE_W_OnReceiveNewChatMsg,
                                   static_cast<int32_t>(CHAT_TYPE::Single));
}

void ChatData::AddSceneMsg(uint32_t playerID, uint32_t serverID, const std::string& msg) {
    if (playerID == 0 || msg.empty()) {
        return;
    }
    const int32_t emoji = UICommonFun::GetEmojiID(msg);
    // An emoji is only announced by an event carrying the player and the emoji number; it is
    // neither stored nor counted and raises no notice.
    if (emoji > 0) {
        EventManager::Inst().FireEvent(EVENT_TYPE_W_OnReceiveNewSceneEmoji,
                                       static_cast<int32_t>(playerID), emoji);
        return;
    }
    const World* world = World::Current();
    const int32_t sendTime = world != nullptr ? world->GetServerTime() : Now();
    const auto scene = static_cast<uint32_t>(CHAT_TYPE::Scene);
    m_AllChatDatas[scene].push_back(NewMessage(playerID, serverID, sendTime, msg));
    ++m_AllMsgCounts[scene];
    const WindowSink* windows = WindowSink::Get();
    // With no window sink the panel counts as hidden, so the notice is still raised.
    if (windows == nullptr || !windows->IsPanelShown(UI_WND::WT_SceneChatPanel)) {
        m_IsShowSceneChatNotice = true;
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_W_OnReceiveNewSceneMsg, 1);
}

// Sends channel text in two stages: the cooldown and the daily limit are tested here, then
// OnWorldMsgChecked sends once the check has answered. ignodeCD skips only the cooldown test; room
// markup sent with it still meets the daily limit and starts a new cooldown.
void ChatData::SendWorldMsg(CHAT_TYPE chatType, const std::string& msg, bool ignodeCD) {
    const int32_t now = Now();
    // The stored time is the first second at which sending is allowed again, so now ==
    // m_NextSendWorldTime passes.
    if (!ignodeCD && now < m_NextSendWorldTime) {
        UICommonFun::ShowError(kErrorSendCD);
        return;
    }
    const DataManager* data = DataManager::Inst;
    const int32_t sent = data != nullptr ? data->m_Rebate.GetDayLimitCount(dlcChatLimitCount) : 0;
    if (sent >= DAY_CHAT_LIMIT_COUNT) {
        UICommonFun::ShowError(kErrorDayLimit);
        return;
    }
    const auto channel = static_cast<uint32_t>(chatType);
    // The check may answer later, when this store may be gone: its answer finds the store anew.
    SDK::Ins().MsgSecCheck(msg, [channel, msg](int32_t code) {
        if (DataManager* data = DataManager::Inst) {
            data->m_Chat.OnWorldMsgChecked(code, channel, msg);
        }
    });
    SendWorldSuc();
    // The cooldown runs from the start of the check, not from its answer, so a text the check
    // refuses uses it up too.
    m_NextSendWorldTime = now + kSendWorldInterval;
}

// Code 0 lets the text through; any other code shows an error and sends nothing. No line is added
// to the lists here.
void ChatData::OnWorldMsgChecked(int32_t code, uint32_t channel, const std::string& msg) {
    if (code != 0) {
        UICommonFun::ShowError(std::string(Config::CS1002));
        return;
    }
    SDK::Ins().IMSDKMsgSendMessageTextWorld(channel, msg);
}

// Private text goes through the same check as channel text, but has no cooldown and no daily
// limit.
void ChatData::SendSingleMsg(uint32_t playerID, uint32_t serverID, const std::string& msg) {
    SDK::Ins().MsgSecCheck(msg, [playerID, serverID, msg](int32_t code) {
        if (DataManager* data = DataManager::Inst) {
            data->m_Chat.OnSingleMsgChecked(code, playerID, serverID, msg);
        }
    });
}

void ChatData::OnSingleMsgChecked(int32_t code, uint32_t playerID, uint32_t serverID,
                                  const std::string& msg) {
    if (code != 0) {
        UICommonFun::ShowError(std::string(Config::CS1002));
        return;
    }
    SDK::Ins().IMSDKMsgSendMessageTextSingle(playerID, serverID, msg);
}

// Advertises a room, one at a time: a non-zero m_ShareRoomNum means one is already out, and
// further calls are refused until ShareDelRoom sets it back to 0. Type 1, room 52 and card group 3
// give "{newRoom='1|52|3'}", the exact form ReadNewRoom expects, so both must change together.
void ChatData::ShareCreateRoom(CHAT_TYPE chatType, int32_t type, int32_t roomNum,
                               int32_t cardGroupIndex) {
    if (m_ShareRoomNum != 0) {
        UICommonFun::ShowError(kErrorRoomShared);
        return;
    }
    SendWorldMsg(chatType,
                 std::string(kNewRoomBegin) + std::to_string(type) + "|" + std::to_string(roomNum) +
                     "|" + std::to_string(cardGroupIndex) + std::string(kMarkupEnd),
                 true);
    m_ShareRoomNum = roomNum;
}

// ApplyDelRoom searches only the list of the channel the withdrawal arrives on, so chatType must
// be the channel the room was advertised in.
void ChatData::ShareDelRoom(CHAT_TYPE chatType) {
    if (m_ShareRoomNum != 0) {
        SendWorldMsg(
            chatType,
            std::string(kDelRoomBegin) + std::to_string(m_ShareRoomNum) + std::string(kMarkupEnd),
            true);
    }
    m_ShareRoomNum = 0;
}

// Creates the conversation or resets an existing one, dropping its lines and counters. Passing
// true for requestHistory marks the history as already fetched, so RequestSingleHistory will skip
// it. Saving the partner list is left to the caller, because LoadClientData has no need to write
// back what it reads.
SingleChatData& ChatData::NewConversation(uint32_t playerID, uint32_t serverID,
                                          bool requestHistory) {
    SingleChatData& chat = m_SingleChatDatas[playerID];
    chat.requestHistory = requestHistory;
    chat.serverID = serverID;
    chat.showIndex = 0;
    chat.msgCount = 0;
    ReturnAll(chat.msgList);
    return chat;
}

void ChatData::BeginSingleChat(uint32_t playerID, uint32_t serverID) {
    // An existing conversation must be left alone here, as NewConversation would wipe its lines
    // and counters.
    if (m_SingleChatDatas.contains(playerID)) {
        return;
    }
    NewConversation(playerID, serverID, true);
    SaveClientData();
}

// Asks for the history at most once per conversation. New conversations start with the flag set,
// so in effect this serves those restored by LoadClientData.
void ChatData::RequestSingleHistory(uint32_t playerID) {
    auto it = m_SingleChatDatas.find(playerID);
    if (it == m_SingleChatDatas.end() || it->second.requestHistory) {
        return;
    }
    SDK::Ins().IMSDKSingleMsgGetMsgList(playerID, it->second.serverID, nullptr);
    it->second.requestHistory = true;
}

void ChatData::RemoveAllSingleMsg(uint32_t playerID) {
    auto it = m_SingleChatDatas.find(playerID);
    if (it != m_SingleChatDatas.end()) {
        SDK::Ins().IMSDKSingleMsgClearHistoryMessage(playerID, it->second.serverID);
        // The lines go back to the pool before the erase, which would otherwise destroy them with
        // the list.
        ReturnAll(it->second.msgList);
        m_SingleChatDatas.erase(it);
        SaveClientData();
    }
    // Fires even when there was no such conversation.
    EventManager::Inst().FireEvent(EVENT_TYPE_W_OnReceiveNewChatMsg,
                                   static_cast<int32_t>(CHAT_TYPE::Single));
}

// Null until the channel has its first list. The pointer leads into the store, so it must not be
// kept across ClearData.
const ChatMessageList* ChatData::GetMsgList(CHAT_TYPE chatType) const {
    auto it = m_AllChatDatas.find(static_cast<uint32_t>(chatType));
    return it != m_AllChatDatas.end() ? &it->second : nullptr;
}

// Counts the lines received since the last clear, not those still held: after 60 lines trimmed to
// 50 it still returns 60.
int32_t ChatData::GetMsgCount(CHAT_TYPE chatType) const {
    auto it = m_AllMsgCounts.find(static_cast<uint32_t>(chatType));
    return it != m_AllMsgCounts.end() ? it->second : 0;
}

int32_t ChatData::GetMsgShowIndex(CHAT_TYPE chatType) const {
    auto it = m_AllMsgShowIndexs.find(static_cast<uint32_t>(chatType));
    return it != m_AllMsgShowIndexs.end() ? it->second : 0;
}

void ChatData::SetMsgShowIndex(CHAT_TYPE chatType, int32_t index) {
    m_AllMsgShowIndexs[static_cast<uint32_t>(chatType)] = index;
}

bool ChatData::IsShowSingleChatRed() const {
    for (const auto& [id, chat] : m_SingleChatDatas) {
        // A conversation is unread while its shown index lags behind its count: 3 shown of 5 gives
        // true, 5 of 5 gives false.
        if (chat.showIndex < chat.msgCount) {
            return true;
        }
    }
    return false;
}

bool ChatData::IsShowSingleChatRed(uint32_t playerID) const {
    auto it = m_SingleChatDatas.find(playerID);
    return it != m_SingleChatDatas.end() && it->second.showIndex < it->second.msgCount;
}

// Trims only the lines. The counters keep their totals, so shown indexes stay comparable with them
// and trimming alone changes no unread mark.
void ChatData::ResizeMsgList() {
    for (auto& [channel, list] : m_AllChatDatas) {
        TrimFront(list, kMaxChannelMsgs);
    }
    for (auto& [id, chat] : m_SingleChatDatas) {
        TrimFront(chat.msgList, kMaxSingleMsgs);
    }
}

// The count and the shown index go back to 0 together with the lines; an old index left above a
// restarted count would hide new lines from a comparison of the two. Lookups use find so that no
// empty entries are created.
void ChatData::ClearSceneMsgList() {
    const auto scene = static_cast<uint32_t>(CHAT_TYPE::Scene);
    if (auto it = m_AllChatDatas.find(scene); it != m_AllChatDatas.end()) {
        ReturnAll(it->second);
    }
    if (auto it = m_AllMsgCounts.find(scene); it != m_AllMsgCounts.end()) {
        it->second = 0;
    }
    if (auto it = m_AllMsgShowIndexs.find(scene); it != m_AllMsgShowIndexs.end()) {
        it->second = 0;
    }
}

// Lines are returned to the pool before the maps that own them are cleared. The cached partner
// list is not rewritten, so LoadClientData can restore the conversations afterwards.
void ChatData::ClearData() {
    for (auto& [channel, list] : m_AllChatDatas) {
        ReturnAll(list);
    }
    for (auto& [id, chat] : m_SingleChatDatas) {
        ReturnAll(chat.msgList);
    }
    m_AllChatDatas.clear();
    m_SingleChatDatas.clear();
    m_AllMsgCounts.clear();
    m_AllMsgShowIndexs.clear();
    m_NextSendWorldTime = 0;
}

void ChatData::LoadClientData() {
    std::string stored;
    SDK::Ins().GetCacheString(kSinglePlayerListKey, "", stored);
    if (stored.empty()) {
        return;
    }
    // The parts are views into stored, which therefore has to outlive the loop. "12|3-45|3" gives
    // player 12 on server 3 and player 45 on server 3; a malformed pair is skipped without losing
    // the others.
    for (std::string_view pair : Split(stored, '-')) {
        if (pair.empty()) {
            continue;
        }
        const std::vector<std::string_view> parts = Split(pair, '|');
        uint32_t playerID = 0;
        uint32_t serverID = 0;
        if (parts.size() != 2 || !ParseWhole(parts[0], playerID) ||
            !ParseWhole(parts[1], serverID)) {
            continue;
        }
        // A conversation already in memory wins over the cached entry, which would reset it.
        if (playerID != 0 && serverID != 0 && !m_SingleChatDatas.contains(playerID)) {
            // The flag is false because only the partner was cached; the lines are still to be
            // fetched by RequestSingleHistory.
            NewConversation(playerID, serverID, false);
        }
    }
}

// Rewrites the whole list each time, in the form LoadClientData splits. Ids are plain unsigned
// digits, so neither separator can occur inside one.
void ChatData::SaveClientData() {
    std::string stored;
    for (const auto& [id, chat] : m_SingleChatDatas) {
        if (!stored.empty()) {
            stored += '-';
        }
        stored += std::to_string(id) + "|" + std::to_string(chat.serverID);
    }
    SDK::Ins().SetCacheString(kSinglePlayerListKey, stored);
}

}  // namespace game
