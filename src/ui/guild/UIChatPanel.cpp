/*
 * Runs the chat window over line lists that the chat store owns. A tab choice, a new line or a
 * late player name leads to RefreshTabInfo, which picks the list for the tab, hands it to the
 * message list and recounts the unread lines. The row renderer reads the same list through
 * _curShowChatMsgList, a borrowed pointer. OnShow must set _showType before it picks the tab,
 * because SelectTab reads the layout. Text and emoji go out through the store, whose next send
 * time drives the countdown on the send button, ticked by FrameLoop.
 */
#include "ui/guild/UIChatPanel.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/ZvTime.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Transition.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/ChatRow.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

namespace {

// An invitation row stands as high as an emoji row.
constexpr float kInviteHeight = ChatRow::kEmojiHeight;
// The position gives the emoji number: Init binds entry i to SendEmoji(i + 1), so "Cry" at index 1
// sends 2. Reordering the names changes which emoji a button sends.
constexpr std::array<const char*, UIChatPanel::kEmojiCount> kEmojiButtons = {
    "Anger", "Cry", "helpless", "impatient", "laugh"};

ChatData* Chat() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Chat : nullptr;
}

// Gives 0 while no world is running.
uint32_t ClientPlayerID() {
    const World* world = World::Current();
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

int32_t Now() {
    return ZvTime::GetNowUnixTime();
}

// The room type and the match queue that joins an invitation of that message type; any other
// invitation is drawn as a 1v1 room.
struct RoomKind {
    int32_t roomType = 0;
    int32_t queue = BattleData::smqt1v1Battle;
};

// A timed-out invitation carries its open type plus TimeOutBegin, so the offset comes off before
// the switch. TimeOutBegin + RoomBoss2 becomes RoomBoss2 and yields room type 3 with the queue of
// the second boss, the same as the open invitation.
RoomKind InvitationRoom(MSG_TYPE type) {
    int32_t open = static_cast<int32_t>(type);
    if (open > static_cast<int32_t>(MSG_TYPE::TimeOutBegin)) {
        open -= static_cast<int32_t>(MSG_TYPE::TimeOutBegin);
    }
    switch (static_cast<MSG_TYPE>(open)) {
        case MSG_TYPE::RoomCooperate:
            return {1, BattleData::smqtCooperate};
        case MSG_TYPE::RoomBoss1:
            return {2, BattleData::smqtActivityLoopBoss1};
        case MSG_TYPE::RoomBoss2:
            return {3, BattleData::smqtActivityLoopBoss2};
        case MSG_TYPE::RoomBoss3:
            return {4, BattleData::smqtActivityLoopBoss3};
        case MSG_TYPE::RoomBoss4:
            return {5, BattleData::smqtActivityLoopBoss4};
        default:
            return {};
    }
}

// An emoji travels as ordinary message text: number 3 becomes {emoji='3'}.
std::string EmojiText(int32_t emoji) {
    return "{emoji='" + std::to_string(emoji) + "'}";
}

void SetRed(platform::ui::Button* tab, bool shown) {
    if (tab != nullptr) {
        UIComFill::SetVisible(tab, "red", shown);
    }
}

void SetShown(platform::ui::Object* object, bool shown) {
    if (object != nullptr) {
        object->SetVisible(shown);
    }
}

}  // namespace

