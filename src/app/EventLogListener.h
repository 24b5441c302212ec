#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/EventListener.h"

namespace game {

// Writes an info line for each event of the game server that a player of a headless run wants
// to see (the login data, the scene entered, the nick name, a level up, a kick-out, a
// reconnection, a change of the deck in use or its cards, the mailbox, new mail, awards, role
// notices, a reward claimed, a timed offer, the friends, the received friend applications, the
// blacklist, battle-scene chat lines and emoji, the competition teams; in a battle its base
// information, state, hand, money, stage slots, both stages, towers and synergy groups; the
// battle-royale room's state, players, ranking and wins), with what the stores then hold. The
// stores themselves write no such lines. It registers itself as the bus's EventListener for as long
// as it exists.
//
// Beside those lines it tells the session's story in lines of their own ("story: ..."): the lobby
// entered, the lobby's stores arrived with their counts, the match queue joined, each battle's
// start, each card deployed on either side, the finish, the result window and the way back to
// the lobby. The finish and the result window come with no event, so it also looks at the battle
// store and the windows once per rendered frame.
class EventLogListener : public EventListener {
public:
    EventLogListener();
    ~EventLogListener() override;
    EventLogListener(const EventLogListener&) = delete;
    EventLogListener& operator=(const EventLogListener&) = delete;

    void OnEvent(int32_t evt) override;
    void FrameLoop();

private:
    void TellStory(int32_t evt);
    void TellDeployedCards();

    bool m_LobbyEntered = false;
    bool m_InBattle = false;
    bool m_FinishTold = false;
    bool m_ResultTold = false;
    std::size_t m_ToldMails = 0;
    bool m_FriendsTold = false;
    // The stage entries (card and unit) already told in this battle.
    std::vector<std::pair<int32_t, uint32_t>> m_ToldCards;
};

}  // namespace game
