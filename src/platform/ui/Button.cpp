/*
 * Turns taps into selection: a tap first updates the button's own flag as its mode says, then
 * moves the related controller to the button's page. Radio buttons that share a controller but not
 * a page exclude one another, because each reads its selection back from that controller.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Controller.h"

namespace platform::ui {

Button::Button() {
    SetOpaque(true);
}

bool Button::selected() const {
    if (m_Mode == ButtonMode::Radio) {
        // Without a living controller a radio button falls back to its own flag.
        if (const Controller* controller = relatedController()) {
            return controller->selectedIndex() == m_RelatedPage;
        }
    }
    return m_Selected;
}

Controller* Button::relatedController() const {
    // A controller of a disposed component is gone with it.
    return m_RelatedOwner.Get() != nullptr ? m_Related : nullptr;
}

void Button::SetRelatedController(Controller* controller, int page) {
    m_Related = controller;
    m_RelatedPage = page;
    // The handle follows the controller's owner, so a controller that no component holds yet is
    // dropped here.
    m_RelatedOwner = ObjectRef<Component>(controller != nullptr ? controller->owner() : nullptr);
    if (m_RelatedOwner.Get() == nullptr) {
        m_Related = nullptr;
    }
}

void Button::OnTapped(EventContext& context) {
    (void)context;
    switch (m_Mode) {
        case ButtonMode::Common:
            break;
        case ButtonMode::Check:
            m_Selected = !m_Selected;
            break;
        case ButtonMode::Radio:
            m_Selected = true;
            break;
    }
    if (Controller* controller = relatedController()) {
        controller->SetSelectedIndex(m_RelatedPage);
    }
}

}  // namespace platform::ui
