#pragma once
// What the rotating event's window tests share: the period index set in the world, the event's
// counters in the activity store, the shows and the texture counts.
#include <cstdint>
#include <string>

#include "data/DataManager.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UIResManager.h"
#include "world/World.h"

namespace zvtest {

class LoopEventTest : public ActivityWindowTest {
protected:
    game::ActivityData& Activity() { return m_Harness.Data().m_Activity; }
    // The world's running period number; its kind is the number modulo 4, 0 read as 4.
    void SetPeriod(int32_t index) { m_Harness.GetWorld().m_RecurActivityIndex = index; }
    template <class T>
    T* Show(game::UI_WND wnd, int32_t p1 = 0) {
        m_Harness.Open(wnd, p1);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<T>(wnd);
    }
    void Close(game::UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    int TextureCount(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
    std::string LastNotice() {
        const auto notices = m_Harness.Notices();
        return notices.empty() ? "" : notices.back();
    }
    int32_t ShownP1(game::UI_WND wnd) const {
        const game::UIBasePanel* panel = m_Harness.UI().m_WndMgr->GetPanel(wnd);
        return panel != nullptr ? panel->m_ShowParam1 : -1;
    }
    int32_t ShownP2(game::UI_WND wnd) const {
        const game::UIBasePanel* panel = m_Harness.UI().m_WndMgr->GetPanel(wnd);
        return panel != nullptr ? panel->m_ShowParam2 : -1;
    }
};

}  // namespace zvtest