// Looks up the controls and wires the handlers that hold for the life of the view. The second and
// third tabs get theirs in OnShow instead, because their channel depends on the layout. A control
// the view lacks stays null, and the code that uses it tests for that.
void UIChatPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Component>(m_View, "bg");
    _emjBox = UIBind::Child<Component>(m_View, "emojiBox");
    _input = UIBind::Child<TextInput>(m_View, "input");
    _emjBtn = UIBind::Child<Button>(m_View, "emojiBtn");
    _sendBtn = UIBind::Child<Button>(m_View, "sendBtn");
    _unReadBtn = UIBind::Child<Button>(m_View, "unReadBtn");
    _msgList = UIBind::Child<List>(m_View, "msgList");
    _friendList = UIBind::Child<List>(m_View, "friendList");
    _tab1 = UIBind::Child<Button>(_bg, "tab1");
    _tab2 = UIBind::Child<Button>(_bg, "tab2");
    _tab3 = UIBind::Child<Button>(_bg, "tab3");
    UIBind::Ctrl(m_View, "type");
    UIBind::Ctrl(_bg, "tabCount");
    UIBind::Ctrl(_bg, "tab");
    UIBind::Trans(m_View, "emojiOpen");
    if (_emjBtn != nullptr) {
        _emjBtn->onClick.Add([this] {
            if (_emjBox == nullptr) {
                return;
            }
            if (_emjBox->visible()) {
                _emjBox->SetVisible(false);
                return;
            }
            _emjBox->SetVisible(true);
            if (Transition* open = m_View->GetTransition<Transition>("emojiOpen")) {
                open->Play();
            }
        });
    }
    if (_sendBtn != nullptr) {
        _sendBtn->onClick.Add([this] { OnSendBtnClick(); });
    }
    if (_unReadBtn != nullptr) {
        _unReadBtn->onClick.Add([this] { ScrollToBottom(); });
    }
    if (_msgList != nullptr) {
        // The message list is virtual, so its rows are drawn again for other lines as it scrolls.
        // OnMsgListRender therefore has to reset what an earlier line left on a row.
        _msgList->SetVirtual();
        _msgList->itemRenderer = [this](int index, Object* item) { OnMsgListRender(index, item); };
        _msgList->EnableScroll().onScroll.Add([this](EventContext&) { OnMsgListScroll(); });
    }
    if (_friendList != nullptr) {
        _friendList->itemRenderer = [this](int index, Object* item) {
            OnFriendListRender(index, item);
        };
        _friendList->onClickItem.Add([this](EventContext& context) {
            // The pointer form of any_cast gives null when the event carries something else, where
            // the reference form would throw.
            auto* row = std::any_cast<Object*>(&context.data);
            if (row != nullptr && *row != nullptr) {
                // The click handler and _showFriendList count by item index, so the position among
                // the children is converted first.
                OnFriendClick(_friendList->ChildIndexToItemIndex(_friendList->GetChildIndex(*row)));
            }
        });
    }
    for (const char* name : {"backBtn", "closeBtn"}) {
        if (auto* button = UIBind::Child<Button>(_bg, name)) {
            button->onClick.Add([this] { Hide(); });
        }
    }
    if (_tab1 != nullptr) {
        _tab1->onClick.Add([this] { SelectTab(kPrivate); });
    }
    for (int i = 0; i < kEmojiCount; ++i) {
        if (auto* button = UIBind::Child<Button>(_emjBox, kEmojiButtons[i])) {
            // i is captured by value; a reference to the loop variable would dangle by the time of
            // the tap.
            button->onClick.Add([this, i] { SendEmoji(i + 1); });
        }
    }
    UIComFill::SetPage(_bg, "tabCount", 2);
}

// The show parameters carry, in order, the layout, the tab, the partner's ID and the partner's
// server ID. The layout comes first: SelectTab, reached through ChangeTab, chooses the controller
// page by _showType.
void UIChatPanel::OnShow() {
    UIBasePanel::OnShow();
    _showType = m_ShowParam1;
    const auto bindTab = [this](platform::ui::Button* tab, const char* title, int32_t target) {
        if (tab != nullptr) {
            tab->SetTitle(UICommonFun::GetUIStr(title));
            // OnShow runs at each opening, so Set replaces the handler of the last one. With Add,
            // a tab that served as activity and then as world would select both.
            tab->onClick.Set([this, target] { SelectTab(target); });
        }
    };
    if (_showType == kActivityLayout) {
        UIComFill::SetPage(_bg, "tabCount", 1);
        bindTab(_tab2, "chatTab4", kActivity);
    } else if (_showType == kSocialLayout) {
        UIComFill::SetPage(_bg, "tabCount", 2);
        bindTab(_tab2, "chatTab2", kWorld);
        bindTab(_tab3, "chatTab3", kSocial);
    }
    ChangeTab(m_ShowParam2, static_cast<uint32_t>(m_ShowParam3),
              static_cast<uint32_t>(m_ShowParam4));
    RefreshTabRed();
    RefreshChatInput();
}

