#pragma once
#include <array>
#include <cstdint>

namespace game {

class UIBasePanel;

// The player of the bundled run, on with the client option --bundled-player: it taps through a
// session as a new player would, through the rules the windows call and never a sender, and logs
// each tap. In the lobby, once the login data is in and the lobby's stores have had a moment to
// arrive, it opens the pre-match window of the ranked queue and taps its
// match button (closing first the pop-ups that cover the lobby); in every battle it
// refreshes the first hand and then puts the first card of each new hand on the stage, up to two
// cards, each tap a moment after it saw the hand; it closes the result window, which asks to go
// back to the lobby; it answers any message box that offers a single button with that button, a
// moment after it saw the box. Looked at once per rendered frame, as a player looks at the screen,
// so no tap happens inside a message handler.
class BundledPlayer {
public:
    // The time spent looking around the lobby before asking for the match, in seconds.
    static constexpr float kLobbyLookSeconds = 3.0f;
    // The moment between seeing a new hand and tapping, in seconds.
    static constexpr float kReactSeconds = 0.25f;
    // The root point of a tap beside a pop-up window: a corner, which its mask covers.
    static constexpr float kBesidePopUp = 4.0f;
    // The time a window is looked at before a tap on it, in seconds.
    static constexpr float kWindowLookSeconds = 0.5f;
    // The cards a battle's player puts on the stage.
    static constexpr int32_t kDeploysPerBattle = 2;

    // Whether the application makes one; the client program sets it from its options.
    static void SetEnabled(bool enabled) { s_Enabled = enabled; }
    static bool IsEnabled() { return s_Enabled; }

    // deltaTime is the rendered frame's time, in seconds.
    void FrameLoop(float deltaTime);

private:
    enum class Step { WaitFirstHand, WaitNextHand, Done };

    void LookAtLobby(float deltaTime);
    // Taps "battleBtn" on the pre-match window a moment after seeing it.
    void LookAtPrematch(float deltaTime);
    // Closes the topmost pop-up that a tap beside it closes (the awards, the notices of the
    // activities), a moment after seeing it: such a window covers the lobby and its windows.
    void LookAtPopUps(float deltaTime);
    // The topmost such pop-up (the highest sorting order); null when none is shown.
    static const UIBasePanel* TopPopUp();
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
    // How long the pre-match window now shown has been seen, in seconds.
    float m_PrematchSeenTime = 0.0f;
    float m_PopUpSeenTime = 0.0f;

    static inline bool s_Enabled = false;
};

}  // namespace game
