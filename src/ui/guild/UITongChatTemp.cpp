/*
 * Shows the guild's chat, member events and room invitations in one list and sends the player's
 * own lines. Init binds the widgets and must run before the rest. Rows are drawn by index from the
 * shared message list, with OnChatListRender choosing the layout by message type. Text and emoji
 * both leave through SendLine, which starts the cool-down that FrameLoop runs down and asks for
 * the history, so that a sent line comes back through OnNotifyUI. Names not yet cached are
 * requested while rows are drawn and filled in by a later redraw.
 */
#include "ui/guild/UITongChatTemp.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "msg/TongMsg.h"
#include "net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Transition.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

namespace {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SelfID;
using TongWindowFun::SetText;

// The cached name of a member; empty, with the profile asked for, while it is not cached.
std::string MemberName(uint32_t id) {
    // Id 0 stands for no member and gives an empty name without a request.
    DataManager* data = Data();
    if (id == 0 || data == nullptr) {
        return "";
    }
    if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(id)) {
        return role->RoleName;
    }
    data->m_Cache.AddRequestRoleCache(id, 0);
    return "";
}

// An emoji travels as ordinary chat text: id 3 becomes {emoji='3'}. RefreshChatMsg tells it from
// plain text by asking GetEmojiPath for a picture.
std::string EmojiLine(int32_t emoji) {
    return "{emoji='" + std::to_string(emoji) + "'}";
}

}  // namespace

// from_chars skips no spaces and takes no plus sign, but it does accept a minus, so "-0" would
// pass as 0 without the test of the first character. The empty test must stand before front(),
// which needs a character. Comparing with the end refuses trailing text such as "12a". 65535 is
// accepted and 65536 is not, while a number too big for int32_t already fails in from_chars.
std::optional<int32_t> UITongChatTemp::ParseRoomNumber(std::string_view text) {
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || text.front() == '-' || error != std::errc{} || at != end ||
        number > std::numeric_limits<uint16_t>::max()) {
        return std::nullopt;
    }
    return number;
}

// Meant to run once per component, because each bind adds a handler. The handlers capture this and
// read the member pointers at tap time, so they rely on the tab staying alive.
void UITongChatTemp::Init(platform::ui::Component* temp) {
    using namespace platform::ui;
    _myTemp = temp;
    _msgList = UIBind::Child<List>(_myTemp, "msgList");
    _sendBtn = UIBind::Child<Button>(_myTemp, "sendBtn");
    _input = UIBind::Child<TextInput>(_myTemp, "input");
    _emojiBtn = UIBind::Child<Button>(_myTemp, "emojiBtn");
    _emojiBox = UIBind::Child<Component>(_myTemp, "emojiBox");
    _announceLa = UIBind::Child<TextField>(_myTemp, "notice");
    _operateBox = UIBind::Child<Component>(_myTemp, "operateBox");
    _collectRedBtn = UIBind::Child<Button>(_myTemp, "collectRedBtn");
    _cancelBtn = UIBind::Child<Button>(_myTemp, "cancelBtn");
    _passTime = UIBind::Child<TextField>(_myTemp, "passTime");
    UIBind::Ctrl(_myTemp, "roomType");
    UIBind::Trans(_myTemp, "emojiOpen");
    UIBind::Trans(_myTemp, "operateOpen");
    if (_msgList != nullptr) {
        _msgList->itemRenderer = [this](int index, Object* row) { OnChatListRender(index, row); };
    }
    const auto bind = [](Component* from, const char* name, auto action) {
        if (auto* button = UIBind::Child<Button>(from, name)) {
            button->onClick.Add(action);
        }
    };
    bind(_myTemp, "sendBtn", [this] { OnSendMsgBtnClick(); });
    bind(_myTemp, "emojiBtn", [this] { Toggle(_emojiBox, "emojiOpen"); });
    bind(_myTemp, "otherBtn", [this] { Toggle(_operateBox, "operateOpen"); });
    int32_t emoji = 0;
    for (const char* name : {"Anger", "Cry", "helpless", "impatient", "laugh"}) {
        // The capture raises the counter once per name, so the ids follow the order of the list:
        // "Anger" is 1 and "laugh" is 5. Reordering the names would change the id that each button
        // sends.
        bind(_emojiBox, name, [this, id = ++emoji] { OnEmojiClick(id); });
    }
    // Shared by both invitation buttons, which keep their own copy of it, so it may go out of
    // scope when Init returns. The redraw comes after the room is created, so that it reads the
    // new room's type and time.
    const auto invite = [this](int32_t roomType) {
        if (_operateBox != nullptr) {
            _operateBox->SetVisible(false);
        }
        if (DataManager* data = Data()) {
            data->m_Battle.CreateBattleRoom(kGuildRoomUI, roomType);
        }
        RefreshRoomInfo();
    };
    bind(_operateBox, "redPacket", [this] {
        if (_operateBox != nullptr) {
            _operateBox->SetVisible(false);
        }
        Open(UI_WND::WT_SendRedPacketPanel);
    });
    bind(_operateBox, "InviteBattle", [invite] { invite(kBattleRoom); });
    bind(_operateBox, "InviteCooperate", [invite] { invite(kCooperateRoom); });
    bind(_myTemp, "cancelBtn", [this] {
        if (DataManager* data = Data()) {
            data->m_Battle.DeleteBattleRoom();
        }
        RefreshRoomInfo();
    });
    bind(_myTemp, "collectRedBtn", [] { Open(UI_WND::WT_CollectRedPacketPanel); });
}