void UIChatPanel::OnHide() {
    UIBasePanel::OnHide();
    if (ChatData* chat = Chat()) {
        chat->ResizeMsgList();
    }
}

// Does work only while a countdown runs, that is while _nextSendTime is above 0. The comparison is
// strict: with a send time of 100 the button shows "2s" at 98 and "0s" at 100, and at 101 the time
// is cleared and SetSendTitle restores the normal label.
void UIChatPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_nextSendTime <= 0 || _sendBtn == nullptr) {
        return;
    }
    const int32_t now = Now();
    if (now > _nextSendTime) {
        _nextSendTime = 0;
    }
    SetSendTitle(now);
}

void UIChatPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncDayLimitCount:
            RefreshChatInput();
            break;
        // A name that arrives late needs the same redraw as a new line, because rows drawn before
        // it had no name to show.
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_W_OnReceiveNewChatMsg:
            RefreshTabInfo();
            RefreshTabRed();
            break;
        default:
            break;
    }
}

// Stores the partner before switching, since SelectTab refreshes the conversation at once. A
// partner of 0 lets RefreshFriendList pick the first conversation.
void UIChatPanel::ChangeTab(int32_t tabIndex, uint32_t friendID, uint32_t friendServerID) {
    _curShowFriendID = friendID;
    _curShowFriendServerID = friendServerID;
    SelectTab(tabIndex);
}

void UIChatPanel::SelectTab(int32_t tabIndex) {
    _tabIndex = tabIndex;
    if (_showType == kSocialLayout) {
        UIComFill::SetPage(_bg, "tab", _tabIndex);
    } else if (_showType == kActivityLayout && _tabIndex == kActivity) {
        // The activity layout has two tabs, so kActivity, which is 3, stands on page 1 of the tab
        // controller. The "type" controller of the view below takes the tab number unchanged.
        UIComFill::SetPage(_bg, "tab", 1);
    }
    UIComFill::SetPage(m_View, "type", _tabIndex);
    RefreshTabInfo();
    RefreshChatInput();
}

// Leaves channel untouched when it returns false, so callers read it only after a true result.
bool UIChatPanel::TabChannel(int32_t tab, CHAT_TYPE& channel) const {
    switch (tab) {
        case kWorld:
            channel = CHAT_TYPE::World;
            return true;
        case kSocial:
            channel = CHAT_TYPE::Social;
            return true;
        case kActivity:
            channel = CHAT_TYPE::Activity;
            return true;
        default:
            return false;
    }
}

// The result points into the store's own map, so it must be looked up again after a call that may
// change the conversations, as RefreshFriendMsgList does.
SingleChatData* UIChatPanel::CurConversation() const {
    ChatData* chat = Chat();
    if (chat == nullptr || _curShowFriendID == 0) {
        return nullptr;
    }
    const auto found = chat->m_SingleChatDatas.find(_curShowFriendID);
    return found != chat->m_SingleChatDatas.end() ? &found->second : nullptr;
}

bool UIChatPanel::IsBottom() const {
    return ChatRow::IsAtEnd(_msgList);
}

void UIChatPanel::ScrollToBottom() {
    ChatRow::ScrollToEnd(_msgList);
}

// Rebuilds the window's content for the current tab. The list pointer is cleared first, so a tab
// without lines does not keep showing those of the previous tab. On the private tab the pointer is
// set further down, by RefreshFriendMsgList.
void UIChatPanel::RefreshTabInfo() {
    ProcessSendBtnTime();
    _curShowChatMsgList = nullptr;
    // Only a list that was at its bottom follows new lines; a player reading older ones keeps
    // the place.
    const bool wasBottom = IsBottom();
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (!TabChannel(_tabIndex, channel)) {
        RefreshFriendList();
    } else if (ChatData* chat = Chat()) {
        _curShowChatMsgList = chat->GetMsgList(channel);
    }
    ChatRow::ShowLines(_msgList, _curShowChatMsgList);
    // wasBottom was read before ShowLines, because new lines lengthen the list and a list that
    // stood at its end would then no longer count as being there.
    if (wasBottom) {
        ScrollToBottom();
    }
    // 0 cannot raise a show index, so this call recounts without marking a line as read, unless
    // the list stands at its end.
    RefreshUnReadCount(0);
}

