/*
 * Holds the selected page as an index that stays valid for the page list, or -1 while the list is
 * empty. Selecting by name resolves to an index and joins SetSelectedIndex, the one place that
 * fires onChanged; requests that match no page end in ReportBadPage.
 */
#include "platform/ui/Controller.h"

#include <utility>

#include "platform/ui/Component.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

Controller::Controller(std::string name, std::vector<std::string> pages, int selectedIndex)
    : m_Name(std::move(name)), m_Pages(std::move(pages)) {
    m_SelectedIndex = m_Pages.empty() ? -1 : 0;
    // An index out of range is reported and the first page stays. No owner is set yet, so such a
    // report carries only the controller's name and the index.
    if (selectedIndex != m_SelectedIndex) {
        SetSelectedIndex(selectedIndex);
    }
}

void Controller::SetPages(std::vector<std::string> pages) {
    m_Pages = std::move(pages);
    // The selection is kept by position, not by name: with two new pages, index 1 stays and index
    // 2 falls back to 0.
    if (m_SelectedIndex < 0 || m_SelectedIndex >= pageCount()) {
        m_SelectedIndex = m_Pages.empty() ? -1 : 0;
    }
}

int Controller::GetPageIndex(const std::string& page) const {
    for (int i = 0; i < pageCount(); ++i) {
        if (m_Pages[static_cast<size_t>(i)] == page) {
            return i;
        }
    }
    return -1;
}

const std::string& Controller::selectedPage() const {
    static const std::string kNone;
    return m_SelectedIndex < 0 ? kNone : m_Pages[static_cast<size_t>(m_SelectedIndex)];
}

bool Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        ReportBadPage(std::to_string(index));
        return false;
    }
    if (index == m_SelectedIndex) {
        return true;
    }
    // Stored before the handlers run, so they read the new page, and a handler that selects the
    // same page again returns early instead of recursing.
    m_SelectedIndex = index;
    EventContext context;
    context.sender = m_Owner;
    context.data = this;
    onChanged.Call(context);
    return true;
}

bool Controller::SetSelectedPage(const std::string& page) {
    const int index = GetPageIndex(page);
    if (index < 0) {
        ReportBadPage(page);
        return false;
    }
    return SetSelectedIndex(index);
}

void Controller::ReportBadPage(const std::string& page) const {
    Toolkit* toolkit = Toolkit::Inst();
    if (toolkit == nullptr) {
        return;
    }
    BindFailure failure;
    if (m_Owner != nullptr) {
        failure.package = m_Owner->packageName();
        failure.component = m_Owner->itemName();
    }
    failure.controller = m_Name;
    failure.page = page;
    toolkit->GetBindFailures().Report(std::move(failure));
}

}  // namespace platform::ui