// The transition is played on opening; closing just hides the box. A missing transition still lets
// the box open.
void UITongChatTemp::Toggle(platform::ui::Component* box, const char* transition) {
    if (box == nullptr) {
        return;
    }
    if (box->visible()) {
        box->SetVisible(false);
        return;
    }
    box->SetVisible(true);
    if (auto* open = _myTemp != nullptr ? _myTemp->GetTransition(transition) : nullptr) {
        open->Play();
    }
}

// Sends no request of its own beyond what drawing the list causes; it shows the data already held.
void UITongChatTemp::RefreshInfo() {
    RefreshChatMsgList();
    RefreshAnnounce();
    RefreshCollectRedPacket();
    RefreshRoomInfo();
}

// Names, history and room data all end up in rows of the one list, so each of these events redraws
// it whole. The room controls are redrawn by the buttons that change the room and by RefreshInfo.
void UITongChatTemp::OnNotifyUI(int32_t evt) {
    switch (evt) {
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_OnRespondTongHistory:
        case EVENT_TYPE_N_OnResponseTongRoomData:
            RefreshChatMsgList();
            break;
        case EVENT_TYPE_N_TongOnApplyTongInfoRespond:
            RefreshAnnounce();
            break;
        case EVENT_TYPE_N_OnResponseTongRedPacketInfo:
            RefreshCollectRedPacket();
            break;
        default:
            break;
    }
}

void UITongChatTemp::RefreshChatMsgList() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // Sorting comes before the row count is set, because the rows read the messages by index.
    data->m_Tong.SortTongHistory();
    platform::ui::ScrollPane* pane = _msgList != nullptr ? _msgList->scrollPane() : nullptr;
    // Read before the row count changes, since new rows move the bottom. A player who has scrolled
    // up to read keeps their place, and one at the end follows the new lines.
    const bool atBottom = pane == nullptr || pane->IsBottomMost();
    if (_msgList != nullptr) {
        _msgList->SetNumItems(static_cast<int>(data->m_Tong.m_AllTongChatMsgs.size()));
    }
    // Comes after the rows are set, as drawing them is what adds the missing names to the request.
    data->m_Cache.DoRequestRoleCache();
    if (atBottom && pane != nullptr) {
        pane->ScrollBottom();
    }
}

void UITongChatTemp::RefreshAnnounce() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const std::string& text = data->m_Tong.m_Announcement;
    // An empty announcement is replaced by the default text, so the field does not go blank.
    SetText(_announceLa, text.empty() ? UICommonFun::GetUIStr("defaultannounce") : text);
}

void UITongChatTemp::RefreshCollectRedPacket() {
    const DataManager* data = Data();
    if (_collectRedBtn != nullptr && data != nullptr) {
        // A red packet id of 0 means there is none to collect.
        _collectRedBtn->SetVisible(data->m_Tong.m_RedPacketInfo.redPacketID != 0);
    }
}

void UITongChatTemp::RefreshRoomInfo() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // The pages are shifted by one: a battle room (0) shows page 1 and a co-op room (1) page 2,
    // while a type of -1 falls on page 0.
    UIComFill::SetPage(_myTemp, "roomType", data->m_Battle.m_CreateRoomType + 1);
    // Lets FrameLoop write the elapsed time; a creation time of 0 turns that off.
    _showCancelTime = data->m_Battle.m_CreateRoomTime > 0;
}

