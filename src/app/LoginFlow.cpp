/*
 * Carries a login forward one asynchronous result at a time. GetLoginToken stores the account in
 * NetGateway and asks for its server list, LoginServer points NetUpdate at the chosen server,
 * GetProductURLInfoSuccess opens the gateway connection, and OnNotifyGatewayEvent answers what the
 * gateway then reports. The account has to be stored before the handshake succeeds, because that
 * event is what sends it. Callbacks handed to message boxes and web requests do not hold the flow;
 * they look up their target when they run, so a late one finds nothing and does nothing.
 */
#include "app/LoginFlow.h"

#include <nlohmann/json.hpp>

#include <string>

#include "app/App.h"
#include "config/ConfigManager.h"
#include "core/Config.h"
#include "core/CoverScreen.h"
#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "data/LoginServerManager.h"
#include "net/GatewayResultCode.h"
#include "net/NetClient.h"
#include "net/NetGateway.h"
#include "net/NetUpdate.h"
#include "services/DataAnalytics.h"
#include "services/SDK.h"
#include "services/WebRequestManager.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/lobby/UIFirstPanel.h"

namespace game {

namespace {

// The name the login step gives a role it creates for an account without one.
constexpr const char kDefaultRoleName[] = "dgame";
constexpr int32_t kDefaultRoleType = 1;

// A plain function, so the message box that gets it as its button action keeps no pointer to the
// flow. It goes straight to the login store and does nothing when there is no store.
void GatewayLogout() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Login.GatewayLogout();
    }
}

// The request's result may come after the login flow is gone.
void ServerListResult(const std::string& account, const std::string& token, int32_t code,
                      const std::string& msg) {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GetWebRequestResultCallback(account, token, code, msg);
    }
}

// Looks the flow up when the button is pressed, not when the box is opened, so a box that outlives
// the flow has no effect.
void CancelQueue() {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GatewayOnCancelQueue();
    }
}

// Builds the language key of a numbered message: "Error_LoginGame" with code 3 gives
// "Error_LoginGame3", and a negative code keeps its minus sign.
std::string KeyWithCode(const char* key, int32_t code) {
    return key + std::to_string(code);
}

// Whether a result code is one of a request that did not get through (or is still running).
bool IsRetryableWebCode(int32_t code) {
    return code == WebRequestManager::kInProgress || code == WebRequestManager::kConnectionError ||
           code == WebRequestManager::kProtocolError ||
           code == WebRequestManager::kDataProcessingError || code == WebRequestManager::kUnknown;
}

