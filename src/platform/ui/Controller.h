#pragma once
#include <string>
#include <vector>

#include "platform/ui/EventList.h"
#include "platform/ui/Object.h"

namespace platform::ui {

class Component;

// A component's named pages, one of them selected; display gears and transitions follow it.
// An index or page the layout does not have keeps the page and is reported as a bind failure
// naming where the controller came from.
class Controller final : public PageSource {
public:
    Controller() = default;
    Controller(std::string name, std::vector<std::string> pages, int selectedIndex = 0);

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    const std::vector<std::string>& pages() const { return m_Pages; }
    // The selection falls back to the first page when the new pages do not reach it.
    void SetPages(std::vector<std::string> pages);
    int pageCount() const { return static_cast<int>(m_Pages.size()); }
    // -1 when no page has that name.
    int GetPageIndex(const std::string& page) const;

    // -1 while there are no pages.
    int selectedIndex() const override { return m_SelectedIndex; }
    // Empty while there are no pages.
    const std::string& selectedPage() const;
    // False (page kept, failure reported) for an index or a name the pages do not have.
    bool SetSelectedIndex(int index);
    bool SetSelectedPage(const std::string& page);

    // The component that holds it: its package and item name the bind failures.
    Component* owner() const { return m_Owner; }
    void SetOwner(Component* owner) { m_Owner = owner; }

    // After every change of the selected page (setting the same page again fires nothing). The
    // context's sender is the owner and its data this controller.
    EventList onChanged;

private:
    void ReportBadPage(const std::string& page) const;

    std::string m_Name;
    std::vector<std::string> m_Pages;
    int m_SelectedIndex = -1;
    Component* m_Owner = nullptr;
};

}  // namespace platform::ui