// The index is checked against the current message list, which may have changed since the row
// count was set.
void UITongChatTemp::OnChatListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    const DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(data->m_Tong.m_AllTongChatMsgs.size())) {
        return;
    }
    const TongData::AllTongChatMsg* msg =
        data->m_Tong.m_AllTongChatMsgs[static_cast<std::size_t>(index)].get();
    if (msg == nullptr) {
        return;
    }
    // Type 0 is a chat line and -1 a room invitation, which reuses the fields: operateID carries
    // the room type and chatMsg the room number. Everything else is a member event, with the type
    // choosing its wording.
    if (msg->type == 0) {
        RefreshChatMsg(row, msg->playerID, msg->chatMsg);
    } else if (msg->type == -1) {
        RefreshRoomMsg(row, msg->playerID, msg->operateID, msg->chatMsg);
    } else {
        RefreshSysMsg(row, msg->type, msg->playerID, msg->operateID, msg->time);
    }
}

// Used by chat lines and invitations alike. Page 0 is the player's own side and page 1 another
// player's; RefreshSysMsg takes page 2. An uncached speaker gets the side at once, and the name
// and avatar on a later redraw.
bool UITongChatTemp::DrawSpeaker(platform::ui::Component* row, uint32_t speaker) {
    const bool left = speaker != SelfID();
    UIComFill::SetPage(row, "side", left ? 1 : 0);
    auto* name = UIBind::Child<platform::ui::TextField>(row, "name");
    if (name != nullptr) {
        name->SetAlign(left ? platform::ui::TextAlign::Left : platform::ui::TextAlign::Right);
    }
    DataManager* data = Data();
    if (data == nullptr) {
        return left;
    }
    if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(speaker)) {
        SetText(name, role->RoleName);
        UIAvatarCom::PlayerComRender(
            speaker, 0, UIBind::Child<platform::ui::Component>(row, "avatar"), nullptr);
    } else {
        data->m_Cache.AddRequestRoleCache(speaker, 0);
    }
    return left;
}

void UITongChatTemp::RefreshChatMsg(platform::ui::Component* row, uint32_t speaker,
                                    const std::string& text) {
    const bool left = DrawSpeaker(row, speaker);
    const std::string emoji = UICommonFun::GetEmojiPath(text);
    // An emoji row has a fixed height and skips the text layout below.
    if (!emoji.empty()) {
        UIComFill::SetPage(row, "type", 1);
        UIComFill::SetUrl(row, "emoji", emoji);
        row->SetHeight(kEmojiRowHeight);
        return;
    }
    UIComFill::SetPage(row, "type", 0);
    auto* msg = UIBind::Child<platform::ui::TextField>(row, "msg");
    auto* bg = UIBind::Child<platform::ui::Object>(row, "msgBg");
    if (msg == nullptr) {
        return;
    }
    // The text goes in first because the position and row height are worked out from the field's
    // size. At a width of 200, an own line starts at 585 - 200 = 385 with its background at 366,
    // while another player's stays at 171 and 149. A text height of 40 makes the row 152 high.
    msg->SetText(text);
    const float width = msg->width();
    msg->SetXY(left ? kLeftMsgX : kOwnMsgRight - width, kMsgY);
    if (bg != nullptr) {
        bg->SetXY(left ? kLeftBgX : kOwnBgRight - width, kBgY);
    }
    row->SetHeight(msg->height() + kTextRowExtra);
}

void UITongChatTemp::RefreshRoomMsg(platform::ui::Component* row, uint32_t owner, uint32_t roomType,
                                    const std::string& number) {
    const bool left = DrawSpeaker(row, owner);
    UIComFill::SetPage(row, "type", 2);
    // These page numbers differ from those of the tab's own "roomType" control: here battle is 1
    // and everything else 0.
    UIComFill::SetPage(row, "roomType", roomType == kBattleRoom ? 1 : 0);
    auto* join = UIBind::Child<platform::ui::Button>(row, "joinBtn");
    if (join == nullptr) {
        return;
    }
    // The join acts on the room this row drew, and only on a room number the request carries;
    // the player's own invitation joins nothing.
    join->onClick.Clear();
    const std::optional<int32_t> room = ParseRoomNumber(number);
    // The type has a limit too: 255 still gets a handler and 256 does not. The handler holds
    // copies of type and number, so a later change to the message list does not alter which room
    // it joins.
    if (left && room.has_value() && roomType <= std::numeric_limits<uint8_t>::max()) {
        join->onClick.Add([type = static_cast<int32_t>(roomType), id = *room] {
            if (DataManager* data = Data()) {
                data->m_Battle.JoinBattleRoom(type, id);
            }
        });
    }
}

