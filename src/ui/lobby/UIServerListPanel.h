#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
}  // namespace platform::ui

namespace game {

// The server-list window: the server groups, the servers of the selected group with their state
// lights and the last one played on, and the choice of the server to log in to.
class UIServerListPanel : public UIBasePanel {
public:
    UIServerListPanel() : UIBasePanel(UI_WND::WT_ServerList) {}

    void Init() override;
    void OnShow() override;
    void RefreshGroupList();
    void RefreshServerList();
    void RenderGroupListItem(int index, platform::ui::Object* item);
    void RenderServerListItem(int index, platform::ui::Object* item);
    void OnClickGroupItem();
    void OnClickServerItem();

    // The group of the current server, the one the list opens on.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::List* m_GroupList = nullptr;
    platform::ui::List* m_ServerList = nullptr;
    int32_t m_ShowType = 0;
};

}  // namespace game
