/*
 * Undoes what a test left in singletons and static fields. It stops the services, then empties the
 * task and main-thread queues they may have filled, then resets the engine, framework and game
 * state. The registrations come last, after the tables they belong to have been cleared.
 */
#include "tests/support/ResetGlobals.h"

#include "app/WindowTable.h"
#include "config/ConfigManager.h"
#include "core/Config.h"
#include "core/EventManager.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "data/LoginServerManager.h"
#include "framework/CameraManager.h"
#include "framework/CasterTag.h"
#include "framework/DisplayStocks.h"
#include "framework/ECamera.h"
#include "framework/ECharacter.h"
#include "framework/ELoader.h"
#include "framework/EScene.h"
#include "framework/ESfx.h"
#include "framework/FrameworkTypes.h"
#include "framework/Setting.h"
#include "framework/TimePro.h"
#include "msg/NetClientMsgGroups.h"
#include "net/NetClientMsg.h"
#include "net/UtilManager.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Gui.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/PublisherBridge.h"
#include "services/NuvoSDK.h"
#include "services/SDK.h"
#include "services/WebRequestManager.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndClassTable.h"

namespace zvtest {

// Fixtures choose a manual clock, data paths and a session key after this call, because it would
// undo them.
void ResetGlobals() {
    using namespace platform::engine;
    // The services first: stopping them may post their last completions.
    game::SDK::Ins().UnInit();
    game::WebRequestManager::Ins().UnInit();
    // Callbacks set by an ended test are dropped, so that a late result cannot reach into it.
    game::NuvoSDK::m_GetLoginResultCallback = nullptr;
    game::NuvoSDK::m_ShowVideoResultCallback = nullptr;
    platform::sdk::PublisherBridge::Instance().Reset();
    platform::sdk::CrashReporter::Instance().SetUserId("");

    // Detached tasks go before the queue is cleared, so anything posted while they are destroyed
    // is dropped too.
    DestroyDetachedTasks();
    MainThread::Instance().BindToCurrentThread();
    MainThread::Instance().Clear();
    Clock::Instance().UseReal();
    // Follows the switch of clocks, so that an origin belonging to a manual clock is not kept for
    // the real one.
    game::ZvTime::ResetTickOrigin();
    Application::Instance().Reset();
    Graphics::Instance().Reset();
    Gui::Reset();
    game::ECharacter::DestoryAll();
    game::ECharacter::HideAllCharacter = false;
    // Zeroed after DestoryAll, so the count ends at 0 whatever the destruction did to it.
    game::ECharacter::roleCount = 0;
    game::ESfx::DestoryAll();
    game::ESfx::HideAllSfx = false;
    game::ESfx::sfxCount = 0;
    game::CasterTag::_classID = 0;
    game::ELoader::Clear();
    game::EScene::Reset();
    game::DisplayStocks::Reset();
    game::ECamera::MainCamera = {};
    game::ECamera::cameraAnimation = {};
    game::CameraManager::InGame = nullptr;
    platform::assets::AssetSystem::Instance().Reset();
    EngineLog::Instance().SetEcho(false);
    // CountLines and LogLines count over the recent lines; left in place, those of an earlier test
    // or of the resets above would be counted as well.
    EngineLog::Instance().ClearRecent();
    // Error lines go to the bus again, whatever sink a test put in.
    game::EventManager::InstallLogErrorEvents();

    game::Config::ResetSettings();
    game::ConfigManager::Inst = nullptr;
    game::UtilManager::GetInstance()->UnInit();
    // This flag goes back to true, unlike the other flags reset here, which go to false.
    game::LoginServerManager::s_IsLoggedGame = true;
    game::LoginData::SetIsPublish(nullptr);
    game::DataManager::s_deltaTime = 0.0f;
    game::UIManager::s_deltaTime = 0.0f;
    // Assigning an empty value drops all hooks at once, including any field added to the struct
    // later.
    game::UIManager::s_Hooks = {};
    game::Setting::powerSave = false;
    game::Setting::platform = RuntimePlatform::Android;
    game::Setting::Inst = nullptr;
    game::TimePro::_timeMap.clear();
    // Emptied before RegisterWindows below, so the window types are registered into a clean table
    // and a type added by a test does not stay.
    game::UIWndClassTable::Clear();
    game::BindLog::Clear();
    game::UrlLog::Clear();
    game::RegisterWindows();
    game::NetClientMsg::SetGroupRegistrar(&game::RegisterNetClientMsgGroups);
    game::RegisterFrameworkTypes();
}

}  // namespace zvtest
