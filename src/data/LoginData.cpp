#include "data/LoginData.h"

#include "core/EventManager.h"
#include "core/WindowSink.h"

namespace game {

void LoginData::ClearData() {
    m_ServerGroups.clear();
}

void LoginData::InitExternServerList(const std::vector<ServerGroupInfo>& groups) {
    m_ServerGroups.insert(m_ServerGroups.end(), groups.begin(), groups.end());
}

void LoginData::SaveServerID(int32_t id) {
    m_CurServerID = id;
    EventManager::Inst().FireEvent(EVENT_TYPE_W_LoginDataChange);
    // Only a build that is not a publish build remembers the server for the next start; the
    // stored setting joins with the stored-settings store.
}

void LoginData::GatewayLogout() {
    WindowSink::Hide(UI_WND::WT_ServerList);
}

}  // namespace game
