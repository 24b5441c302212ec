/*
 * Drives two linked lists, server groups and the servers of the selected group, and turns a tap on
 * a server into the saved login choice. Init binds the lists and attaches their renderers and
 * click handlers, so it has to run before OnShow sets the item counts. The group list's selected
 * index is the shared state: the server count, each server row and the tapped server are looked up
 * through it. The window keeps no login data of its own; every step fetches the store again and
 * copes with its absence.
 */
#include "ui/lobby/UIServerListPanel.h"

#include "core/Config.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/lobby/UILoginPanel.h"

namespace game {

namespace {

// The pages of a server row's controller "lastlogin".
constexpr int kOtherServer = 0;
constexpr int kLastServer = 1;

// Null until the data manager exists. The pointer leads into the manager, so callers fetch it anew
// instead of keeping it.
LoginData* Login() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Login : nullptr;
}

}  // namespace

void UIServerListPanel::Init() {
    UIBasePanel::Init();
    // A bare window of a run without the window table has no layout to bind.
    if (m_View == nullptr || m_View->packageName().empty()) {
        // Both list pointers stay null on this path, which is why the later methods test them
        // before use.
        return;
    }
    if (auto* closeBtn = UIBind::Child<platform::ui::Button>(m_View, "n8.closeBtn")) {
        closeBtn->onClick.Add([this] { Hide(); });
    }
    m_GroupList = UIBind::Child<platform::ui::List>(m_View, "n15");
    m_ServerList = UIBind::Child<platform::ui::List>(m_View, "n16");
    if (m_GroupList != nullptr) {
        m_GroupList->itemRenderer = [this](int index, platform::ui::Object* item) {
            RenderGroupListItem(index, item);
        };
        // The handler takes no index: by the time it runs, the list's own selection tells which
        // group was tapped.
        m_GroupList->onClickItem.Add([this] { OnClickGroupItem(); });
    }
    if (m_ServerList != nullptr) {
        m_ServerList->itemRenderer = [this](int index, platform::ui::Object* item) {
            RenderServerListItem(index, item);
        };
        m_ServerList->onClickItem.Add([this] { OnClickServerItem(); });
    }
}

void UIServerListPanel::OnShow() {
    UIBasePanel::OnShow();
    m_ShowType = m_ShowParam1;
    RefreshGroupList();
    const LoginData* login = Login();
    // The selection comes after the row count, so the index refers to an existing row, and before
    // RefreshServerList, which reads it to pick the group. With no groups there is no row to
    // select.
    if (m_GroupList != nullptr && login != nullptr && !login->m_GroupList.empty()) {
        m_GroupList->SetSelectedIndex(login->GetCurGroupIndex());
    }
    RefreshServerList();
}

void UIServerListPanel::RefreshGroupList() {
    const LoginData* login = Login();
    if (m_GroupList != nullptr) {
        m_GroupList->SetNumItems(login != nullptr ? static_cast<int>(login->m_GroupList.size())
                                                  : 0);
    }
}

void UIServerListPanel::RefreshServerList() {
    if (m_ServerList == nullptr) {
        return;
    }
    // Rows are addressed by index, so a selection left from the previous group would mark an
    // unrelated server. RenderServerListItem selects the current server again if this group holds
    // it.
    m_ServerList->ClearSelection();
    const LoginData* login = Login();
    const ServerGroupInfo* group = login != nullptr && m_GroupList != nullptr
                                       ? login->GetServerGroupInfo(m_GroupList->selectedIndex())
                                       : nullptr;
    // Without a group the count drops to 0, which empties the list instead of leaving the former
    // group's rows on screen.
    m_ServerList->SetNumItems(group != nullptr ? static_cast<int>(group->m_ServerList.size()) : 0);
}

void UIServerListPanel::RenderGroupListItem(int index, platform::ui::Object* item) {
    const LoginData* login = Login();
    const ServerGroupInfo* group = login != nullptr ? login->GetServerGroupInfo(index) : nullptr;
    auto* button = dynamic_cast<platform::ui::Button*>(item);
    if (group != nullptr && button != nullptr) {
        button->SetTitle(group->m_Name);
    }
}

// A server is found by the pair of selected group and row: with group 2 selected, row 3 shows
// GetServerInfo(2, 3). The row must therefore be drawn while its group is still the selected one.
void UIServerListPanel::RenderServerListItem(int index, platform::ui::Object* item) {
    const LoginData* login = Login();
    const ServerInfo* server = login != nullptr && m_GroupList != nullptr
                                   ? login->GetServerInfo(m_GroupList->selectedIndex(), index)
                                   : nullptr;
    auto* button = dynamic_cast<platform::ui::Button*>(item);
    if (server == nullptr || button == nullptr) {
        return;
    }
    button->SetTitle(UICommonFun::GetServerName(server->m_ServerID));
    // The server's name goes into the button title; the separate "serverName" text is kept blank.
    if (auto* name = UIBind::Child<platform::ui::TextField>(button, "serverName")) {
        name->SetText("");
    }
    button->SetIcon(UILoginPanel::StateLight(server->m_State));
    if (platform::ui::Object* icon = UIBind::Child<platform::ui::Object>(button, "icon")) {
        icon->SetGrayed(UILoginPanel::IsStateGreyed(server->m_State));
    }
    if (platform::ui::Controller* last = UIBind::Ctrl(button, "lastlogin")) {
        // The page is set in both cases, because a reused row may still show the mark of the
        // server it held before.
        last->SetSelectedIndex(server->m_IsLastLogin ? kLastServer : kOtherServer);
    }
    // login needs no check here, since a non-null server can only have come from it. The match is
    // by server ID, not by row, so it holds whichever group is shown.
    if (server->m_ServerID == login->m_CurServerID) {
        m_ServerList->AddSelection(index);
    }
}

void UIServerListPanel::OnClickGroupItem() {
    RefreshServerList();
}

void UIServerListPanel::OnClickServerItem() {
    LoginData* login = Login();
    const ServerInfo* server =
        login != nullptr && m_GroupList != nullptr && m_ServerList != nullptr
            ? login->GetServerInfo(m_GroupList->selectedIndex(), m_ServerList->selectedIndex())
            : nullptr;
    // A tap that leads to no server saves nothing but still closes the window.
    if (server != nullptr) {
        // A closed server is refused with an error; the early return keeps the window open for
        // another choice and leaves the saved server as it was.
        if (server->m_State == LoginData::kStateClosed) {
            UICommonFun::ShowError(std::string(Config::CS1003));
            return;
        }
        login->SaveServerID(server->m_ServerID);
    }
    Hide();
}

// Reads the current group from the login data, not from the list's selection, so browsing other
// groups does not change the answer. The result is empty when there is no such group.
std::vector<std::string> UIServerListPanel::GetReportTexts() const {
    const LoginData* login = Login();
    const ServerGroupInfo* group =
        login != nullptr ? login->GetServerGroupInfo(login->GetCurGroupIndex()) : nullptr;
    if (group == nullptr) {
        return {};
    }
    return {group->m_Name};
}

}  // namespace game
