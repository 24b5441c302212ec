#include "app/WindowTable.h"

#include <memory>

#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIConnectServerPanel.h"

namespace game {

void RegisterWindows() {
    UIWndManager::RegisterPanelType(UI_WND::WT_ConnectServerPanel,
                                    [] { return std::make_unique<UIConnectServerPanel>(); });
}

}  // namespace game
