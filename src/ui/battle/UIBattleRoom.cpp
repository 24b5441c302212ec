/*
 * Runs the private room window: the show parameters choose the view and the queue, the buttons
 * switch views or send create, join and share requests, and events bring the answers back.
 * _showType holds the current view and RefreshPanel turns it into controller pages, so a handler
 * sets it first and refreshes afterwards. The created room's number is not kept here but read from
 * the battle store whenever it is drawn or shared. OnHide has the store delete the room.
 */
#include "ui/battle/UIBattleRoom.h"

#include <charconv>

#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/BattleData.h"
#include "data/ChatData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/MatchWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using namespace MatchWindowCommon;

ChatData* Chat() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Chat : nullptr;
}

// Queues 0 and 1 are shared among friends and guild; every other one, a negative one too, belongs
// to the activity.
bool IsSocialQueue(int32_t queue) {
    return queue == BattleData::smqt1v1Battle || queue == BattleData::smqtCooperate;
}

void SetPage(platform::ui::Controller* controller, int page) {
    if (controller != nullptr) {
        controller->SetSelectedIndex(page);
    }
}

}  // namespace

UIBattleRoom::UIBattleRoom() : UIBasePanel(UI_WND::WT_BattleRoom) {}

void UIBattleRoom::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _baseWnd = UIBind::Child<Component>(m_View, "bg");
    _createRoom = UIBind::Child<TextField>(m_View, "createRoom");
    _roomInput = UIBind::Child<TextInput>(m_View, "joinRoom");
    _chatBtn = UIBind::Child<Button>(m_View, "chatBtn");
    _state = UIBind::Ctrl(m_View, "state");
    _firstState = UIBind::Ctrl(m_View, "firstState");
    _platform = UIBind::Ctrl(m_View, "platform");
    // Ties a named button to a member function; a button the view lacks is skipped. The handlers
    // capture this, so they rely on the panel outliving its buttons' clicks.
    const auto bind = [this](const char* name, void (UIBattleRoom::*handler)()) {
        if (auto* button = UIBind::Child<Button>(m_View, name)) {
            button->onClick.Add([this, handler] { (this->*handler)(); });
        }
    };
    bind("firstCreateBtn", &UIBattleRoom::OnCreateBtnClick);
    bind("firstJoinBtn", &UIBattleRoom::OnJoinBtnClick);
    bind("shareBtn", &UIBattleRoom::OnShareBtnClick);
    bind("shareWeBtn", &UIBattleRoom::OnShareWeBtnClick);
    bind("joinBtn", &UIBattleRoom::OnJoinRoomBtnClick);
    bind("chatBtn", &UIBattleRoom::OnChatBtnClick);
    // Looked up inside "bg", so _baseWnd has to be bound before this.
    if (auto* close = UIBind::Child<Button>(_baseWnd, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIBattleRoom::OnShow() {
    UIBasePanel::OnShow();
    // The first show parameter is one of the kView values, the second the queue, and the third,
    // when above 0, a room number to fill in.
    _showType = m_ShowParam1;
    _queueType = m_ShowParam2;
    if (_roomInput != nullptr) {
        // Clears what was typed during an earlier show; the number from the third parameter goes
        // in only after this, or it would be wiped.
        _roomInput->SetText("");
    }
    RefreshPanel();
    if (m_ShowParam3 > 0 && _roomInput != nullptr) {
        _roomInput->SetText(std::to_string(m_ShowParam3));
    }
    RefreshChatBtnRed();
    SetPage(_platform, UIManager::GetPlatformIndex());
}

void UIBattleRoom::OnHide() {
    UIBasePanel::OnHide();
    if (BattleData* battle = Battle()) {
        // Called without asking whether a room was opened, so it also runs when the window hides
        // after a successful join.
        battle->DeleteBattleRoom();
    }
}

void UIBattleRoom::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The event's argument lies in the event manager and its meaning depends on the event: a
    // result code for the queue answer, a chat type for a new message.
    const int32_t arg1 = EventManager::Inst().m_Arg1;
    switch (evt) {
        case EVENT_TYPE_N_OnJoinMatchQueueResponse:
            // Result 0 closes the window; any other code leaves it open so that the player can try
            // again.
            if (arg1 == 0) {
                Hide();
            }
            break;
        case EVENT_TYPE_W_OnReceiveNewChatMsg:
            if (arg1 == static_cast<int32_t>(CHAT_TYPE::Single)) {
                RefreshChatBtnRed();
            }
            break;
        case EVENT_TYPE_N_OnResponseOperateBattleRoom:
            // The store's room number may have changed with this answer, so the created view is
            // drawn again.
            RefreshPanel();
            break;
        default:
            break;
    }
}

void UIBattleRoom::RefreshPanel() {
    switch (_showType) {
        case kViewEntry:
            SetPage(_state, 1);
            SetPage(_firstState, _queueType == BattleData::smqt1v1Battle ? 1 : 0);
            break;
        case kViewCreated:
            SetPage(_state, 0);
            // Shows whatever number the store holds at this moment; after a create request the
            // final one comes with the later refresh from OnNotifyUI.
            if (const BattleData* battle = Battle(); battle != nullptr && _createRoom != nullptr) {
                _createRoom->SetText(std::to_string(battle->m_CreateRoomID));
            }
            break;
        case kViewJoin:
            SetPage(_state, 2);
            break;
        case kViewRepeatEntry:
            SetPage(_state, 3);
            break;
        default:
            break;
    }
}

void UIBattleRoom::OnCreateBtnClick() {
    // The view changes before the request goes out, without waiting for an answer.
    _showType = kViewCreated;
    RefreshPanel();
    if (BattleData* battle = Battle()) {
        battle->CreateBattleRoom(kRoomUIType, _queueType);
    }
}

void UIBattleRoom::OnJoinBtnClick() {
    // Only changes the view; the request is sent by OnJoinRoomBtnClick once a number has been
    // typed.
    _showType = kViewJoin;
    RefreshPanel();
}

std::optional<int32_t> UIBattleRoom::ParseRoomNumber(std::string_view text) {
    int32_t number = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks, and stop != end refuses trailing characters, so " 2000" and
    // "2000a" both fail. A number too large for 32 bits comes back as an error instead of
    // wrapping. Of the rest, 1110 is refused, 1111 and 65535 pass and 65536 is refused; negative
    // numbers fall to the lower bound.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number <= kHighestFreeNumber ||
        number > kHighestRoomNumber) {
        return std::nullopt;
    }
    return number;
}

