#pragma once
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace platform::ui {

// The headless UI toolkit: its root and its stage. The game makes one when its UI starts and
// reaches it as Inst(). Main thread only.
class Toolkit {
public:
    // The newest live toolkit, or null.
    static Toolkit* Inst() { return s_Inst; }

    Toolkit();
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    Root& GetRoot() { return m_Root; }
    Stage& GetStage() { return m_Stage; }

private:
    static inline Toolkit* s_Inst = nullptr;
    Root m_Root;
    Stage m_Stage;
};

}  // namespace platform::ui
