#pragma once
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace game {

// The notice window: error notices that pop up over every screen. Headless, each notice is also
// written to the log, where the player of a terminal sees it. So far it keeps the notices it was
// given; the marquee of system texts joins it with the lobby.
class UINotifyPanel : public UIBasePanel {
public:
    UINotifyPanel() : UIBasePanel(UI_WND::WT_NotifyPanel) {}

    void ShowErrorNotify(const std::string& text);

    // Every error notice shown, the oldest first.
    std::vector<std::string> m_ErrorNotices;
};

}  // namespace game
