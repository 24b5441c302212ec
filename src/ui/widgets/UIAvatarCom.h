#pragma once
#include <cstdint>
#include <functional>

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

// Fills an avatar component (a head picture in a head frame) from a player's head index and
// head-frame id, resolves other players through the role cache, and sets what a tap on the
// avatar does: every operation but RefreshImg replaces the component's tap handlers, so at most
// one action is attached. Static: nothing is kept between calls.
class UIAvatarCom {
public:
    using ClickEvent = std::function<void(uint32_t playerID)>;

    static constexpr const char* pkg = "avatar/";
    static constexpr const char* kPkgUrl = "ui://avatar/";
    static constexpr const char* UNKNOWN_ICON = "ui://avatar/i_txty";
    static constexpr const char* DEFAULT_ICON = "ui://avatar/i_tx4";
    static constexpr const char* DEFAULT_FRAME = "ui://avatar/i_wjtxk0";
    static constexpr const char* DEFAULT_PET_ICON = "ui://avatar/i_pet0";

    // A head the caller knows: a tap calls fnClick with 0 when one is given.
    static void AvatarComRender(int32_t headIndex, int32_t headBoxIndex,
                                platform::ui::Component* com, ClickEvent fnClick);
    // Draws only: a card's icon as the head (above 0), the unknown head (below 0), or for 0 the
    // head picture the role cache holds for the player; the frame of a head-box row.
    static void RefreshImg(int32_t headIndex, int32_t headBoxIndex, platform::ui::Component* com,
                           uint32_t playerID);
    // Another player by id: a tap calls fnClick, else opens the player's profile. A role not in
    // the cache is asked for and drawn with the default head and frame meanwhile.
    static void PlayerComRender(uint32_t playerID, int32_t centerID, platform::ui::Component* com,
                                ClickEvent fnClick);
    static void PetComRender(int32_t petID, platform::ui::Component* com);
    // Opens the other-player profile of the player.
    static void DefaultClickPlayerCom(uint32_t playerID);
    // A member of a team-competition list: an empty place (0), a player (the client player
    // without a tap action) or a dummy (no tap action).
    static void CompeteMemberComRender(uint32_t uMemberID, platform::ui::Component* com,
                                       ClickEvent fnClick);

private:
    // Hides "lv" and drops the tap handlers.
    static void Clear(platform::ui::Component* com);
};

}  // namespace game
