/*
 * Lays out a ladder of equal rows with a progress bar and a marker on one common scale, then
 * scrolls to the reached row. Bind supplies the controls, any of which may be null, and has to
 * come before Fill. Fill derives list height, bar range and content size from rows times
 * kRowHeight.
 */
#include "ui/shared/PassportLadder.h"

#include <algorithm>

#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "ui/core/UIBasePanel.h"

namespace game {

void PassportLadder::Bind(platform::ui::Component* pane, platform::ui::List* list,
                          platform::ui::ProgressBar* bar, platform::ui::Object* marker) {
    m_Pane = pane;
    m_List = list;
    m_Bar = bar;
    m_Marker = marker;
}

// Never less than kMarkerOffset, so the marker, placed at this value minus the offset, cannot rise
// above the content's top. Negative progress counts as 0.
int32_t PassportLadder::BarValue(int32_t reached) {
    return std::max(std::max(reached, 0) * kRowHeight, kMarkerOffset);
}

void PassportLadder::Fill(UIBasePanel& owner, int32_t rows, int32_t reached, bool autoScroll) {
    rows = std::max(rows, 0);
    const auto height = static_cast<float>(rows * kRowHeight);
    const auto value = static_cast<float>(BarValue(reached));
    if (m_List != nullptr) {
        m_List->SetNumItems(rows);
        m_List->SetHeight(height);
    }
    if (m_Bar != nullptr) {
        m_Bar->SetHeight(height);
        m_Bar->SetMin(0);
        m_Bar->SetMax(height);
        m_Bar->SetValue(value);
    }
    platform::ui::ScrollPane* pane = m_Pane != nullptr ? m_Pane->scrollPane() : nullptr;
    if (m_Marker != nullptr) {
        // The pane moves its children by its position: the marker's place is in the content.
        const float scrolled = pane != nullptr && m_Marker->parent() == m_Pane ? pane->posY() : 0;
        // With the pane scrolled by 300, a marker whose content place is 500 gets y 200.
        m_Marker->SetY(value - static_cast<float>(kMarkerOffset) - scrolled);
    }
    if (pane != nullptr) {
        const float top = m_List != nullptr && m_List->parent() == m_Pane ? m_List->y() : 0;
        // A list inside the pane has a y already shifted by scrolling, so posY is added back:
        // content place 40 scrolled by 300 reads -260, and -260 + 300 gives 40 again.
        pane->SetContentSize(m_Pane->width(), top + pane->posY() + height);
    }
    if (autoScroll) {
        // Kept in a member because the delayed call carries no argument; another Fill before it
        // fires replaces the target. The call is bound to this ladder, which must still exist when
        // it runs.
        _scrollToIndex = std::max(reached, 0);
        owner.DelayCall(kScrollDelay,
                        UIBasePanel::DelayCallAction::Bind<&PassportLadder::ScrollToLevel>(this));
    }
}

void PassportLadder::ScrollToLevel() {
    platform::ui::ScrollPane* pane = m_Pane != nullptr ? m_Pane->scrollPane() : nullptr;
    // Checked when the delay ends, as the rows may have changed since. An index past the last row
    // leaves the pane where it is.
    if (pane == nullptr || m_List == nullptr || _scrollToIndex >= m_List->numItems()) {
        return;
    }
    pane->ScrollTop();
    // An item's index and its child index can differ, and an item may have no child at the moment;
    // the range check covers that case.
    const int child = m_List->ItemIndexToChildIndex(_scrollToIndex);
    if (child >= 0 && child < m_List->numChildren()) {
        pane->ScrollToView(*m_List->GetChildAt(child), true);
    }
}

}  // namespace game
