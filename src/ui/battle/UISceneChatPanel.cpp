/*
 * Shows the scene's chat lines and keeps count of those the player has not reached. RefreshInfo
 * fetches the line list on show and on the two chat events, and the list's renderer reads it
 * through _curShowChatMsgList. How far the player has read is kept in ChatData as the show index;
 * _unReadCount and _unReadBeginIndex are derived from it by RefreshUnReadCount and drive the
 * unread button. Drawing rows moves the index forward, and reaching the end marks everything read.
 * Sending does not touch the list: the text goes to the content check and from there to the
 * server.
 */
#include "ui/battle/UISceneChatPanel.h"

#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextInput.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/ChatRow.h"
#include "world/World.h"

namespace game {

namespace {

ChatData* Chat() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Chat : nullptr;
}

uint32_t ClientPlayerID() {
    const World* world = World::Current();
    // Without a world the id is 0, so a line from a sender with another id is drawn on the left,
    // as someone else's.
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

}  // namespace

UISceneChatPanel::UISceneChatPanel() : UIBasePanel(UI_WND::WT_SceneChatPanel) {}

void UISceneChatPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _input = UIBind::Child<TextInput>(m_View, "input");
    _sendBtn = UIBind::Child<Button>(m_View, "sendBtn");
    _msgList = UIBind::Child<List>(m_View, "msgList");
    _unReadBtn = UIBind::Child<Button>(m_View, "unReadBtn");
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_sendBtn != nullptr) {
        _sendBtn->onClick.Add([this] { OnSendBtnClick(); });
    }
    if (_unReadBtn != nullptr) {
        _unReadBtn->onClick.Add([this] { OnUnReadBtnClick(); });
    }
    if (_msgList != nullptr) {
        _msgList->SetVirtual();
        _msgList->itemRenderer = [this](int index, Object* item) { OnMsgListRender(index, item); };
        // Scrolling matters only at the end of the list, where OnMsgListScroll marks everything
        // read.
        _msgList->EnableScroll().onScroll.Add([this](EventContext&) { OnMsgListScroll(); });
    }
}

void UISceneChatPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshInfo();
    if (ChatData* chat = Chat()) {
        chat->m_IsShowSceneChatNotice = false;
    }
}

void UISceneChatPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_W_OnReceiveNewSceneMsg || evt == EVENT_TYPE_N_RespondGetPlayerName) {
        RefreshInfo();
    }
}

bool UISceneChatPanel::IsBottom() const {
    return ChatRow::IsAtEnd(_msgList);
}

void UISceneChatPanel::ScrollToBottom() {
    ChatRow::ScrollToEnd(_msgList);
}

void UISceneChatPanel::RefreshInfo() {
    // While this is null OnMsgListRender returns at once, so no row is drawn from the old list
    // before the new one is fetched.
    _curShowChatMsgList = nullptr;
    // Only a list that was at its bottom follows new lines; a player reading older ones keeps
    // the place.
    const bool wasBottom = IsBottom();
    ChatData* chat = Chat();
    _curShowChatMsgList = chat != nullptr ? chat->GetMsgList(CHAT_TYPE::Scene) : nullptr;
    // This can change the list's length and so move its end, which is why wasBottom is read before
    // it.
    ChatRow::ShowLines(_msgList, _curShowChatMsgList);
    if (wasBottom) {
        ScrollToBottom();
    }
    // Passing 0 claims no row as newly seen: the stored index is only raised to a larger number,
    // so this just recounts.
    RefreshUnReadCount(0);
}

void UISceneChatPanel::OnMsgListRender(int index, platform::ui::Object* item) {
    if (_curShowChatMsgList == nullptr || index < 0 ||
        index >= static_cast<int>(_curShowChatMsgList->size())) {
        return;
    }
    const ChatMessage* line = (*_curShowChatMsgList)[index].get();
    if (line == nullptr) {
        return;
    }
    if (_unReadCount > 0) {
        // Drawing a row while lines are unread raises the show index to the number of lines before
        // that row. With 20 lines ahead of the list, row 94 gives 114. Drawing an older row
        // changes nothing, as the index does not go back.
        RefreshUnReadCount(index + _unReadBeginIndex);
    }
    if (line->msgType == MSG_TYPE::Msg) {
        RefreshChatMsg(dynamic_cast<platform::ui::Component*>(item), line->playerID, line->message,
                       line->playerID != ClientPlayerID());
    }
}

