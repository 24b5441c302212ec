#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace platform::ui {
struct Font;
}

namespace game {

class AppSdkHost;
class BundledPlayer;
class EventLogListener;
class LoginFlow;
class NetClient;
class NetGateway;
class NetUpdate;
class UIFirstPanel;
class UIManager;
class World;

// The application: runs the start-up chain (logging, pools and the asset loader; the outside
// services, the window manager and the cover screen; the version check; the UI descriptions;
// the network clients and the world; the publisher login), the rendered-frame and fixed-step
// loops once start-up has succeeded, and the shut-down in reverse order. A failed step shows its
// status line on the cover screen and undoes the steps before it. The New... operations create
// the parts it owns; tests override them to make a step fail or to watch what is undone.
class App {
public:
    enum class AppType { android = 1, ios = 2, win = 3, mac = 4, browser = 5, unknown = 6 };

    // The single application; the constructor stores itself here, UnInit clears it.
    static App* Inst;

    // Told once, with the step, when the start-up chain stops on an error: the cover screen
    // then shows its line for a player to read, but a headless run has nothing left to wait for.
    // The client program installs it to end the run at once; empty by default.
    using StartFailedHandler = std::function<void(const std::string& step)>;
    static StartFailedHandler s_OnStartFailed;

    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static AppType GetAppType() { return AppType::android; }
    // A publish build: no debug view at start-up; a chosen server is reached through the version
    // server.
    static bool IsPublish() { return true; }

    // Step 1 of the start-up; always true. transform is the host's persistent node (an empty
    // reference without a player).
    bool Init(platform::engine::Ref<platform::engine::Node> transform);
    void InitAfterFont();
    bool InitAsync();
    bool InitNetUpdate();
    // The version server accepted product and version.
    void CheckProductInfoSuccess();
    // The version server refused product or version; its client has shown the line.
    void CheckProductInfoFailed();
    platform::engine::Task<void> InitAfterNetUpdate();
    platform::engine::Task<bool> InitLogic();
    platform::engine::Task<bool> StartInit();
    bool InitNetGateway();
    bool InitNetClient();
    platform::engine::Task<bool> InitWorld();

    void UnInitNetUpdate();
    void UnInitNetGateway();
    void UnInitNetClient();
    void UnInitWorld();
    // The shut-down; safe to run twice and after any partial start-up.
    void UnInit();

    // Receives each built-in font; a null font leaves the fonts as they are.
    void LoadFont(const platform::ui::Font* font, bool defaultFont);
    void ToggleGMPanel();

    // What the start-up chain still waits for ("" once it succeeded or stopped on an error).
    std::string PendingStartStep() const;

    // The two loops.
    void FrameLoop();
    void Activate();
    void NetActivate();

    // The outside services' view of the game; the first part declared, so the last to go.
    std::unique_ptr<AppSdkHost> m_SdkHost;
    std::unique_ptr<NetUpdate> m_NetUpdate;
    bool m_InitNetUpdate = false;
    bool m_NetUpdateToUpdate = false;
    std::unique_ptr<NetGateway> m_NetGateway;
    bool m_InitNetGateway = false;
    std::unique_ptr<NetClient> m_NetClient;
    bool m_InitNetClient = false;
    uint32_t m_MoveLoop = 0;
    uint32_t m_MoveStartTime = 0;
    platform::engine::Ref<platform::engine::Node> m_Transform;
    bool m_InitSuccess = false;
    std::unique_ptr<World> m_World;
    // The step at which the start-up chain stopped on an error; "" while none did.
    std::string m_StartFailedStep;

    // The window manager and the cover screen live as long as the application: the cover screen
    // keeps its last status line after the shut-down.
    std::unique_ptr<UIManager> m_UIManager;
    std::unique_ptr<UIFirstPanel> m_FirstPanel;
    // The login steps that the sessions, the bus and the outside services trigger.
    std::unique_ptr<LoginFlow> m_LoginFlow;
    // The info lines of what the game server did, beside the windows on the bus.
    std::unique_ptr<EventLogListener> m_EventLog;
    // The bundled run's scripted player; null unless the client program asked for it.
    std::unique_ptr<BundledPlayer> m_BundledPlayer;

protected:
    virtual std::unique_ptr<UIManager> NewUIManager();
    virtual std::unique_ptr<NetUpdate> NewNetUpdate();
    virtual std::unique_ptr<NetGateway> NewNetGateway();
    virtual std::unique_ptr<NetClient> NewNetClient();
    virtual std::unique_ptr<World> NewWorld();

private:
    // Background loading back to below normal, then the outside services, the asset loader and
    // the object pools: what a failure after the version check undoes.
    static void UnInitServices();
    static void SetStatus(const char* text);
    // Logs the step that stopped the chain and tells the handler.
    void StartFailed(const char* step);

    // The part of the chain that runs after the version check; dropping it ends the chain
    // where it waits, so a shut-down in the middle leaves nothing to resume.
    platform::engine::Task<void> m_InitAfterNetUpdateTask;
};

}  // namespace game
