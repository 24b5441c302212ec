#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace platform::ui {
class TestDriver;
}  // namespace platform::ui

namespace game {

class UIManager;

// The player of the bundled run, on with the client option --bundled-player: it taps through a
// session as a new player would, through the rules the windows call and never a sender, and logs
// each tap. In the lobby, once the login data is in and the lobby's stores have had a moment to
// arrive, it asks for one match; in every battle it refreshes the first hand and then puts the
// first card of each new hand on the stage, up to two cards, each tap a moment after it saw the
// hand; it closes the result window, which asks to go back to the lobby; it answers any message
// box that offers a single button with that button, a moment after it saw the box. Once per run,
// a moment into the lobby, it taps its own avatar on the lobby window, as a new user would, and
// closes the profile that opens a moment after it saw it. Looked at once
// per rendered frame, as a player looks at the screen, so no tap happens inside a message handler.
class BundledPlayer {
public:
    // The time spent looking around the lobby before asking for the match, in seconds.
    static constexpr float kLobbyLookSeconds = 3.0f;
    // The moment between seeing a new hand and tapping, in seconds.
    static constexpr float kReactSeconds = 0.25f;
    // The cards a battle's player puts on the stage.
    static constexpr int32_t kDeploysPerBattle = 2;
    // Looks over the lobby for pop-ups to close before giving up on the next.
    static constexpr int kMaxCloseRounds = 8;
    // The time in the lobby before the player taps its avatar, in seconds.
    static constexpr float kAvatarLookSeconds = 1.0f;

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
    void LookAtProfile(float deltaTime);
    // The driver that taps the screen as a finger would; made on first use.
    platform::ui::TestDriver& Screen(const UIManager& ui);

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
    enum class ProfileStep { TapAvatar, CloseProfile, Done };
    ProfileStep m_ProfileStep = ProfileStep::TapAvatar;
    // The time the lobby, then the profile, has been seen, in seconds.
    float m_ProfileSeenTime = 0.0f;

    // Taps the screen through the UI toolkit; made once the UI root is there.
    std::unique_ptr<platform::ui::TestDriver> m_Driver;

    static inline bool s_Enabled = false;
};

}  // namespace game
