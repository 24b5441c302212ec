#include "ui/lobby/UIFirstPanel.h"

#include "core/ZvLog.h"
#include "core/ZvRandom.h"
#include "platform/engine/Time.h"
#include "platform/ui/Toolkit.h"

namespace game {

UIFirstPanel* UIFirstPanel::Inst = nullptr;

UIFirstPanel::UIFirstPanel() {
    Inst = this;
    CoverScreen::Register(this);
}

UIFirstPanel::~UIFirstPanel() {
    CoverScreen::Unregister(this);
    if (Inst == this) {
        Inst = nullptr;
    }
}

float UIFirstPanel::NextCycleDuration() {
    return 0.5f + 1.5f * static_cast<float>(ZvRandom::Random(10000)) / 10000.0f;
}

void UIFirstPanel::Init() {
    m_ViewCreated = true;
    m_ViewVisible = false;
    m_ProgressVisible = false;
    m_ProgressValue = 0;
    m_CycleTime = 0;
    m_CycleDuration = NextCycleDuration();
    m_FrameTime = 0;
    m_IsInit = true;
}

void UIFirstPanel::Show() {
    if (!m_IsInit) {
        return;
    }
    m_ViewVisible = true;
    m_ProgressVisible = true;
}

void UIFirstPanel::SetDesc(const std::string& text) {
    m_Desc = text;
    if (m_ViewCreated) {
        ZvLog::Info("cover screen: " + text);
    }
}

void UIFirstPanel::FrameLoop() {
    if (!m_IsInit) {
        return;
    }
    m_FrameTime += platform::engine::Time::GetDeltaTime();
    if (m_FrameTime <= kFrameInterval) {
        return;
    }
    if (m_ProgressVisible) {
        m_CycleTime += m_FrameTime;
        while (m_CycleTime >= m_CycleDuration) {
            m_CycleTime -= m_CycleDuration;
            m_CycleDuration = NextCycleDuration();
        }
        m_ProgressValue = kBarWidth * m_CycleTime / m_CycleDuration;
    }
    m_FrameTime = 0;
}

void UIFirstPanel::OnFontLoaded() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    const std::string font = toolkit != nullptr ? toolkit->GetFonts().DefaultName() : "";
    m_DescFont = font;
    m_BottomFont = font;
}

void UIFirstPanel::UnInit() {
    m_ViewCreated = false;
    m_ViewVisible = false;
    m_ProgressVisible = false;
    m_IsInit = false;
}

}  // namespace game