// Copies the partner IDs so that a row index can be turned into an ID. With no partner chosen, the
// first conversation in the store's order becomes the current one, together with its server ID,
// which sending needs.
void UIChatPanel::RefreshFriendList() {
    _showFriendList.clear();
    if (const ChatData* chat = Chat()) {
        for (const auto& [id, conversation] : chat->m_SingleChatDatas) {
            _showFriendList.push_back(id);
            if (_curShowFriendID == 0) {
                _curShowFriendID = id;
                _curShowFriendServerID = conversation.serverID;
            }
        }
    }
    if (_friendList != nullptr) {
        _friendList->SetNumItems(static_cast<int>(_showFriendList.size()));
    }
    RefreshFriendMsgList();
}

void UIChatPanel::OnFriendListRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(item);
    if (row == nullptr || index < 0 || index >= static_cast<int>(_showFriendList.size())) {
        return;
    }
    const uint32_t id = _showFriendList[static_cast<std::size_t>(index)];
    UIAvatarCom::PlayerComRender(id, 0, UIBind::Child<Component>(row, "avatar"), nullptr);
    const CacheData::RoleNameCache* role =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Cache.GetRoleCache(id) : nullptr;
    // The name stays empty until the role cache knows the player; the name event then redraws the
    // rows through RefreshTabInfo.
    UIComFill::SetText(row, "name", role != nullptr ? role->RoleName : std::string());
    const ChatData* chat = Chat();
    UIComFill::SetVisible(row, "red", chat != nullptr && chat->IsShowSingleChatRed(id));
    if (auto* button = dynamic_cast<Button*>(row)) {
        button->SetSelected(id == _curShowFriendID);
    }
    if (auto* cancel = UIBind::Child<Button>(row, "cancelBtn")) {
        // Set rather than Add, since a row is drawn again on later refreshes, possibly for another
        // partner. The ID is captured instead of the index, because indexes shift when a
        // conversation goes.
        cancel->onClick.Set([this, id](EventContext& context) {
            // The tap deletes the conversation and selects no row.
            context.StopPropagation();
            if (ChatData* store = Chat()) {
                store->RemoveAllSingleMsg(id);
            }
            RefreshFriendList();
        });
    }
}

void UIChatPanel::OnFriendClick(int index) {
    if (index < 0 || index >= static_cast<int>(_showFriendList.size())) {
        return;
    }
    _curShowFriendID = _showFriendList[static_cast<std::size_t>(index)];
    if (const SingleChatData* conversation = CurConversation()) {
        _curShowFriendServerID = conversation->serverID;
    }
    if (_friendList != nullptr) {
        // The count is unchanged; setting it again redraws the rows, so that the selection mark
        // moves to the tapped partner.
        _friendList->SetNumItems(static_cast<int>(_showFriendList.size()));
    }
    RefreshFriendMsgList();
    RefreshUnReadCount(0);
}

void UIChatPanel::RefreshFriendMsgList() {
    ChatData* chat = Chat();
    SingleChatData* conversation = CurConversation();
    if (chat != nullptr && conversation != nullptr) {
        // The history is asked for before the lines are shown, and just while the conversation is
        // not yet marked as requested.
        if (!conversation->requestHistory) {
            chat->RequestSingleHistory(_curShowFriendID);
        }
        // The history's lines may have fired a redraw that replaced the list: read it again.
        conversation = CurConversation();
        _curShowChatMsgList = conversation != nullptr ? &conversation->msgList : nullptr;
        ChatRow::ShowLines(_msgList, _curShowChatMsgList);
    }
    ScrollToBottom();
}

