#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/MathVector.h"

namespace platform::ui {
class Object;
class TestDriver;
class Toolkit;
}  // namespace platform::ui

namespace game {

class UIBasePanel;
class UIManager;

// The player of the bundled run, on with the client option --bundled-player: it taps through a
// session as a new player would, through the rules the windows call and never a sender, and logs
// each tap. In the lobby, once the login data is in and the lobby's stores have had a moment to
// arrive, it taps the lobby's fight button (closing first the pop-ups that cover the lobby) and
// then the pre-match window's match button; in every battle it refreshes the first hand and then
// puts the first card of each new hand on the stage, up to two cards, each tap a moment after it
// saw the hand and a real touch on the battle screen's button or card, found by name and
// hit-tested as a finger would meet it (a pop-up in the way that closes on a tap outside it is
// closed first); it closes the result window, which asks to go back to the lobby; it answers any
// message box that offers a single button with that button, a moment after it saw the box. Once
// per run, a moment into the lobby, it taps its own avatar on the lobby window, as a new user
// would, and closes the profile that opens a moment after it saw it; then it taps the chest of
// slot 1, the chest window's timer button and its close button. Looked at once per rendered
// frame, as a player looks at the screen, so no tap happens inside a message handler.
class BundledPlayer {
public:
    // The time spent looking around the lobby before asking for the match, in seconds.
    static constexpr float kLobbyLookSeconds = 3.0f;
    // The moment between seeing a new hand and tapping, in seconds.
    static constexpr float kReactSeconds = 0.25f;
    // The time a window is looked at before a tap on it, in seconds.
    static constexpr float kWindowLookSeconds = 0.5f;
    // The cards a battle's player puts on the stage.
    static constexpr int32_t kDeploysPerBattle = 2;
    // Looks over the lobby for pop-ups to close before giving up on the next.
    static constexpr int kMaxCloseRounds = 8;
    // The time in the lobby before the player taps its avatar, in seconds.
    static constexpr float kAvatarLookSeconds = 1.0f;
    // The time in the lobby before the chest of slot 1 is tapped, in seconds; the window the
    // slot opens is given this long to show.
    static constexpr float kChestLookSeconds = 1.0f;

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
    // Taps "battleBtn" on the pre-match window a moment after seeing it.
    void LookAtPrematch(float deltaTime);
    void LookAtBattle(float deltaTime);
    // Whether the moment since the player saw what it reacts to has passed.
    bool Reacted(float deltaTime);
    // A touch on the battle screen's child, released at once; false (logged once for each new
    // reason) when the screen is not shown or the touch meets something else.
    bool TapBattleScreen(const std::string& child);
    // When what the finger met at the root point is the mask of a pop-up that closes on a tap
    // outside it, the pop-up is closed that way, as a player clears the screen; false otherwise.
    bool CloseCoveringPopUp(const platform::ui::Object* hit, platform::engine::Vec2 point);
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

    // The driver of the toolkit it was made for; made again for another toolkit.
    std::unique_ptr<platform::ui::TestDriver> m_Driver;
    platform::ui::Toolkit* m_DriverToolkit = nullptr;
    std::string m_LastTapFailure;
    // How long the pre-match window now shown has been seen, in seconds.
    float m_PrematchSeenTime = 0.0f;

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
