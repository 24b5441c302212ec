#include "ui/core/UIMessageBox.h"

#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

void UIMessageBox::ShowMsgBox(const std::string& content, bool haveClosebtn,
                              const std::string& btnName1, Action fn1, const std::string& btnName2,
                              Action fn2) {
    if (UIManager::Inst == nullptr || UIManager::Inst->m_WndMgr == nullptr) {
        return;
    }
    UIManager::Inst->m_WndMgr->ShowPanel(m_WndType);
    // Headless, the log is where the player reads the box.
    ZvLog::Info("message box: " + content);
    m_Content = content;
    m_HaveCloseBtn = haveClosebtn;
    m_BtnName1 = btnName1;
    m_Fn1 = std::move(fn1);
    m_HasBtn2 = !btnName2.empty() || fn2 != nullptr;
    m_BtnName2 = btnName2;
    m_Fn2 = std::move(fn2);
}

void UIMessageBox::OnClickBtn1() {
    Click(m_Fn1);
}

void UIMessageBox::OnClickBtn2() {
    if (m_HasBtn2) {
        Click(m_Fn2);
    }
}

void UIMessageBox::Click(Action& action) {
    // Hiding clears the box, and the action may show it again with new content.
    Action run = std::move(action);
    WindowSink::Hide(m_WndType);
    if (run) {
        run();
    }
}

void UIMessageBox::OnHide() {
    UIBasePanel::OnHide();
    m_Content.clear();
    m_HaveCloseBtn = true;
    m_BtnName1.clear();
    m_BtnName2.clear();
    m_Fn1 = nullptr;
    m_Fn2 = nullptr;
    m_HasBtn2 = false;
}

}  // namespace game
