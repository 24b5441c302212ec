#include "ui/core/UICommonFun.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/WindowSink.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"

namespace game {

bool UICommonFun::m_IsKickOutAccount = false;

namespace {
UIMessageBox* GetMessageBox() {
    if (UIManager::Inst == nullptr || UIManager::Inst->m_WndMgr == nullptr) {
        return nullptr;
    }
    return dynamic_cast<UIMessageBox*>(UIManager::Inst->m_WndMgr->GetPanel(UI_WND::WT_MessageBox));
}
}  // namespace

std::string UICommonFun::GetUIStr(const std::string& key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(LAN_TYPE::UI, key) : "";
}

void UICommonFun::ShowMsgBoxOk(const std::string& msg, Action okAction) {
    if (UIMessageBox* box = GetMessageBox()) {
        box->ShowMsgBox(msg, false, GetUIStr("okBtn"), std::move(okAction));
    }
}

void UICommonFun::ShowMsgBoxCancel(const std::string& msg, Action cancelAction) {
    if (UIMessageBox* box = GetMessageBox()) {
        box->ShowMsgBox(msg, false, GetUIStr("cancelBtn"), std::move(cancelAction));
    }
}

void UICommonFun::HideMsgBox() {
    WindowSink::Hide(UI_WND::WT_MessageBox);
}

void UICommonFun::ShowError(const std::string& text) {
    if (UIManager::Inst == nullptr || UIManager::Inst->m_WndMgr == nullptr) {
        return;
    }
    auto* notify =
        dynamic_cast<UINotifyPanel*>(UIManager::Inst->m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel));
    if (notify != nullptr) {
        notify->ShowErrorNotify(text);
    }
}

std::string UICommonFun::GetRedeemName(uint32_t goodsID) {
    const ConfigManager* config = ConfigManager::Inst;
    const RedeemSetting* redeem =
        config != nullptr && config->m_Configs != nullptr
            ? config->m_Configs->GetRedeemSetting(static_cast<int32_t>(goodsID))
            : nullptr;
    if (redeem == nullptr) {
        return GetUIStr("gift");
    }
    return config->GetStr(LAN_TYPE::RedeemTB, redeem->desc);
}

}  // namespace game
