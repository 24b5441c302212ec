#include "app/WindowTable.h"

#include <memory>

#include "ui/activity/UILoopBossMainPanel.h"
#include "ui/battle/UIBattleRoom.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIConnectServerPanel.h"
#include "ui/lobby/UIMainPanel.h"

namespace game {

void RegisterWindows() {
    UIWndManager::RegisterPanelType(UI_WND::WT_ConnectServerPanel,
                                    [] { return std::make_unique<UIConnectServerPanel>(); });
    UIWndManager::RegisterPanelType(UI_WND::WT_Main,
                                    [] { return std::make_unique<UIMainPanel>(); });
    UIWndManager::RegisterPanelType(UI_WND::WT_BattleRoom,
                                    [] { return std::make_unique<UIBattleRoom>(); });
    UIWndManager::RegisterPanelType(UI_WND::WT_LoopBossMainPanel,
                                    [] { return std::make_unique<UILoopBossMainPanel>(); });
}

}  // namespace game