// Strips blanks, tabs and line ends from both sides. For " 0\r\n" the first and last other
// characters are both at index 1, so the length is 1 - 1 + 1 = 1 and the result is "0".
std::string Trimmed(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone has no first character to start from, and substr would throw on npos.
    if (begin == std::string::npos) {
        return "";
    }
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

LoginFlow::LoginFlow() {
    // From here on LoginHooks can hand out this object. It is registered by address, which the
    // deleted copy operations keep tied to one object.
    LoginHooks::Register(this);
}

LoginFlow::~LoginFlow() {
    LoginHooks::Unregister(this);
}

void LoginFlow::GetLoginToken(const std::string& token) {
    // Parsing runs with exceptions off, so malformed text gives a discarded value instead of a
    // throw. An empty token is given the same discarded value without parsing, and both fail the
    // one check below.
    nlohmann::json node = token.empty() ? nlohmann::json(nlohmann::json::value_t::discarded)
                                        : nlohmann::json::parse(token, nullptr, false);
    std::string account;
    std::string password;
    if (!node.is_discarded() && node.is_object() && !node.empty()) {
        auto uid = node.find("uid");
        auto rd = node.find("rd");
        // Both members must be JSON strings. A token such as {"uid": 12, "rd": "x"} is refused
        // because its uid is a number; both texts then stay empty and the login fails below.
        if (uid != node.end() && uid->is_string() && rd != node.end() && rd->is_string()) {
            account = uid->get<std::string>();
            password = rd->get<std::string>();
        }
    }
    if (account.empty() || password.empty()) {
        CoverScreen::SetStatus(Config::CS14);
        return;
    }
    if (NetGateway::Ins() != nullptr) {
        // Kept on the gateway because it is needed much later: the successful handshake event logs
        // in with these two values.
        NetGateway::Ins()->m_Account = account;
        NetGateway::Ins()->m_Password = password;
    }
    DataAnalytics::Ins().SetPublicProperty("account", account);
    CoverScreen::SetStatus(Config::CS21);
    DataAnalytics::Ins().ReportFlowLogOnceBeforeAccount(3, "get_server_list");
    // Each login starts with the full number of retries, whatever an earlier one used up. It is
    // set before the request goes out, so the result handler finds it ready.
    m_GetServerListInfoRetryCount = Config::GetGET_SERVER_LIST_INFO_RETRY_COUNT();
    // The endpoint answers with an account's servers only to whoever proves the account, so the
    // request carries the account's credential along with its id.
    LoginServerManager::GetAccountServerListInfo(
        account, password, [account, password](int32_t code, const std::string& msg) {
            ServerListResult(account, password, code, msg);
        });
}

void LoginFlow::GetWebRequestResultCallback(const std::string& account, const std::string& token,
                                            int32_t code, const std::string& msg) {
    // Only a reply with a body can succeed. If that body is not a JSON object or its code is not
    // "0", control drops to the failure status without a retry, as the server did answer.
    if (code == WebRequestManager::kSuccess && !msg.empty()) {
        nlohmann::json node = nlohmann::json::parse(msg, nullptr, false);
        if (!node.is_discarded() && node.is_object() && !node.empty() &&
            Trimmed(LoginServerManager::JsonText(node, "code")) == "0") {
            // The node is a local that ends with this function, so the pointer is good only during
            // the call.
            LoginServerManager::InitServerListInfo(&node);
            return;
        }
    } else if (code == WebRequestManager::kSuccess || IsRetryableWebCode(code)) {
        if (m_GetServerListInfoRetryCount > 0) {
            --m_GetServerListInfoRetryCount;
            LoginServerManager::GetAccountServerListInfo(
                account, token, [account, token](int32_t again, const std::string& body) {
                    ServerListResult(account, token, again, body);
                });
            return;
        }
    }
    CoverScreen::SetStatus(Config::CS15);
}

void LoginFlow::ReLogin() {
    // The sessions of the previous account end first. The chat login belongs to the previous
    // role too: left standing, chat would go on under it.
    if (NetGateway::Ins() != nullptr) {
        NetGateway::Ins()->Disconnect();
    }
    if (NetClient* client = NetClient::Ins()) {
        client->Disconnect();
        client->RetryConnectReset();
        client->ResetCacheSend();
    }
    SDK::Ins().IMSDKLogout();
    if (UIFirstPanel::Inst != nullptr) {
        UIFirstPanel::Inst->UnInit();
        UIFirstPanel::Inst->Init();
    }
    if (UIManager::Inst != nullptr) {
        UIManager::Inst->ResetAllPanel();
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->Init();
    }
    if (UIFirstPanel::Inst != nullptr) {
        // The first panel is filled and shown only after the panels and stores have been reset, so
        // the reset cannot undo it.
        UIFirstPanel::Inst->SetDesc(Config::CS13);
        UIFirstPanel::Inst->Show();
    }
    WebRequestManager::SetApplicationBackgroundLoadingPriority(false);
    // Comes last, because its result leads back to GetLoginToken, which should meet closed
    // sessions and fresh stores.
    SDK::Ins().Login();
}

void LoginFlow::CheckProductInfoSuccess() {
    if (App::Inst != nullptr) {
        App::Inst->CheckProductInfoSuccess();
    }
}

void LoginFlow::CheckProductInfoFailed() {
    if (App::Inst != nullptr) {
        App::Inst->CheckProductInfoFailed();
    }
}

// Does nothing without an application. LoginServer raises the flag before it connects to the
// version server.
void LoginFlow::SetNetUpdateToUpdate(bool update) {
    if (App::Inst != nullptr) {
        App::Inst->m_NetUpdateToUpdate = update;
    }
}

// The flag belongs to LoginServerManager; the flow keeps no copy that could go stale.
bool LoginFlow::IsLoggedGame() const {
    return LoginServerManager::s_IsLoggedGame;
}

void LoginFlow::LoginServer(int32_t sid, const std::string& sName, bool showText) {
    // Ids must be positive because the value is cast to unsigned below, where -1 would become
    // 4294967295.
    if (sid <= 0 || sName.empty()) {
        ZvLog::Error("login server error, sid: " + std::to_string(sid) + ", sName: " + sName);
        return;
    }
    NetUpdate* update = NetUpdate::Ins();
    // A server can be entered only once the version check has succeeded; before that the call is
    // logged and dropped.
    if (update == nullptr || !update->m_CheckVersionSuccess) {
        ZvLog::Error("login server error not check version success, sid: " + std::to_string(sid) +
                     ", sName: " + sName);
        return;
    }
    SetNetUpdateToUpdate(true);
    update->Reset();
    // The server is written after Reset, so nothing Reset clears can take it away, and before
    // StartConnect, which begins the work for it.
    update->m_ServerID = static_cast<uint32_t>(sid);
    update->m_ServerName = sName;
    update->StartConnect(Config::GetUPDATE_SERVER_URL(), Config::GetUPDATE_SERVER_PORT());
    if (showText) {
        CoverScreen::SetStatus(Config::CS23);
        DataAnalytics::Ins().ReportFlowLogOnce(1, "get_gateway_address");
    }
    // The cover is shown whether or not showText is set; that flag governs just the status text
    // and the flow log.
    if (CoverScreen* cover = CoverScreen::Get()) {
        cover->Show();
    }
}

void LoginFlow::GetProductURLInfoSuccess() {
    DataAnalytics::Ins().ReportFlowLogOnce(2, "connect_gateway");
    if (NetGateway::Ins() != nullptr) {
        NetGateway::Ins()->StartConnect("", 0);
    }
}

// Gives an empty text while there is no ConfigManager. OnNotifyGatewayEvent takes an empty text as
// nothing to show.
std::string LoginFlow::GetErrorMsg(const std::string& key) const {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::Login, key) : "";
}

