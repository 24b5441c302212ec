#pragma once
#include <string>

#include "platform/ui/EventList.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

// A text field the user types into. onChanged tells of the user's changes only: setting the text
// from code fires nothing. Main thread only.
class TextInput : public TextField {
public:
    // Shown while the text is empty.
    const std::string& promptText() const { return m_PromptText; }
    void SetPromptText(std::string prompt) { m_PromptText = std::move(prompt); }

    // The user's edit: the text becomes `text`, and onChanged fires when that changed it.
    void UserType(std::string text);

    const char* KindName() const override { return "input"; }

    EventList onChanged;

private:
    std::string m_PromptText;
};

}  // namespace platform::ui
