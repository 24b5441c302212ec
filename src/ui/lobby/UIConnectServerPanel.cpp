/*
 * Drives the reconnect series from the frame loop with two fields, a due second and a check count.
 * OnShow and the two buttons set both through StartSeries. CheckConnect then spends one check per
 * second until the count passes kMaxCheckCount, when it clears the due time and shows the button
 * group. FrameLoop tests the session after that step, and a valid session hides the window and
 * stops the series.
 */
#include "ui/lobby/UIConnectServerPanel.h"

#include "core/WindowSink.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

int32_t NowSeconds() {
    return static_cast<int32_t>(ZvTime::GetNowUnixTime());
}

void CheckSocketConnectState() {
    if (NetClient* client = NetClient::Ins()) {
        client->CheckSocketConnectState();
    }
}

}  // namespace

void UIConnectServerPanel::Init() {
    UIBasePanel::Init();
    // A bare window of a run without the window table has no layout to bind.
    if (m_View == nullptr || m_View->packageName().empty()) {
        return;
    }
    m_ConnectGroup = UIBind::Child<platform::ui::Group>(m_View, "conGroup");
    m_RestartBtn = UIBind::Child<platform::ui::Button>(m_View, "restart");
    m_RetryBtn = UIBind::Child<platform::ui::Button>(m_View, "retry");
    if (m_RestartBtn != nullptr) {
        m_RestartBtn->onClick.Add([this] { OnRestartBtnClick(); });
    }
    if (m_RetryBtn != nullptr) {
        m_RetryBtn->onClick.Add([this] { OnRetryBtnClick(); });
    }
}

void UIConnectServerPanel::ShowButtons(bool show) {
    if (m_ConnectGroup != nullptr) {
        m_ConnectGroup->SetVisible(show);
    }
}

// The starting count decides how many checks are left, as a due check runs only while the count is
// at most 3: a start of 2 gives two checks, 0 gives four and 5 gives none.
void UIConnectServerPanel::StartSeries(int32_t count, int32_t delay) {
    m_CheckCount = count;
    m_NextCheckConnectTime = NowSeconds() + delay;
}

void UIConnectServerPanel::OnShow() {
    UIBasePanel::OnShow();
    // A login marked as kicked out gets no reconnect: the window hides before a series is started.
    if (DataManager::Inst != nullptr && DataManager::Inst->m_Login.m_IsKickOutAccount) {
        WindowSink::Hide(m_WndType);
        return;
    }
    ShowButtons(true);
    StartSeries(2, 1);
}

void UIConnectServerPanel::CheckConnect() {
    if (m_NextCheckConnectTime < 1 || NowSeconds() < m_NextCheckConnectTime) {
        return;
    }
    // After OnShow's start at 2, the checks at about 1 s and 2 s raise the count to 4, and the
    // step at 3 s ends here. The zeroed due time makes the first test return on later frames.
    if (m_CheckCount > kMaxCheckCount) {
        m_NextCheckConnectTime = 0;
        ShowButtons(true);
        return;
    }
    CheckSocketConnectState();
    m_NextCheckConnectTime = NowSeconds() + 1;
    ++m_CheckCount;
}

void UIConnectServerPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    CheckConnect();
    NetClient* client = NetClient::Ins();
    // Checked on every step, not only at a check: a session back between two checks closes the
    // window at once.
    if (client != nullptr && IsShow() && client->CheckSocketValid()) {
        WindowSink::Hide(m_WndType);
        client->RetrySendCacheProto();
        m_NextCheckConnectTime = 0;
        if (DataManager::Inst != nullptr) {
            DataManager::Inst->CheckApplyLoginData();
        }
    }
}

// Makes one check at once, outside the count, before the series of four begins a second later.
void UIConnectServerPanel::OnRetryBtnClick() {
    ShowButtons(false);
    CheckSocketConnectState();
    StartSeries(0, 1);
}

void UIConnectServerPanel::OnRestartBtnClick() {
    if (NetClient* client = NetClient::Ins()) {
        client->RestartSession();
    }
    ShowButtons(false);
    // A count past the last check: the series only ends, bringing the buttons back.
    StartSeries(5, 5);
}

}  // namespace game
