/*
 * Gives the guild screens null-tolerant access to the stores, the world and the window registry,
 * so callers need no checks of their own. List drawing is split in two: DrawRoster sorts and sizes
 * the list, and RosterAt hands each row its entry.
 */
#include "ui/guild/TongWindowFun.h"

#include "data/DataManager.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace game::TongWindowFun {

DataManager* Data() {
    return DataManager::Inst;
}

uint32_t SelfID() {
    const World* world = World::Current();
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

void Open(UI_WND wnd, int32_t p1, int32_t p2) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(wnd, p1, p2, 0, 0);
    }
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void DrawRoster(platform::ui::List* list, int32_t sortType) {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // Sorting comes first because RosterAt reads this same vector by row index while the rows are
    // drawn.
    data->m_Tong.SortRoster(sortType);
    if (list != nullptr) {
        list->SetNumItems(static_cast<int>(data->m_Tong.m_Rosters.size()));
    }
    data->m_Cache.DoRequestRoleCache();
}

const TongData::TongMemberInfo* RosterAt(int index) {
    const DataManager* data = Data();
    if (data == nullptr || index < 0 || index >= static_cast<int>(data->m_Tong.m_Rosters.size())) {
        return nullptr;
    }
    // The roster keeps ownership, so the pointer is good only while that entry stays in it.
    return data->m_Tong.m_Rosters[static_cast<std::size_t>(index)].get();
}

void OpenMemberProfile(uint32_t memberID) {
    constexpr int32_t kFetchFromGuild = 2;
    Open(UI_WND::WT_FetchPlayer, kFetchFromGuild, static_cast<int32_t>(memberID));
}

}  // namespace game::TongWindowFun
