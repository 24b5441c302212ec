#include "core/EventManager.h"

#include <string>

#include "config/ConfigManager.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/GatewayResultCode.h"
#include "net/NetGateway.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

namespace {

// The name the login step gives a role it creates for an account without one.
constexpr const char kDefaultRoleName[] = "dgame";
constexpr int32_t kDefaultRoleType = 1;

void GatewayLogout() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Login->GatewayLogout();
    }
}

UIWndManager* Windows() {
    return UIManager::Inst != nullptr ? UIManager::Inst->m_WndMgr.get() : nullptr;
}

std::string KeyWithCode(const char* key, int32_t code) {
    return key + std::to_string(code);
}

}  // namespace

EventManager& EventManager::Inst() {
    static EventManager instance;
    static const bool routed = (InstallLogErrorEvents(), true);
    (void)routed;
    return instance;
}

void EventManager::InstallLogErrorEvents() {
    ZvLog::SetErrorEventSink([](const std::string& line) {
        EventManager::Inst().FireEvent(EVENT_TYPE_UI_LogError, 0, 0, 0, 0, 0, line);
    });
}

void EventManager::FireEvent(int32_t evt, int32_t arg1, int32_t arg2, int32_t arg3, int32_t arg4,
                             int32_t arg5, const std::string& argStr) {
    m_Arg1 = arg1;
    m_Arg2 = arg2;
    m_Arg3 = arg3;
    m_Arg4 = arg4;
    m_Arg5 = arg5;
    m_ArgStr = argStr;
    if (evt >= EVENT_TYPE_G_HandshakeResult && evt <= EVENT_TYPE_G_RoleDataError) {
        OnNotifyGatewayEvent(evt);
    }
    if (WindowSink* windows = WindowSink::Get()) {
        windows->OnNotifyUI(evt);
    }
}

std::string EventManager::GetErrorMsg(const std::string& key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::Login, key) : "";
}

void EventManager::GatewayOnCancelQueue() {
    if (NetGateway* gateway = NetGateway::Ins()) {
        gateway->DoGiveupQueueRequest();
    }
    if (UIWndManager* windows = Windows()) {
        windows->ShowPanel(UI_WND::WT_Login);
    }
}

void EventManager::ShowGatewayError(const std::string& text) {
    UICommonFun::ShowMsgBoxOk(text, GatewayLogout);
    FireEvent(EVENT_TYPE_UI_LoginDescChange, 0, 0, 0, 0, 0, text);
}

void EventManager::ShowQueueNotice(bool cancelGivesUpQueue) {
    NetGateway* gateway = NetGateway::Ins();
    std::string text = GetErrorMsg("queue_pos") +
                       std::to_string(gateway != nullptr ? gateway->m_QueuePosition : 0u);
    if (cancelGivesUpQueue) {
        UICommonFun::ShowMsgBoxCancel(text, GatewayOnCancelQueue);
    } else {
        UICommonFun::ShowMsgBoxCancel(text, GatewayLogout);
    }
    FireEvent(EVENT_TYPE_UI_LoginDescChange, 0, 0, 0, 0, 0, text);
}

void EventManager::OnNotifyGatewayEvent(int32_t evt) {
    // Read once: a logged error fires an event of its own, which replaces the arguments.
    const int32_t arg1 = m_Arg1;
    const int32_t arg2 = m_Arg2;
    NetGateway* gateway = NetGateway::Ins();
    std::string text;
    bool logged = false;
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
                gateway->DoLoginGameRequest(static_cast<uint32_t>(arg1));
            }
            return;
        case EVENT_TYPE_G_CreateRoleResult:
            text = GetErrorMsg("Error_CreateRoleFailed");
            break;
        case EVENT_TYPE_G_LoginGameResult:
            if (arg1 == GATEWAY_LOGIN_GAME_RESULT_CODE_ENQUEUE) {
                ShowQueueNotice(false);
                return;
            }
            text = GetErrorMsg(KeyWithCode("Error_LoginGame", arg1));
            if (arg1 == GATEWAY_LOGIN_GAME_RESULT_CODE_ROLE_FREEZED) {
                if (UIWndManager* windows = Windows()) {
                    windows->ShowPanel(UI_WND::WT_ServerList, 2);
                }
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
            if (text.empty()) {
                text = GetErrorMsg(KeyWithCode("Error_Rename", arg1));
            }
            logged = true;
            break;
        case EVENT_TYPE_G_RenameRoleResult:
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
