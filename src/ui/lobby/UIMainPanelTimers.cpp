#include <cstdint>

#include "platform/ui/Button.h"
#include "platform/ui/EventContext.h"
#include "ui/lobby/UIMainPanel.h"

namespace game {

void UIMainPanel::FrameLoop(float deltaTime) {
    UIBasePanel::FrameLoop(deltaTime);
}

void UIMainPanel::RefreshRandomBox(int32_t index) {
    (void)index;
}

void UIMainPanel::RefreshOneRandomBox(platform::ui::Button* btn) {
    (void)btn;
}

void UIMainPanel::RefreshOneRandomBoxCD(platform::ui::Button* btn) {
    (void)btn;
}

void UIMainPanel::FrameRefreshRandomBoxCD(float deltaTime) {
    (void)deltaTime;
}

void UIMainPanel::OnRandomBoxClick(platform::ui::EventContext& context) {
    (void)context;
}

void UIMainPanel::RefreshQuest() {}

void UIMainPanel::OnTraceBtnClick() {}

void UIMainPanel::OnTraceAwardBtnClick() {}

void UIMainPanel::CheckBeginGuide() {}

void UIMainPanel::CheckBattleAD() {}

}  // namespace game
