/*
 * Shortcuts for guild windows to the stores, the config tables and the window registry, with no
 * state kept here. The member list is the one part with a fixed flow: DrawRoster sorts the stored
 * roster and sizes the list, and the rows then read their entries back by position through
 * RosterAt. The other functions stand alone and fall back to null, 0, false or no action when a
 * store or row is missing.
 */
#include "ui/shared/TongWindowFun.h"

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "config/tables/DropItem.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIBind.h"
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

void BindBgHide(UIBasePanel& panel, const char* button) {
    using namespace platform::ui;
    if (auto* hide = UIBind::Child<Button>(UIBind::Child<Component>(panel.m_View, "bg"), button)) {
        // The handler keeps a reference to the panel, so the panel must live as long as the button
        // can be tapped. It is added, not replaced, so bind once per button.
        hide->onClick.Add([&panel] { panel.Hide(); });
    }
}

int32_t MemberLimit(int32_t level) {
    const TongLevelSetting* row = FindRow(&ConfigExport::GetTongLevelSetting, level);
    return row != nullptr ? row->maxmembercount : 0;
}

bool InTong() {
    const DataManager* data = Data();
    return data != nullptr && data->m_Tong.m_TongID != 0;
}

const PresentSetting* RedeemPresent(int32_t redeemID) {
    const RedeemSetting* row = FindRow(&ConfigExport::GetRedeemSetting, redeemID);
    return row != nullptr ? FindRow(&ConfigExport::GetPresentSetting, row->presentid) : nullptr;
}

int32_t PresentDropCount(const PresentSetting* present, int32_t dropType, int32_t dropParam) {
    if (present == nullptr) {
        return 0;
    }
    // The search stops at the first match and does not sum: with two matching drops of 10 and 20
    // the result is 10.
    for (const DropItem& drop : PresentItems(*present)) {
        if (drop.droptype == dropType && drop.dropparam == dropParam) {
            return drop.dropcount;
        }
    }
    return 0;
}

void DrawRoster(platform::ui::List* list, int32_t sortType) {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // The order matters: rows find their member by index, so the roster has to be sorted before
    // the list draws them, and the requests go out last because drawing the rows is what queues
    // them.
    data->m_Tong.SortRoster(sortType);
    if (list != nullptr) {
        list->SetNumItems(static_cast<int>(data->m_Tong.m_Rosters.size()));
    }
    data->m_Cache.DoRequestRoleCache();
}

const TongData::TongMemberInfo* RosterAt(int index) {
    const DataManager* data = Data();
    // The sign is tested before the cast to an unsigned index, where -1 would turn into a huge
    // position.
    if (data == nullptr || index < 0 || index >= static_cast<int>(data->m_Tong.m_Rosters.size())) {
        return nullptr;
    }
    // The roster still owns the entry; use the pointer at once and do not hold it across a roster
    // change.
    return data->m_Tong.m_Rosters[static_cast<std::size_t>(index)].get();
}

void OpenMemberProfile(uint32_t memberID) {
    constexpr int32_t kFetchFromGuild = 2;
    // Window parameters are signed, so an id above 2147483647 travels as a negative number with
    // the same bits, and the receiver has to cast it back to uint32_t.
    Open(UI_WND::WT_FetchPlayer, kFetchFromGuild, static_cast<int32_t>(memberID));
}

}  // namespace game::TongWindowFun