void UISceneChatPanel::RefreshChatMsg(platform::ui::Component* item, uint32_t playerID,
                                      const std::string& text, bool left) {
    if (item == nullptr) {
        return;
    }
    ChatRow::SetSide(item, left);
    ChatRow::SetMessage(item, text, left);
    // An uncached sender is drawn without name and avatar until the profile answer redraws.
    ChatRow::SetSender(item, playerID);
}

void UISceneChatPanel::RefreshUnReadCount(int32_t n) {
    if (_unReadBtn != nullptr) {
        // Button and counters are reset first, so that each early return below leaves the window
        // showing nothing unread.
        _unReadBtn->SetVisible(false);
    }
    _unReadBeginIndex = 0;
    _unReadCount = 0;
    ChatData* chat = Chat();
    if (chat == nullptr) {
        return;
    }
    const int32_t count = chat->GetMsgCount(CHAT_TYPE::Scene);
    if (IsBottom()) {
        // At the bottom the newest line is in view, so the whole count becomes the show index.
        chat->SetMsgShowIndex(CHAT_TYPE::Scene, count);
        return;
    }
    if (chat->GetMsgShowIndex(CHAT_TYPE::Scene) < n) {
        chat->SetMsgShowIndex(CHAT_TYPE::Scene, n);
    }
    const int32_t shown = chat->GetMsgShowIndex(CHAT_TYPE::Scene);
    if (shown >= count) {
        return;
    }
    if (_unReadBtn != nullptr) {
        _unReadBtn->SetVisible(true);
    }
    // With 120 lines counted and 110 shown, 10 are unread.
    _unReadCount = count - shown;
    const int32_t length =
        _curShowChatMsgList != nullptr ? static_cast<int32_t>(_curShowChatMsgList->size()) : 0;
    _unReadBeginIndex = count - length;
    if (_unReadBtn != nullptr) {
        _unReadBtn->SetTitle(UICommonFun::FormatStr2(LAN_TYPE::UI, "unReadMsg", _unReadCount));
    }
}

void UISceneChatPanel::OnMsgListScroll() {
    // Short of the end nothing is settled here; rows passed on the way are accounted for by
    // OnMsgListRender.
    if (!IsBottom()) {
        return;
    }
    if (ChatData* chat = Chat()) {
        chat->SetMsgShowIndex(CHAT_TYPE::Scene, chat->GetMsgCount(CHAT_TYPE::Scene));
    }
    _unReadBeginIndex = 0;
    _unReadCount = 0;
    if (_unReadBtn != nullptr) {
        _unReadBtn->SetVisible(false);
    }
}

void UISceneChatPanel::OnUnReadBtnClick() {
    // The count is not cleared here; that happens in OnMsgListScroll once the list reports being
    // at its end.
    ScrollToBottom();
}

void UISceneChatPanel::OnSendBtnClick() {
    const std::string text = _input != nullptr ? _input->text() : std::string();
    if (text.empty()) {
        UICommonFun::ShowError(kEmptyError);
        return;
    }
    // The access code opens the console and goes nowhere else: not to the server, the content
    // check or the log, and it stays in the input.
    if (Config::IsDEBUG_KEY(text)) {
        if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
            UIManager::Inst->m_WndMgr->TogglePanel(UI_WND::WT_DebugView);
        }
        return;
    }
    // A missing input gave an empty text and returned above, so _input is not null here. Emptying
    // it at once means a second press before the check answers finds no text and sends nothing
    // twice.
    _input->SetText("");
    // The check may answer after this window is gone: its answer needs nothing of it.
    SDK::Ins().MsgSecCheck(text, [text](int32_t code) {
        // Only code 0 lets the text through; another code shows the refusal and nothing reaches
        // the server.
        if (code != 0) {
            UICommonFun::ShowError(std::string(kRefusedText));
            return;
        }
        // Looked up when the answer arrives, not when the button was pressed, so the client in
        // place at that moment is used.
        if (NetClient* client = NetClient::Ins()) {
            client->DoRequest(c2s_chitchat,
                              {static_cast<int32_t>(LogicDef::CHARACTER_CHAT_TYPE::Scene), 0}, text,
                              true);
        }
    });
}

}  // namespace game
