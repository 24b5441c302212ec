#include "app/UIRootHooks.h"

#include "app/App.h"
#include "framework/CameraManager.h"
#include "ui/battle/UIBattleManager.h"
#include "ui/core/UIManager.h"

namespace game {

void InstallUIRootHooks() {
    UIRootHooks& hooks = UIManager::s_Hooks;
    hooks.fitCamera = [](float uiAspect) {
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
}

void RemoveUIRootHooks() {
    UIManager::s_Hooks = {};
}

}  // namespace game