// Draws one line into a row. The index is checked against the current list, because the pointer
// may be null or the list shorter than when the row count was set.
void UIChatPanel::OnMsgListRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    if (row == nullptr || _curShowChatMsgList == nullptr || index < 0 ||
        index >= static_cast<int>(_curShowChatMsgList->size())) {
        return;
    }
    const ChatMessage* line = (*_curShowChatMsgList)[static_cast<std::size_t>(index)].get();
    if (line == nullptr) {
        return;
    }
    if (_unReadCount > 0) {
        // Turns the row index into the running number of the line. With 130 lines counted and 100
        // held, _unReadBeginIndex is 30 and row 90 passes 120. The sum is formed before the call,
        // which clears _unReadBeginIndex at its start.
        RefreshUnReadCount(index + _unReadBeginIndex);
    }
    const bool own = line->playerID == ClientPlayerID();
    ChatRow::SetSide(row, !own);
    if (line->msgType == MSG_TYPE::Msg) {
        ChatRow::SetMessage(row, line->message, !own);
    } else {
        FillInvitation(row, *line, own);
    }
    ChatRow::SetSender(row, line->playerID);
}

// Pages and room types differ for the first two kinds: room type 1 uses page 0 and room type 0
// uses page 1, while 2 to 5 use the page of the same number. Boss rooms also show a letter for the
// card group: 0 is A, 1 is B and other values are C.
void UIChatPanel::FillInvitation(platform::ui::Component* item, const ChatMessage& line, bool own) {
    using namespace platform::ui;
    UIComFill::SetPage(item, "type", kInviteType);
    const RoomKind room = InvitationRoom(line.msgType);
    if (room.roomType == 1) {
        UIComFill::SetPage(item, "roomType", 0);
    } else if (room.roomType == 0) {
        UIComFill::SetPage(item, "roomType", 1);
    } else {
        UIComFill::SetPage(item, "roomType", room.roomType);
        if (auto* text = UIBind::Child<TextField>(item, "roomType")) {
            text->SetVar("index", line.cardGroupIndex == 0   ? "A"
                                  : line.cardGroupIndex == 1 ? "B"
                                                             : "C");
        }
    }
    const bool timedOut =
        static_cast<int32_t>(line.msgType) > static_cast<int32_t>(MSG_TYPE::TimeOutBegin);
    UIComFill::SetPage(item, "roomState", timedOut ? 1 : 0);
    if (auto* join = UIBind::Child<Button>(item, "joinBtn")) {
        if (own) {
            // The row may still hold the join handler of another player's invitation, so the
            // player's own line has to clear it.
            join->onClick.Clear();
        } else {
            // Plain copies are captured, because the message may be gone from the store by the
            // time of the tap.
            const int32_t queue = room.queue;
            const int32_t roomNum = line.roomNum;
            join->onClick.Set([queue, roomNum] {
                if (DataManager::Inst != nullptr) {
                    DataManager::Inst->m_Battle.JoinBattleRoom(queue, roomNum);
                }
            });
        }
    }
    item->SetHeight(kInviteHeight);
}

// Starts from a hidden button and zero counts, so that the early returns leave a consistent state.
// At the end of the list everything counts as read; further up, the show index rises to n and does
// not fall back. With 130 lines counted, 100 held, a show index of 110 and n = 115, the index
// becomes 115, 15 lines are unread and the begin index is 30.
void UIChatPanel::RefreshUnReadCount(int32_t n) {
    SetShown(_unReadBtn, false);
    _unReadBeginIndex = 0;
    _unReadCount = 0;
    const bool atEnd = IsBottom();
    ChatData* chat = Chat();
    if (chat == nullptr) {
        return;
    }
    const int32_t held =
        _curShowChatMsgList != nullptr ? static_cast<int32_t>(_curShowChatMsgList->size()) : 0;
    int32_t count = 0;
    int32_t shown = 0;
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (!TabChannel(_tabIndex, channel)) {
        if (_curShowFriendID == 0) {
            return;
        }
        if (SingleChatData* conversation = CurConversation()) {
            if (atEnd) {
                conversation->showIndex = conversation->msgCount;
            } else {
                conversation->showIndex = std::max(conversation->showIndex, n);
            }
            count = conversation->msgCount;
            shown = conversation->showIndex;
        }
        // The show index of the conversation may just have moved, so the red dots are brought up
        // to date with it.
        RefreshTabRed();
    } else {
        count = chat->GetMsgCount(channel);
        if (atEnd) {
            chat->SetMsgShowIndex(channel, count);
            return;
        }
        if (chat->GetMsgShowIndex(channel) < n) {
            chat->SetMsgShowIndex(channel, n);
        }
        shown = chat->GetMsgShowIndex(channel);
    }
    if (shown >= count) {
        return;
    }
    SetShown(_unReadBtn, true);
    _unReadCount = count - shown;
    // The store's count may exceed the lines it still holds; the difference is the running number
    // of the first row.
    _unReadBeginIndex = count - held;
    if (_unReadBtn != nullptr) {
        _unReadBtn->SetTitle(UICommonFun::FormatStr2(LAN_TYPE::UI, "unReadMsg", _unReadCount));
    }
}

