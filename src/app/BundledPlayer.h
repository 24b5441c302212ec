#pragma once
#include <array>
#include <cstdint>

namespace game {

class BattleData;

// The player of the bundled run, on with the client option --bundled-player: until there is a
// battle screen to tap, it taps as a new player would, through the battle store's own rules and
// never a sender, and logs each tap. In every battle it refreshes the first hand and then puts
// the first card of the next hand on the stage. Looked at once per rendered frame, as a player
// looks at the screen, so no tap happens inside a message handler.
class BundledPlayer {
public:
    // Whether the application makes one; the client program sets it from its options.
    static void SetEnabled(bool enabled) { s_Enabled = enabled; }
    static bool IsEnabled() { return s_Enabled; }

    void FrameLoop(BattleData& battle);

private:
    enum class Step { WaitFirstHand, WaitNextHand, Done };

    Step m_Step = Step::WaitFirstHand;
    std::array<int32_t, 3> m_SeenHand{};
    int32_t m_SeenRefreshCount = 0;

    static inline bool s_Enabled = false;
};

}  // namespace game
