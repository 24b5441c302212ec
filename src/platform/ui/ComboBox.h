#pragma once
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/EventList.h"

namespace platform::ui {

// A drop-down choice of titled items, each with a value text. Code selects silently; onChanged
// reports the user's choices only (UserSelect).
class ComboBox : public Component {
public:
    const char* KindName() const override { return "comboBox"; }

    const std::vector<std::string>& items() const { return m_Items; }
    const std::vector<std::string>& values() const { return m_Values; }
    // Titles and values pair up by index; a missing value is empty. The selection is kept when
    // it still exists.
    void SetItems(std::vector<std::string> titles, std::vector<std::string> values = {});

    // -1 when nothing is selected.
    int selectedIndex() const { return m_SelectedIndex; }
    // An index outside the items selects nothing.
    void SetSelectedIndex(int index);
    // The selected item's value, empty when nothing is selected.
    const std::string& value() const;
    // Selects the first item with that value, or nothing.
    void SetValue(const std::string& value);
    // The selected item's title, empty when nothing is selected.
    const std::string& title() const;

    // The user picked item `index`: selected as SetSelectedIndex does, then onChanged when the
    // selection changed.
    void UserSelect(int index);

    EventList onChanged;

private:
    std::vector<std::string> m_Items;
    std::vector<std::string> m_Values;
    int m_SelectedIndex = -1;
};

}  // namespace platform::ui