void UIBattleRoom::OnJoinRoomBtnClick() {
    // A missing input field counts as empty text and ends in the same error as a bad number.
    const std::optional<int32_t> number =
        ParseRoomNumber(_roomInput != nullptr ? _roomInput->text() : std::string());
    if (!number) {
        UICommonFun::ShowError(kRoomNumberError);
        return;
    }
    if (BattleData* battle = Battle()) {
        battle->JoinBattleRoom(_queueType, *number);
    }
}

void UIBattleRoom::OnShareBtnClick() {
    const BattleData* battle = Battle();
    ChatData* chat = Chat();
    // Number 0 means there is no room to invite to, so nothing is sent.
    if (battle == nullptr || chat == nullptr || battle->m_CreateRoomID == 0) {
        return;
    }
    const bool social = IsSocialQueue(_queueType);
    // Only an activity queue passes its card group on; a social one sends 0.
    const int32_t cardGroup = social || DataManager::Inst == nullptr
                                  ? 0
                                  : DataManager::Inst->m_Activity.m_LoopCardGroupIndex;
    chat->ShareCreateRoom(social ? CHAT_TYPE::Social : CHAT_TYPE::Activity,
                          battle->m_CreateRoomType, battle->m_CreateRoomID, cardGroup);
}

void UIBattleRoom::OnShareWeBtnClick() {
    if (const BattleData* battle = Battle()) {
        // The share call takes the room type raised by 2: type 0 goes out as 2, type 1 as 3.
        SDK::Ins().UIShare(battle->m_CreateRoomID, battle->m_CreateRoomType + 2, nullptr);
    }
}

void UIBattleRoom::OnChatBtnClick() {
    const BattleData* battle = Battle();
    // With no store the type is -1, and a negative type falls back to the window's own queue in
    // the choice below.
    const int32_t roomType = battle != nullptr ? battle->m_CreateRoomType : -1;
    // With no room open the layout of the window's own queue.
    const bool social = IsSocialQueue(roomType >= 0 ? roomType : _queueType);
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_ChatPanel, social ? kChatLayoutSocial : kChatLayoutActivity,
                           social ? kChatTabSocial : kChatTabActivity);
    }
    // Cleared on the click itself; RefreshChatBtnRed may set it again with the next private
    // message.
    UIComFill::SetVisible(_chatBtn, "red", false);
}

void UIBattleRoom::RefreshChatBtnRed() {
    const ChatData* chat = Chat();
    UIComFill::SetVisible(_chatBtn, "red", chat != nullptr && chat->IsShowSingleChatRed());
}

void UIBattleRoom::ShowChatBtnMsg(const std::string& msg) {
    // Kept even when the view has no chat button to show it on.
    m_ChatBtnTitle = msg;
    if (_chatBtn != nullptr) {
        _chatBtn->SetTitle(msg);
    }
}

}  // namespace game
