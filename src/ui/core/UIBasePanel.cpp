#include "ui/core/UIBasePanel.h"

namespace game {

void UIBasePanel::Show(int32_t param1, int32_t param2, int32_t param3, int32_t param4) {
    m_ShowParams = {param1, param2, param3, param4};
    m_IsShow = true;
    OnShow();
}

void UIBasePanel::Hide() {
    if (!m_IsShow) {
        return;
    }
    m_IsShow = false;
    OnHide();
}

}  // namespace game
