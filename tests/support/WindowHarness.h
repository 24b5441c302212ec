#pragma once
// The client's window side as a window test runs it: the engine's host on a manual clock, the
// configuration and the 20 UI package descriptions of the bundled data, the world and its stores,
// the UI root with its resident packages and windows, and a game-server session to the bundled
// game server's rules (over 127.0.0.1) that has logged the account in and synced its state.
// Rendered frames advance the UI through the UI root's 0.03 s gate and the toolkit's own clock;
// the TestDriver reads and taps what the windows show.
//
// The game server runs on the same clock (ServerClock): before each frame the requests sent so
// far have been answered, the pushes due by the frame's time have been sent, and all of it has
// reached the client's connection, so a test that advances 4.5 s sees what the server pushed in
// those 4.5 s, on every run alike. Nothing here waits for a time; the waits are for bytes on their
// way and for file loads, each guarded against a hang.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/UIDef.h"
#include "platform/engine/Player.h"
#include "platform/ui/TestDriver.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/ServerClock.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UITipPanel.h"
#include "ui/core/UIWndManager.h"

namespace game {
class DataManager;
class NetClient;
class World;
}  // namespace game

namespace zvtest {

class WindowHarness {
public:
    static constexpr uint32_t kRole = 77;
    static constexpr float kFrame = 1.0f / 60.0f;

    // dataFolder: the client's data (tables, UI packages, asset catalog) and the bundled game
    // server's rules, as in data/.
    explicit WindowHarness(std::string dataFolder);
    // Stop.
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    // Builds everything and logs the account in; false with the step that failed in Failure().
    bool Start();
    // Tears everything down in the application's order: the UI root first. Safe to run twice.
    void Stop();
    const std::string& Failure() const { return m_Failure; }

    // UIWndManager.ShowPanel.
    game::UIBasePanel* Open(game::UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0,
                            int32_t p4 = 0);
    void Hide(game::UI_WND wnd);
    // The window typed; null when it does not exist or is of another class.
    template <class T>
    T* Window(game::UI_WND wnd) const {
        return dynamic_cast<T*>(UI().m_WndMgr->GetPanel(wnd));
    }
    // EventManager.FireEvent.
    void Fire(int32_t evt, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0,
              int32_t a5 = 0, const std::string& text = {});
    // Rendered frames of 1/60 s covering the seconds.
    void Advance(float seconds);
    void Frames(int count, float dt = kFrame);
    // Rendered frames of 1/60 s until the condition holds; false once the frames have covered
    // the timeout (the test's time, not real time).
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The requests the game server received, all or of one id.
    std::vector<testpeer::GameServerPeer::Request> Sent() const;
    std::vector<testpeer::GameServerPeer::Request> Sent(uint16_t id) const;
    // The log lines since the start (or the last ClearLog), without their time stamps.
    std::vector<std::string> Log() const;
    void ClearLog();
    // The shown windows, the earliest shown first.
    std::vector<game::UI_WND> ShownWindows() const;
    // The same with the sorting order of each window's view (-1 for a window without one).
    std::vector<std::pair<game::UI_WND, int>> ShownWindowOrders() const;
    // What the message box shows: its text, its close button, and the buttons that show (the
    // pair "n9" and "n10", or the single "n8") with their titles, as the driver reads them.
    struct MessageBoxView {
        struct Button {
            std::string name;
            std::string title;
            bool operator==(const Button&) const = default;
        };
        bool shown = false;
        std::string title;
        std::string text;
        bool closeButton = false;
        std::vector<Button> buttons;
    };
    MessageBoxView MessageBox() const;
    // The texts of the notice slots now on screen, the oldest first.
    std::vector<std::string> Notices() const;
    platform::ui::TestDriver& Driver() { return *m_Driver; }
    // The tooltip window, shown since the UI's game start; null when it does not exist.
    game::UITipPanel* Tip() const;

    // The account of the bundled game server with everything the windows list: enters the
    // scene as the lobby does, which asks for the login data, the mails and the friends, and
    // waits until the cards, the deck, the login data, a mail and a friend have come. False
    // with the missing part in Failure().
    bool RichAccount();

    // Small fixtures written straight into the stores, as the message handlers write them.
    game::DataManager& Data() const;
    void GiveCard(int32_t cardID, int32_t level, int32_t copies, int32_t skinID = 0);
    void RemoveCard(int32_t cardID);
    void SetMoney(int32_t money);
    void SetGold(int32_t gold);
    void SetCurrency(int32_t type, int32_t amount);
    // A mail with its attachments as (drop type, id, count); replaces one with the same id.
    void AddMail(uint32_t prizeID, const std::string& title,
                 const std::vector<std::array<int32_t, 3>>& drops = {});

    game::UIManager& UI() const { return *m_UI; }
    game::World& GetWorld() const { return *m_World; }
    game::NetClient& Client() const { return *m_Client; }
    testpeer::GameServerPeer& Server() { return m_Server; }

    // Waits until the game server has received and answered every request sent so far, and its
    // answers have reached the client's connection, so that Sent() holds them all; false only on
    // a hang.
    bool Flush();
    // Flush, then the bodies of the requests of that id, oldest first.
    std::vector<std::vector<uint8_t>> SentBodies(uint16_t id);
    // Waits until the bundled server's syncs after the handshake have been applied (their head
    // boxes have come, with the rest of their burst) and the answers to the requests they bring
    // are in, so that a fixture written into the stores afterwards stays; false when they do not
    // come.
    bool AwaitHandshakeSyncs();
    // How many frames the requests that the syncs bring may take to go quiet.
    static constexpr int kSettleFrames = 60;
    // Waits for the two pop-ups the bundled account's login brings over the lobby, the awards of
    // the login and the notice of the competition it has not joined, and closes them as a player
    // would before using the lobby; false when one does not come.
    bool CloseLoginPopUps();
    // Counts the competition notice as given for every kind, so that a competition opening
    // while a test runs puts no notice over the test's windows at the next team sync.
    void HoldBackCompetitionNotices();
    // A chest slot of the rebate store, as the server's update writes it: endTime 0 for a box
    // whose unlock has not started, box 0 for an empty slot.
    void SetRandomBox(int32_t slot, int32_t boxID, int64_t endTime);

private:
    class Loop;
    bool Fail(std::string step);
    // Frames until the task is done; false when the time is up.
    template <class TaskT>
    bool Await(TaskT& task) {
        return RunUntil([&] { return task.IsDone(); });
    }

    std::string m_DataFolder;
    std::string m_Failure;
    bool m_Started = false;
    testpeer::GameServerPeer m_Server;
    ServerClock m_ServerClock;
    std::unique_ptr<platform::engine::Player> m_Host;
    std::unique_ptr<game::UIManager> m_UI;
    std::unique_ptr<game::World> m_World;
    std::unique_ptr<game::NetClient> m_Client;
    std::unique_ptr<platform::ui::TestDriver> m_Driver;
    // Frame time gathered toward the next logic tick.
    float m_LogicTime = 0;
};

}  // namespace zvtest
