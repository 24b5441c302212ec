#include "ui/core/UIManager.h"

#include "services/Loader.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIFirstPanel.h"

namespace game {

UIManager* UIManager::Inst = nullptr;

UIManager::UIManager() {
    Inst = this;
}

UIManager::~UIManager() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

bool UIManager::Init() {
    m_FrameTime = 0;
    m_WndMgr = std::make_unique<UIWndManager>();
    if (!m_WndMgr->Init()) {
        m_WndMgr.reset();
        return false;
    }
    return true;
}

platform::engine::Task<bool> UIManager::LoadAll() {
    // The package descriptions arrive with the UI toolkit's package reader; until then there is
    // nothing to load and nothing missing.
    co_return true;
}

bool UIManager::GameInit() {
    if (m_WndMgr == nullptr) {
        return false;
    }
    m_WndMgr->AddPanel(std::make_unique<UIMessageBox>());
    return true;
}

void UIManager::UnInit() {
    if (m_WndMgr != nullptr) {
        m_WndMgr->UnInit();
        m_WndMgr.reset();
    }
    Loader::Ins().ReleaseUnReleaseHandle();
    m_FrameTime = 0;
}

void UIManager::FrameLoop(float dt) {
    m_FrameTime += dt;
    if (m_FrameTime <= kFrameInterval) {
        return;
    }
    if (m_WndMgr != nullptr) {
        m_WndMgr->FrameLoop(m_FrameTime);
    }
    m_FrameTime = 0;
}

void UIManager::Activate() {}

void UIManager::OnNotifyUI(int32_t evt) {
    if (m_WndMgr != nullptr) {
        m_WndMgr->OnNotifyUI(evt);
    }
}

void UIManager::ShowLoginPanel() {
    if (UIFirstPanel::Inst != nullptr) {
        UIFirstPanel::Inst->SetProgressVisible(false);
    }
    if (m_WndMgr != nullptr) {
        m_WndMgr->ShowPanel(UI_WND::WT_Login);
    }
}

}  // namespace game