// Acts only when the scroll reaches the end, where the whole tab is marked as read. Without a
// store CurConversation is null too, so the second branch then does nothing.
void UIChatPanel::OnMsgListScroll() {
    if (!IsBottom()) {
        return;
    }
    ChatData* chat = Chat();
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (chat != nullptr && TabChannel(_tabIndex, channel)) {
        chat->SetMsgShowIndex(channel, chat->GetMsgCount(channel));
    } else if (SingleChatData* conversation = CurConversation()) {
        conversation->showIndex = conversation->msgCount;
    }
    SetShown(_unReadBtn, false);
    _unReadBeginIndex = 0;
    _unReadCount = 0;
    RefreshTabRed();
}

// Only the private tab can show a red dot; the other two are switched off here. The rows of the
// friend list are updated in place, without a redraw of the list.
void UIChatPanel::RefreshTabRed() {
    const ChatData* chat = Chat();
    SetRed(_tab1, chat != nullptr && chat->IsShowSingleChatRed());
    SetRed(_tab2, false);
    SetRed(_tab3, false);
    if (_friendList == nullptr || chat == nullptr) {
        return;
    }
    for (int i = 0; i < _friendList->numChildren(); ++i) {
        const int item = _friendList->ChildIndexToItemIndex(i);
        auto* row = dynamic_cast<platform::ui::Component*>(_friendList->GetChildAt(i));
        if (row != nullptr && item >= 0 && item < static_cast<int>(_showFriendList.size())) {
            UIComFill::SetVisible(
                row, "red",
                chat->IsShowSingleChatRed(_showFriendList[static_cast<std::size_t>(item)]));
        }
    }
}

// The private tab is open without a limit. The channel tabs need the chat system to be open and
// some of the day's messages left: once the used count reaches the limit, left is 0 and the input
// is locked. Without a client player the controls stay as they are.
void UIChatPanel::RefreshChatInput() {
    const World* world = World::Current();
    if (world == nullptr || world->GetClientPlayer() == nullptr) {
        return;
    }
    bool usable = true;
    std::string prompt;
    if (_tabIndex == kPrivate) {
        prompt = UICommonFun::GetUIStr("ChatPrompt3");
    } else if (UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Chat, false)) {
        const int32_t used =
            DataManager::Inst != nullptr
                ? DataManager::Inst->m_Rebate.GetDayLimitCount(SDAY_LIMIT_COUNT::dlcChatLimitCount)
                : 0;
        const int32_t left = ChatData::DAY_CHAT_LIMIT_COUNT - used;
        usable = left > 0;
        // left can drop below 0 when the count exceeds the limit; the prompt then shows 0.
        prompt = UICommonFun::FormatStr(UICommonFun::GetUIStr("ChatPrompt2"), std::max(left, 0));
    } else {
        const ConfigExport* tables = ConfigManager::Tables();
        const SysOpenSetting* row =
            tables != nullptr
                ? tables->GetSysOpenSetting(static_cast<int32_t>(LogicDef::SYS_TYPE::Chat))
                : nullptr;
        usable = false;
        // The chat system is not open yet: the prompt names the opencup value from its settings
        // row, or 0 if there is no row.
        prompt = UICommonFun::FormatStr(UICommonFun::GetUIStr("ChatPrompt1"),
                                        row != nullptr ? row->opencup : 0);
    }
    if (_input != nullptr) {
        // An input the player cannot use takes no touch.
        _input->SetTouchable(usable);
        _input->SetPromptText(prompt);
    }
    SetShown(_sendBtn, usable);
    SetShown(_emjBtn, usable);
}