void LoginFlow::GatewayOnCancelQueue() {
    if (NetGateway* gateway = NetGateway::Ins()) {
        gateway->DoGiveupQueueRequest();
    }
    WindowSink::Show(UI_WND::WT_Login);
}

void LoginFlow::ShowGatewayError(const std::string& text) {
    UICommonFun::ShowMsgBoxOk(text, GatewayLogout);
    EventManager::Inst().FireEvent(EVENT_TYPE_UI_LoginDescChange, 0, 0, 0, 0, 0, text);
}

// The text is the "queue_pos" string followed by the position, or by 0 without a gateway. The flag
// picks the cancel action: true gives up the place in the queue and opens the login window, false
// logs out of the gateway.
void LoginFlow::ShowQueueNotice(bool cancelGivesUpQueue) {
    NetGateway* gateway = NetGateway::Ins();
    std::string text = GetErrorMsg("queue_pos") +
                       std::to_string(gateway != nullptr ? gateway->m_QueuePosition : 0u);
    if (cancelGivesUpQueue) {
        UICommonFun::ShowMsgBoxCancel(text, CancelQueue);
    } else {
        UICommonFun::ShowMsgBoxCancel(text, GatewayLogout);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_UI_LoginDescChange, 0, 0, 0, 0, 0, text);
}