void UITongChatTemp::RefreshSysMsg(platform::ui::Component* row, int32_t type, uint32_t memberID,
                                   uint32_t operateID, int32_t time) {
    // The wording is looked up by type, so type 4 reads "tonghistory4". A type without a text
    // leaves the row as it was.
    const std::string format = UICommonFun::GetUIStr("tonghistory" + std::to_string(type));
    if (format.empty()) {
        return;
    }
    UIComFill::SetPage(row, "side", 2);
    const std::string when = UICommonFun::FormatLinuxTime(time);
    // The arguments depend on operateID: time, operator and member when it is set, time and member
    // when it is 0. The text of each type must have its placeholders in that order.
    const std::string text =
        operateID != 0
            ? UICommonFun::FormatStr(format, when, MemberName(operateID), MemberName(memberID))
            : UICommonFun::FormatStr(format, when, MemberName(memberID));
    auto* sysMsg = UIBind::Child<platform::ui::TextField>(row, "sysMsg");
    SetText(sysMsg, text);
    if (type == 1) {
        UIComFill::SetUrl(row, "sysBg", "ui://chat/i_chatnotice_bg2");
    } else if (type == 2 || type == 3) {
        UIComFill::SetUrl(row, "sysBg", "ui://chat/i_chatnotice_bg1");
    } else if (type >= 4 && type <= 6) {
        UIComFill::SetUrl(row, "sysBg", "ui://chat/i_chatnotice_bg3");
    }
    // Measured after the text is set, so a longer event gets a taller row: a text height of 30
    // gives 80.
    if (sysMsg != nullptr) {
        row->SetHeight(sysMsg->height() + kSysRowExtra);
    }
}

// The empty and cool-down tests come first, so a refused tap neither starts a check nor clears the
// input.
void UITongChatTemp::OnSendMsgBtnClick() {
    const std::string text = _input != nullptr ? _input->text() : "";
    if (text.empty()) {
        UICommonFun::ShowError(kErrorEmpty);
        return;
    }
    if (_nextSendTime > 0.0f) {
        UICommonFun::ShowError(kErrorTooFast);
        return;
    }
    // The callback holds its own copy of the text, because the verdict may arrive after this
    // method has returned, and it uses this, so the tab must still exist then. The input is
    // cleared for either verdict.
    SDK::Ins().MsgSecCheck(text, [this, text](int32_t verdict) {
        if (_input != nullptr) {
            _input->SetText("");
        }
        // Flagged text returns before SendLine, so it starts no cool-down and the player can write
        // again at once.
        if (verdict != 0) {
            UICommonFun::ShowError(std::string(kFlaggedText));
            return;
        }
        // Refused or not (too long, no connection), the line starts the cool-down.
        SendLine(text);
    });
}

// The box closes even if the cool-down then refuses the emoji. No text check is needed, as the
// line is built from a fixed id.
void UITongChatTemp::OnEmojiClick(int32_t emoji) {
    if (_emojiBox != nullptr) {
        _emojiBox->SetVisible(false);
    }
    if (_nextSendTime > 0.0f) {
        UICommonFun::ShowError(kErrorTooFast);
        return;
    }
    SendLine(EmojiLine(emoji));
}

// The sent line is not put into the list here. The history request brings it back, and the event
// for that redraws the list.
void UITongChatTemp::SendLine(const std::string& line) {
    if (NetClient* client = NetClient::Ins()) {
        TongMsg::DoRequestTongChat(*client, line);
    }
    _nextSendTime = kSendCoolDown;
    if (DataManager* data = Data()) {
        data->m_Tong.RequestTongHistory();
    }
}

void UITongChatTemp::FrameLoop(float dt) {
    // The cool-down counts only while the tab is on screen.
    if (_myTemp == nullptr || !_myTemp->visible()) {
        return;
    }
    if (_nextSendTime > 0.0f) {
        // The title drops the fraction, so 2.9 shows as "2s" and 0.4 as "0s". The frame that
        // reaches 0 or below restores the button; after it this block is skipped, and the send
        // tests compare with 0 because the value may end slightly negative.
        _nextSendTime -= dt;
        if (_sendBtn != nullptr) {
            if (_nextSendTime <= 0.0f) {
                _sendBtn->SetTitle(UICommonFun::GetUIStr("SendBtn"));
                _sendBtn->SetGrayed(false);
            } else {
                _sendBtn->SetTitle(std::to_string(static_cast<int32_t>(_nextSendTime)) + "s");
                _sendBtn->SetGrayed(true);
            }
        }
    }
    const DataManager* data = Data();
    // Counts upwards from the room's creation: made at 1000 and drawn at 1065, it formats 65
    // seconds.
    if (_showCancelTime && data != nullptr) {
        SetText(_passTime,
                UICommonFun::FormatTime(ZvTime::GetNowUnixTime() - data->m_Battle.m_CreateRoomTime,
                                        false, false));
    }
}

}  // namespace game
