#include "ui/core/UINotifyPanel.h"

#include "core/ZvLog.h"

namespace game {

void UINotifyPanel::ShowErrorNotify(const std::string& text) {
    m_ErrorNotices.push_back(text);
    ZvLog::Info("notice: " + text);
}

void UINotifyPanel::ShowSysNotify(const std::string& text) {
    m_SysNotices.push_back(text);
    ZvLog::Info("marquee: " + text);
}

}  // namespace game
