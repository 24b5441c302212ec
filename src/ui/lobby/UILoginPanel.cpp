/*
 * Puts the chosen server on the login window and turns its buttons into calls on the login store,
 * the window manager and the SDK. Init binds the layout once, OnShow draws the account page and
 * the server, and a login data event draws the server again. The server fields are redrawn from
 * the store, which other windows may change in between. A login passes through checks on the
 * world, the account and the server before the window hides and gives way to the cover group.
 */
#include "ui/lobby/UILoginPanel.h"

#include "config/ConfigManager.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIFirstPanel.h"
#include "world/World.h"

namespace game {

namespace {

// The account input's pages.
constexpr int kAccountShown = 0;
constexpr int kAccountHidden = 1;
// Opens the notices on their login page.
constexpr int32_t kAnnounceLoginPage = 2;

// Null until the data manager exists, so callers test the result. The pointer leads into the
// manager's own member and is looked up again for each use rather than kept.
LoginData* Login() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Login : nullptr;
}

// Skips a control the layout lacks. Handlers add up on the object, so binding the same control
// twice would run its handler twice per tap.
void OnTap(platform::ui::Object* object, std::function<void()> handler) {
    if (object != nullptr) {
        object->onClick.Add(std::move(handler));
    }
}

}  // namespace

// Works together with IsStateGreyed: state 1 gives a plain green light, 2 a plain red one, and 0
// or 3 a greyed green one.
const char* UILoginPanel::StateLight(int32_t state) {
    return state == 2 ? kRedLight : kGreenLight;
}

bool UILoginPanel::IsStateGreyed(int32_t state) {
    return state != 1 && state != 2;
}

// The text key is built from the number, so state 2 looks up "ServerState2"; a new state needs a
// text under its own key.
std::string UILoginPanel::StateText(int32_t state) {
    return UICommonFun::GetUIStr("ServerState" + std::to_string(state));
}

void UILoginPanel::Init() {
    UIBasePanel::Init();
    // A bare window of a run without the window table has no layout to bind.
    if (m_View == nullptr || m_View->packageName().empty()) {
        return;
    }
    m_AccountBtn = UIBind::Child<platform::ui::Button>(m_View, "n2");
    auto* saveBtn = UIBind::Child<platform::ui::Button>(m_View, "n3");
    m_Input = UIBind::Child<platform::ui::TextInput>(m_View, "n4");
    auto* serverListBtn = UIBind::Child<platform::ui::Button>(m_View, "n12");
    auto* loginBtn = UIBind::Child<platform::ui::Button>(m_View, "n15");
    auto* serviceBtn = UIBind::Child<platform::ui::Button>(m_View, "serviceBtn");
    auto* noticeBtn = UIBind::Child<platform::ui::Loader>(m_View, "noticeBtn");
    m_Sid = UIBind::Child<platform::ui::TextField>(m_View, "serverID");
    m_Name = UIBind::Child<platform::ui::TextField>(m_View, "serverName");
    m_Flag = UIBind::Child<platform::ui::TextField>(m_View, "serverStatus");
    m_State = UIBind::Child<platform::ui::Loader>(m_View, "n17");
    m_AccountInputCtrl = UIBind::Ctrl(m_View, "accountinput");
    // The handlers hold a bare pointer to this panel, so it has to live as long as the buttons can
    // be tapped.
    OnTap(m_AccountBtn, [this] { OnAccountBtnClick(); });
    OnTap(saveBtn, [this] { OnSaveAccountBtnClick(); });
    OnTap(serverListBtn, [this] { OnServerListBtnClick(); });
    OnTap(loginBtn, [this] { OnLoginBtnClick(); });
    OnTap(noticeBtn, [this] { OnNoticeBtnClick(); });
    OnTap(serviceBtn, [this] { OnServiceBtnClick(); });
}

void UILoginPanel::OnShow() {
    UIBasePanel::OnShow();
    m_IsShowAccount = false;
    RefreshAccountInput();
    RefreshSelectedServer();
    // A published build gets no account button. A development build without a saved account starts
    // with the input open, because OnLoginBtnClick would refuse to go on without one.
    if (LoginData::IsPublish()) {
        if (m_AccountBtn != nullptr) {
            m_AccountBtn->SetVisible(false);
        }
    } else if (Login() != nullptr && Login()->m_LogingAccount.empty()) {
        m_IsShowAccount = true;
        RefreshAccountInput();
    }
}

