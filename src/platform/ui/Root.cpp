/*
 * Gives the root its name and design size, and passes its size changes on through onSizeChanged.
 */
#include "platform/ui/Root.h"

namespace platform::ui {

Root::Root() {
    SetName("root");
    SetSize(kDefaultWidth, kDefaultHeight);
}

void Root::OnSizeChanged() {
    EventContext context;
    context.sender = this;
    context.initiator = this;
    onSizeChanged.Call(context);
}

}  // namespace platform::ui
