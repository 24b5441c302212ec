#include "platform/ui/TextInput.h"

namespace platform::ui {

void TextInput::UserType(std::string text) {
    if (IsDisposed() || text == templateText()) {
        return;
    }
    SetText(std::move(text));
    // A handler may dispose this input: it is freed only after the dispatch.
    Object::DispatchScope dispatch;
    EventContext context;
    context.sender = this;
    context.initiator = this;
    onChanged.Call(context);
}

}  // namespace platform::ui