void UIChatPanel::OnSendBtnClick() {
    if (_input == nullptr) {
        return;
    }
    const std::string text = _input->text();
    if (text.empty()) {
        UICommonFun::ShowError(kEmptyError);
        return;
    }
    // The access code opens the console and goes nowhere else: not to the chat service, the
    // content check or the log, and it stays in the input.
    if (Config::IsDEBUG_KEY(text)) {
        if (UIWndManager* windows = UIManager::Windows()) {
            windows->TogglePanel(UI_WND::WT_DebugView);
        }
        return;
    }
    ChatData* chat = Chat();
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (chat != nullptr && TabChannel(_tabIndex, channel)) {
        chat->SendWorldMsg(channel, text, false);
    } else if (chat != nullptr && _curShowFriendID != 0) {
        chat->SendSingleMsg(_curShowFriendID, _curShowFriendServerID, text);
    } else {
        UICommonFun::ShowError(kNoPartnerError);
    }
    _input->SetText("");
    // Reads the store's next send time again, so that a cool-down begun by this send shows at
    // once.
    ProcessSendBtnTime();
}

// Closes the emoji box and sends the emoji along the same two routes as typed text. What stands in
// the input is left alone.
void UIChatPanel::SendEmoji(int32_t emoji) {
    SetShown(_emjBox, false);
    ChatData* chat = Chat();
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (chat != nullptr && TabChannel(_tabIndex, channel)) {
        chat->SendWorldMsg(channel, EmojiText(emoji), false);
    } else if (chat != nullptr && _curShowFriendID != 0) {
        chat->SendSingleMsg(_curShowFriendID, _curShowFriendServerID, EmojiText(emoji));
    }
    ProcessSendBtnTime();
}

// The countdown belongs to the channel tabs. On the private tab, or once the store's time has
// passed, _nextSendTime stays 0, which SetSendTitle and FrameLoop take as no countdown.
void UIChatPanel::ProcessSendBtnTime() {
    const int32_t now = Now();
    _nextSendTime = 0;
    const ChatData* chat = Chat();
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (chat != nullptr && TabChannel(_tabIndex, channel) && chat->m_NextSendWorldTime > 0 &&
        now < chat->m_NextSendWorldTime) {
        _nextSendTime = chat->m_NextSendWorldTime;
    }
    SetSendTitle(now);
}

void UIChatPanel::SetSendTitle(int32_t now) {
    if (_sendBtn == nullptr) {
        return;
    }
    if (_nextSendTime <= 0) {
        _sendBtn->SetTitle(UICommonFun::GetUIStr("SendBtn"));
        _sendBtn->SetGrayed(false);
        return;
    }
    // Greyed only: the button still takes the tap, and the store refuses it.
    _sendBtn->SetTitle(std::to_string(std::max(_nextSendTime - now, 0)) + "s");
    _sendBtn->SetGrayed(true);
}

std::vector<std::string> UIChatPanel::GetReportTexts() const {
    // Told as the window shows, before its first drawing: read from the show values.
    static constexpr std::array<const char*, 4> kTabTitles = {"chatTab1", "chatTab2", "chatTab3",
                                                              "chatTab4"};
    // The titles stand in the order of the Tab values, so tab 1 reads "chatTab2". A tab outside 0
    // to 3 gives an empty report, which also keeps the index below within the array.
    const int32_t tab = m_ShowParam2;
    if (tab < 0 || tab >= static_cast<int32_t>(kTabTitles.size())) {
        return {};
    }
    const ChatData* chat = Chat();
    std::size_t lines = 0;
    CHAT_TYPE channel = CHAT_TYPE::World;
    if (chat != nullptr && TabChannel(tab, channel)) {
        const ChatMessageList* list = chat->GetMsgList(channel);
        lines = list != nullptr ? list->size() : 0;
    } else if (chat != nullptr) {
        // The partner comes from the show parameter, because _curShowFriendID may still belong to
        // the previous opening.
        const auto found = chat->m_SingleChatDatas.find(static_cast<uint32_t>(m_ShowParam3));
        lines = found != chat->m_SingleChatDatas.end() ? found->second.msgList.size() : 0;
    }
    return {UICommonFun::GetUIStr(kTabTitles[static_cast<std::size_t>(tab)]),
            "lines " + std::to_string(lines)};
}

}  // namespace game
