#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace platform::ui {
class TestDriver;
}  // namespace platform::ui

namespace game {

// The player of the bundled run, on with the client option --bundled-player: it taps through a
// session as a new player would, through the rules the windows call and never a sender, and logs
// each tap. In the lobby, once the login data is in and the lobby's stores have had a moment to
// arrive, it asks for one match; in every battle it refreshes the first hand and then puts the
// first card of each new hand on the stage, up to two cards, each tap a moment after it saw the
// hand; it closes the result window, which asks to go back to the lobby; it answers any message
// box that offers a single button with that button, a moment after it saw the box. Looked at once
// per rendered frame, as a player looks at the screen, so no tap happens inside a message handler.
class BundledPlayer {
public:
    // The time spent looking around the lobby before asking for the match, in seconds.
    static constexpr float kLobbyLookSeconds = 3.0f;
    // The moment between seeing a new hand and tapping, in seconds.
    static constexpr float kReactSeconds = 0.25f;
    // The cards a battle's player puts on the stage.
    static constexpr int32_t kDeploysPerBattle = 2;
    // The time in the lobby before the chest of slot 1 is tapped, in seconds; the window the
    // slot opens is given this long to show.
    static constexpr float kChestLookSeconds = 1.0f;
    // Looks over the lobby for pop-ups to close before giving up on the next.
    static constexpr int kMaxCloseRounds = 8;

    // Whether the application makes one; the client program sets it from its options.
    static void SetEnabled(bool enabled) { s_Enabled = enabled; }
    static bool IsEnabled() { return s_Enabled; }

    BundledPlayer();
    ~BundledPlayer();
    BundledPlayer(const BundledPlayer&) = delete;
    BundledPlayer& operator=(const BundledPlayer&) = delete;

    // deltaTime is the rendered frame's time, in seconds.
    void FrameLoop(float deltaTime);

private:
    enum class Step { WaitFirstHand, WaitNextHand, Done };

    void LookAtLobby(float deltaTime);
    // The lobby's fight button, tapped as a finger would; false when the lobby is not there to
    // be tapped.
    bool TapFight();
    // Hides the pop-ups shown over the lobby (windows with a modal mask), each with a log line,
    // as a player closes what stands between it and the lobby.
    void CloseWindowsOverLobby();
    void LookAtBattle(float deltaTime);
    // Whether the moment since the player saw what it reacts to has passed.
    bool Reacted(float deltaTime);
    void LookAtResult();
    void LookAtMessageBox(float deltaTime);

    Step m_Step = Step::WaitFirstHand;
    std::array<int32_t, 3> m_SeenHand{};
    int32_t m_SeenRefreshCount = 0;
    int32_t m_Deploys = 0;
    float m_LobbyTime = 0.0f;
    // The time left before the next tap, counted from the moment a new hand was seen; below 0
    // while nothing is awaited.
    float m_TapIn = -1.0f;
    bool m_AskedForMatch = false;
    bool m_ResultSeen = false;
    // How long the single-button message box now shown has been seen, in seconds.
    float m_BoxSeenTime = 0.0f;

    // Taps the screen through the UI toolkit; made once the UI root is there.
    std::unique_ptr<platform::ui::TestDriver> m_Driver;

    static inline bool s_Enabled = false;

    // The chest of slot 1, once a run while the lobby is shown: a tap on its slot, then on the
    // chest window's timer button, then on its close button, each a moment after the last.
    enum class ChestStep { TapSlot, TapTimer, Close, Done };
    void LookAtChest(float deltaTime);

    ChestStep m_ChestStep = ChestStep::TapSlot;
    // The time since the chest step before was done (or the lobby was first seen).
    float m_ChestTime = 0.0f;
};

}  // namespace game
