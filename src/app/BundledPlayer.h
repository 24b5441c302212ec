#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/UIDef.h"
#include "platform/engine/MathVector.h"

namespace platform::ui {
class Object;
class TestDriver;
class Toolkit;
}  // namespace platform::ui

namespace game {

class UIBasePanel;
class UIManager;
class UIWndManager;

// The player of the bundled run, on with the client option --bundled-player: it taps through a
// session as a new player would, through the rules the windows call and never a sender, and logs
// each tap. In the lobby, once the login data is in, it makes its visits (its own profile, the
// chest of slot 1, the mailbox: rows of taps on the windows they open, each a moment after it saw
// the window), then taps the lobby's fight button (closing first the pop-ups that cover the
// lobby) and the pre-match window's match button; in every battle it refreshes the first hand
// and then puts the first card of each new hand on the stage, up to two cards (after them, once
// a run, it holds a hand card and taps an opponent's unit, closing the battlefield card detail
// each opens), each tap a moment after it saw the hand and a real touch on the battle
// screen's button or card, found by name and hit-tested as a finger would meet it (a pop-up in the
// way that closes on a tap outside it is closed first); on the result window it opens the
// statistics, closes them and confirms, which asks to go back to the lobby, where the visits
// after a battle follow (the card collection: a card into a deck and a level-up; the arena; a
// card draw); it answers any message box that offers a single button with that button, a moment
// after it saw the box; a tutorial step shown over everything is tapped through first, a moment
// after it shows. Looked at once per rendered frame, as a player looks at the screen, so no tap
// happens inside a message handler.
class BundledPlayer {
public:
    // The time spent looking around the lobby before asking for the match, at least, in seconds.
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
    // How long a hand card is held for its detail, in seconds: longer than the battle screen's
    // hold.
    static constexpr float kHoldSeconds = 0.75f;
    // How long the player looks at the lobby it is back in before visiting the card collection,
    // in seconds: the lobby's syncs come first.
    static constexpr float kBackInLobbySeconds = 2.0f;
    // How long a visit waits for the window of its next tap before it is given up, in seconds.
    static constexpr float kVisitGiveUpSeconds = 5.0f;
    // How long the player waits for what it taps to be reachable before the tap is given up as
    // missed, in seconds: the marquee's notice stands over the lobby's top buttons for a whole
    // crossing, about eleven seconds.
    static constexpr float kReachGiveUpSeconds = 15.0f;

    // One tap of a visit: once `shown` has been seen for `lookSeconds` (and no window is on its
    // way out), the finger taps `path`, a child of the window's view as the test driver names it,
    // and the line "player: " + `what` is logged. `ready`, when set, says whether what the tap
    // waits for is on the window; the look starts when it is.
    struct VisitTap {
        UI_WND shown;
        const char* path;
        const char* what;
        float lookSeconds;
        bool (*ready)() = nullptr;
        // When set, the path names an input and the player types this into it instead of
        // tapping.
        const char* typed = nullptr;
    };
    // A look at a corner of the game, once a run: its taps in order. `wanted`, when set, is asked
    // as the visit comes up; a visit not wanted then is passed over.
    struct Visit {
        const char* name;
        bool (*wanted)();
        std::vector<VisitTap> taps;
    };
    // The visits made in the lobby before the match is asked for, in order.
    static const std::vector<Visit>& LobbyVisits();
    // The visits made once the lobby is back after the first battle, in order.
    static const std::vector<Visit>& AfterBattleVisits();
    // The look at the result every battle ends on: its statistics, then the confirm that asks
    // to go back to the lobby.
    static const std::vector<Visit>& ResultVisits();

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
    // Once a run, after the battle's deploys: a hand card held until its battlefield
    // detail opens, then closed; an opponent's unit tapped, its detail looked at while the
    // server's attributes come, then closed. True once done (or given up).
    bool LookAtCardDetail(float deltaTime);
    // The result's visit, a moment after each window of it is seen, with a place in its list of
    // its own: the tours' place is set aside while it runs.
    void LookAtResult(float deltaTime);
    void SwapVisitPlace();
    void LookAtMessageBox(float deltaTime);
    // Taps the tutorial's tap area a moment after seeing a step; true while the tutorial is
    // shown, when nothing else on the screen can be tapped.
    bool LookAtGuide(float deltaTime);
    // The visits of the lobby, before the match and after the first battle.
    void LookAround(float deltaTime);
    // Runs the visits of the list from m_Visit on; true once all are made.
    bool MakeVisits(const std::vector<Visit>& visits, float deltaTime);
    // Moves on to the next visit of the list.
    void EndVisit();
    // The driver that taps the screen as a finger would; made on first use.
    platform::ui::TestDriver& Screen(const UIManager& ui);
    // A tap whose target is covered or off the screen is not made: the player waits for it as a
    // person would. True, with the miss logged, once the same target has stayed out of reach
    // for kReachGiveUpSeconds; Reached forgets the wait.
    bool GiveUpUnreached(const std::string& target, const std::string& reason);
    void Reached();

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
    // How long the tutorial's step now shown has been seen, in seconds, and which step it is.
    float m_GuideSeenTime = 0.0f;
    int32_t m_GuideSeen = -1;

    // The driver of the toolkit it was made for; made again for another toolkit.
    std::unique_ptr<platform::ui::TestDriver> m_Driver;
    platform::ui::Toolkit* m_DriverToolkit = nullptr;
    // The player's own clock (the sum of the frame times), and the target out of reach with
    // the time it was first found so.
    float m_Clock = 0.0f;
    std::string m_Unreached;
    float m_UnreachedSince = 0.0f;
    // How long the pre-match window now shown has been seen, in seconds.
    float m_PrematchSeenTime = 0.0f;

    // The visits: which list is being made, its next visit and that visit's next tap.
    enum class Tour { Lobby, WaitBattle, WaitLobby, AfterBattle, Done };
    Tour m_Tour = Tour::Lobby;
    size_t m_Visit = 0;
    size_t m_VisitTap = 0;
    // Time since the visit's last tap (or its start), and how long the window of its next tap
    // has been seen, in seconds.
    float m_VisitWait = 0.0f;
    float m_VisitSeen = 0.0f;
    // The place of the result's visit while the tours' is in the fields above.
    size_t m_ResultVisit = 0;
    size_t m_ResultVisitTap = 0;
    float m_ResultVisitWait = 0.0f;
    float m_ResultVisitSeen = 0.0f;

    // The battlefield card detail look: its step, the time since the step began and how long
    // the detail has been seen.
    enum class CardLook { HoldCard, ReleaseCard, CloseHeld, TapUnit, CloseUnit, Leaving, Done };
    CardLook m_CardLook = CardLook::HoldCard;
    float m_CardLookTime = 0.0f;
    float m_CardSeenTime = 0.0f;
    // The emoji of each battle, once its first deploy stands on the stage: the emoji button,
    // then the laughing emoji in the box it opens, each a moment after the last.
    enum class EmojiStep { OpenBox, TapLaugh, Done };
    void LookAtEmoji(float deltaTime);
    EmojiStep m_EmojiStep = EmojiStep::OpenBox;
    float m_EmojiTime = 0.0f;

    static inline bool s_Enabled = false;
};

}  // namespace game
