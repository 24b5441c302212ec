#pragma once
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace game {

// The notice window: error notices that pop up over every screen, and the scrolling marquee of
// the server's system texts. Headless, each notice and marquee text is also written to the log,
// where the player of a terminal sees it; the window keeps what it was given.
class UINotifyPanel : public UIBasePanel {
public:
    UINotifyPanel() : UIBasePanel(UI_WND::WT_NotifyPanel) {}

    void ShowErrorNotify(const std::string& text);
    // Queues a system text on the marquee.
    void ShowSysNotify(const std::string& text);

    // Every error notice shown, the oldest first.
    std::vector<std::string> m_ErrorNotices;
    // Every marquee text queued, the oldest first.
    std::vector<std::string> m_SysNotices;
};

}  // namespace game
