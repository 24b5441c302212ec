#pragma once
#include <array>
#include <cstdint>

#include "ui/core/UIBasePanel.h"

namespace zvtest {

// The four show parameters of a window, to compare in one go.
inline std::array<int32_t, 4> ShowParams(const game::UIBasePanel* panel) {
    return {panel->m_ShowParam1, panel->m_ShowParam2, panel->m_ShowParam3, panel->m_ShowParam4};
}

}  // namespace zvtest

namespace zvtest {

// The show, hide and destroy events every window fires: the registry's own traffic, which
// windows that record what the stores tell them pass over.
inline bool IsWindowEvent(int32_t evt) {
    return evt >= 194 && evt <= 196;
}

}  // namespace zvtest
