#include "ui/lobby/UIConnectServerPanel.h"

#include "core/WindowSink.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

uint32_t NowSeconds() {
    return static_cast<uint32_t>(ZvTime::GetNowUnixTime());
}

void HideSelf() {
    WindowSink::Hide(UI_WND::WT_ConnectServerPanel);
}

}  // namespace

void UIConnectServerPanel::PlanCheck(int32_t count, uint32_t delay) {
    m_CheckCount = count;
    m_CheckPlanned = true;
    m_NextCheckTime = NowSeconds() + delay;
}

void UIConnectServerPanel::OnShow() {
    UIBasePanel::OnShow();
    if (UICommonFun::m_IsKickOutAccount) {
        HideSelf();
        return;
    }
    m_ButtonsShown = true;
    PlanCheck(2, 1);
}

void UIConnectServerPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    NetClient* client = NetClient::Ins();
    if (client == nullptr) {
        return;
    }
    if (m_CheckPlanned && NowSeconds() >= m_NextCheckTime) {
        if (m_CheckCount > kMaxCheckCount) {
            m_CheckPlanned = false;
            m_ButtonsShown = true;
        } else {
            client->CheckSocketConnectState();
            m_NextCheckTime = NowSeconds() + 1;
            ++m_CheckCount;
        }
    }
    if (IsShow() && client->CheckSocketValid()) {
        HideSelf();
        client->RetrySendCacheProto();
        m_CheckPlanned = false;
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->CheckApplyLoginData();
        }
    }
}

void UIConnectServerPanel::OnClickRetry() {
    m_ButtonsShown = false;
    PlanCheck(0, 1);
    if (NetClient* client = NetClient::Ins()) {
        client->CheckSocketConnectState();
    }
}

void UIConnectServerPanel::OnClickRestart() {
    if (NetClient* client = NetClient::Ins()) {
        client->RestartSession();
    }
    m_ButtonsShown = false;
    PlanCheck(5, 5);
}

}  // namespace game
