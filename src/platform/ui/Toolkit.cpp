#include "platform/ui/Toolkit.h"

namespace platform::ui {

Toolkit::Toolkit() {
    s_Inst = this;
}

Toolkit::~Toolkit() {
    if (s_Inst == this) {
        s_Inst = nullptr;
    }
}

}  // namespace platform::ui