void LoginFlow::OnNotifyGatewayEvent(int32_t evt) {
    // Read once: a logged error fires an event of its own, which replaces the arguments.
    const int32_t arg1 = EventManager::Inst().m_Arg1;
    const int32_t arg2 = EventManager::Inst().m_Arg2;
    NetGateway* gateway = NetGateway::Ins();
    std::string text;
    bool logged = false;
    // Cases that return are finished by themselves. Those that break leave a failure text for the
    // shared tail, with logged telling whether it also goes to the error log.
    switch (evt) {
        case EVENT_TYPE_G_HandshakeResult:
            if (arg1 == GATEWAY_HANDSHAKE_RESULT_CODE_SUCCESS) {
                if (gateway != nullptr) {
                    gateway->Login(gateway->m_Account, gateway->m_Password);
                }
                return;
            }
            text = GetErrorMsg(KeyWithCode("Error_GatewayHandshake", arg1));
            logged = true;
            break;
        case EVENT_TYPE_G_LoginError:
            text = GetErrorMsg("Error_GatewayDefault");
            logged = true;
            break;
        case EVENT_TYPE_G_AccountVerifyResult:
            text = GetErrorMsg(KeyWithCode("Error_GatewayHandshake", arg1));
            break;
        case EVENT_TYPE_G_AccountAlready:
            text = GetErrorMsg("Error_AccountInGateway");
            logged = true;
            break;
        case EVENT_TYPE_G_CreateRoleNameError:
            text = GetErrorMsg("Error_InvalidRoleType");
            logged = true;
            break;
        case EVENT_TYPE_G_CreateRoleNameTooLong:
            text = GetErrorMsg("Error_NameToLong");
            logged = true;
            break;
        case EVENT_TYPE_G_CreateRoleNameTooShort:
            text = GetErrorMsg("Error_NameToShort");
            logged = true;
            break;
        case EVENT_TYPE_G_CreateRoleNameAlreadyExist:
            text = GetErrorMsg("Error_NameOccupy");
            logged = true;
            break;
        case EVENT_TYPE_G_CreateRoleSuccess:
            ZvLog::Info("CreateRole Success!!");
            if (gateway != nullptr) {
                // For this event the first argument is the id of the new role, so the fresh role
                // enters the game at once.
                gateway->DoLoginGameRequest(static_cast<uint32_t>(arg1));
            }
            return;
        case EVENT_TYPE_G_CreateRoleResult:
            text = GetErrorMsg("Error_CreateRoleFailed");
            break;
        case EVENT_TYPE_G_LoginGameResult:
            // Being queued is not a failure, so it gets the queue notice and skips the error tail.
            if (arg1 == GATEWAY_LOGIN_GAME_RESULT_CODE_ENQUEUE) {
                ShowQueueNotice(false);
                return;
            }
            text = GetErrorMsg(KeyWithCode("Error_LoginGame", arg1));
            if (arg1 == GATEWAY_LOGIN_GAME_RESULT_CODE_ROLE_FREEZED) {
                // A frozen role opens the server list as well, and the break still lets the
                // refusal text be shown.
                WindowSink::Show(UI_WND::WT_ServerList, 2);
            }
            break;
        case EVENT_TYPE_G_ConnectServerError:
            text = GetErrorMsg("Error_ConnectServer");
            logged = true;
            break;
        case EVENT_TYPE_G_LoginGameSuccess:
        case EVENT_TYPE_G_ScoketSuccess:
            UICommonFun::HideMsgBox();
            return;
        case EVENT_TYPE_G_KickAccount:
            text = GetErrorMsg("OnKickOutAccount");
            break;
        case EVENT_TYPE_G_SyncRoleDataFinished:
            UICommonFun::HideMsgBox();
            if (gateway == nullptr) {
                return;
            }
            // An account without roles gets one with the default name, and its success event then
            // logs it in. A single role is logged in directly. With two or more, no request is
            // sent here.
            if (gateway->GetRoleCount() == 0) {
                gateway->DoCreateRoleRequest(kDefaultRoleName, kDefaultRoleType);
            } else if (gateway->GetRoleCount() == 1) {
                gateway->DoLoginGameRequest(gateway->GetRoleByIndex(0)->m_RoleID);
            }
            return;
        case EVENT_TYPE_G_SyncQueuePos:
            ShowQueueNotice(true);
            return;
        case EVENT_TYPE_G_ErrorCode:
            text = GetErrorMsg(KeyWithCode("Error_Gateway", arg1));
            // Code 7 is looked up as "Error_Gateway7" first, and as "Error_Rename7" only if that
            // gives an empty text.
            if (text.empty()) {
                text = GetErrorMsg(KeyWithCode("Error_Rename", arg1));
            }
            logged = true;
            break;
        case EVENT_TYPE_G_RenameRoleResult:
            // This event carries the role id in the first argument and the result code in the
            // second, unlike the other results here, which have their code in the first.
            if (arg2 == GATEWAY_RENAME_ROLE_RESULT_CODE_SUCCESS) {
                if (gateway != nullptr) {
                    gateway->DoLoginGameRequest(static_cast<uint32_t>(arg1));
                }
                return;
            }
            text = GetErrorMsg(KeyWithCode("Error_Rename", arg2));
            break;
        case EVENT_TYPE_G_ScoketError:
            text = GetErrorMsg("Error_ConnectGateway");
            logged = true;
            break;
        default:
            return;
    }
    if (logged) {
        ZvLog::Error(text);
    }
    if (!text.empty()) {
        ShowGatewayError(text);
    }
}

}  // namespace game
