/*
 * Fills the callback slots of UIManager and UINotifyPanel with lambdas that capture nothing and
 * look up their target on each call, so they can be installed before the camera, application or
 * stores exist.
 */
#include "app/UIRootHooks.h"

#include "app/App.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "framework/CameraManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/lobby/UIBattleManager.h"

namespace game {

void InstallUIRootHooks() {
    UIRootHooks& hooks = UIManager::s_Hooks;
    hooks.fitCamera = [](float uiAspect) {
        // Stored even without a camera, and before ApplyScreenWidth so that the fit can use the
        // new value.
        CameraManager::uiAspect = uiAspect;
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->ApplyScreenWidth();
        }
    };
    hooks.lobbyFightInit = [] { UIBattleManager::Ins().Init(); };
    hooks.lobbyFightUnInit = [] { UIBattleManager::Ins().UnInit(); };
    hooks.lobbyFightActivate = [] { UIBattleManager::Ins().Activate(); };
    hooks.hostNode = []() -> platform::engine::Node* {
        return App::Inst != nullptr ? App::Inst->m_Transform.Get() : nullptr;
    };
    hooks.lobbyFightFrameMove = [](float elapsedTime) {
        UIBattleManager::Ins().FrameMove(elapsedTime);
    };
    UINotifyPanel::s_Hooks.popRoleNotify = [](UINotifyPanel::RoleNotifyData& out) {
        if (DataManager::Inst == nullptr) {
            return false;
        }
        auto& queue = DataManager::Inst->m_Player.m_RoleNotifyDataList;
        if (queue.empty()) {
            return false;
        }
        // Copied out before the pop, which destroys the front element. On false, out is left
        // untouched.
        out = queue.front();
        queue.pop_front();
        return true;
    };
}

void RemoveUIRootHooks() {
    UIManager::s_Hooks = {};
    UINotifyPanel::s_Hooks = {};
}

}  // namespace game