void UILoginPanel::RefreshAccountInput() {
    if (m_AccountInputCtrl != nullptr) {
        m_AccountInputCtrl->SetSelectedIndex(m_IsShowAccount ? kAccountShown : kAccountHidden);
    }
}

void UILoginPanel::RefreshSelectedServer() {
    const LoginData* login = Login();
    const ServerInfo* server = login != nullptr ? login->GetCurServerInfo() : nullptr;
    // Without a chosen server the fields keep what they last showed.
    if (server == nullptr) {
        return;
    }
    if (m_Sid != nullptr) {
        m_Sid->SetText("");
    }
    if (m_Name != nullptr) {
        m_Name->SetText(UICommonFun::GetServerName(server->m_ServerID));
    }
    if (m_Flag != nullptr) {
        m_Flag->SetText(StateText(server->m_State));
    }
    if (m_State != nullptr) {
        m_State->SetURL(StateLight(server->m_State));
        m_State->SetGrayed(IsStateGreyed(server->m_State));
    }
}

void UILoginPanel::OpenAccountInput() {
    m_IsShowAccount = true;
    RefreshAccountInput();
}

void UILoginPanel::OnAccountBtnClick() {
    OpenAccountInput();
    const LoginData* login = Login();
    // The saved account is filled in for editing; without one the input keeps its present text.
    if (login != nullptr && !login->m_LogingAccount.empty() && m_Input != nullptr) {
        m_Input->SetText(login->m_LogingAccount);
    }
}

void UILoginPanel::OnSaveAccountBtnClick() {
    const std::string account = m_Input != nullptr ? m_Input->text() : "";
    if (account.empty()) {
        UICommonFun::ShowError(111);
        return;
    }
    if (LoginData* login = Login()) {
        login->SaveAccount(account);
    }
    m_IsShowAccount = false;
    RefreshAccountInput();
}

void UILoginPanel::OnServerListBtnClick() {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_ServerList, 0, 0, 0, 0);
    }
}

// The checks run in order: the world must be initialised, a development build needs an account,
// and LoginServer must accept. The first that fails ends the tap with the window still open.
void UILoginPanel::OnLoginBtnClick() {
    const World* world = World::Current();
    if (world == nullptr || !world->m_InitSuccess) {
        const std::string text = ConfigManager::Inst != nullptr
                                     ? ConfigManager::Inst->GetStr(LAN_TYPE::Login, "initfailed")
                                     : "";
        UICommonFun::ShowMsgBoxOk(text, nullptr);
        return;
    }
    LoginData* login = Login();
    if (!LoginData::IsPublish() && (login == nullptr || login->m_LogingAccount.empty())) {
        OpenAccountInput();
        return;
    }
    // A published build skips the account check, so a missing store is caught here.
    if (login == nullptr || !login->LoginServer()) {
        UICommonFun::ShowError(std::string(Config::CS1003));
        return;
    }
    Hide();
    if (UIFirstPanel::Inst != nullptr) {
        UIFirstPanel::Inst->ShowCoverGroup(true);
    }
}

void UILoginPanel::OnNoticeBtnClick() {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_AnnouncePanel, kAnnounceLoginPage, 0, 0, 0);
    }
}

void UILoginPanel::OnServiceBtnClick() {
    SDK::Ins().OpenCustomerServiceConversation();
}

void UILoginPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_W_LoginDataChange) {
        RefreshSelectedServer();
    }
}

std::vector<std::string> UILoginPanel::GetReportTexts() const {
    // Read from the store: the show is announced before OnShow has drawn the fields.
    const LoginData* login = Login();
    const ServerInfo* server = login != nullptr ? login->GetCurServerInfo() : nullptr;
    if (server == nullptr) {
        return {};
    }
    return {UICommonFun::GetServerName(server->m_ServerID), StateText(server->m_State)};
}

}  // namespace game
