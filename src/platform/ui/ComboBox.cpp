/*
 * Keeps titles and values as two lists of equal length, with one index into both and -1 for no
 * selection. Choices by value or by the user go through SetSelectedIndex, which turns a bad index
 * into -1, so the getters test only for a negative one.
 */
#include "platform/ui/ComboBox.h"

namespace platform::ui {

namespace {
const std::string kNothing;
}  // namespace

void ComboBox::SetItems(std::vector<std::string> titles, std::vector<std::string> values) {
    m_Items = std::move(titles);
    m_Values = std::move(values);
    // Three titles with one value gain two empty values; surplus values are dropped. value()
    // relies on this, as it indexes without a bounds check.
    m_Values.resize(m_Items.size());
    if (m_SelectedIndex >= static_cast<int>(m_Items.size())) {
        m_SelectedIndex = -1;
    }
}

void ComboBox::SetSelectedIndex(int index) {
    m_SelectedIndex = index >= 0 && index < static_cast<int>(m_Items.size()) ? index : -1;
}

const std::string& ComboBox::value() const {
    return m_SelectedIndex < 0 ? kNothing : m_Values[static_cast<size_t>(m_SelectedIndex)];
}

void ComboBox::SetValue(const std::string& value) {
    for (size_t i = 0; i < m_Values.size(); ++i) {
        if (m_Values[i] == value) {
            SetSelectedIndex(static_cast<int>(i));
            return;
        }
    }
    SetSelectedIndex(-1);
}

const std::string& ComboBox::title() const {
    return m_SelectedIndex < 0 ? kNothing : m_Items[static_cast<size_t>(m_SelectedIndex)];
}

void ComboBox::UserSelect(int index) {
    // Compared after the range check: picking index 7 of 3 items fires onChanged only if something
    // was selected before.
    const int before = m_SelectedIndex;
    SetSelectedIndex(index);
    if (m_SelectedIndex != before) {
        EventContext context;
        context.sender = this;
        onChanged.Call(context);
    }
}

}  // namespace platform::ui
