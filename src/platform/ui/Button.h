#pragma once
#include "platform/ui/Label.h"

namespace platform::ui {

class Controller;

// How a button answers a tap: it only reports it, toggles its selection, or selects itself.
enum class ButtonMode { Common, Check, Radio };

// A tappable label. Check buttons toggle `selected`, radio buttons set it; a button with a
// related controller selects its page on a tap (authored tabs). A greyed button still takes
// taps: the code answers them (with an error, for instance).
class Button : public Label {
public:
    Button();

    const char* KindName() const override { return "button"; }

    ButtonMode mode() const { return m_Mode; }
    void SetMode(ButtonMode mode) { m_Mode = mode; }
    // A radio button with a related controller is selected while the controller is on its page.
    bool selected() const;
    void SetSelected(bool selected) { m_Selected = selected; }

    // Null, or the controller a tap moves to `page`.
    Controller* relatedController() const;
    int relatedPage() const { return m_RelatedPage; }
    void SetRelatedController(Controller* controller, int page);

    // The button's own answer to a tap on it or a child, before its onClick handlers run (so
    // they read the new selection).
    void OnTapped(EventContext& context) override;

private:
    ButtonMode m_Mode = ButtonMode::Common;
    bool m_Selected = false;
    // The controller lives in a component; the handle says whether that one still does.
    Controller* m_Related = nullptr;
    ObjectRef<Component> m_RelatedOwner;
    int m_RelatedPage = 0;
};

}  // namespace platform::ui
