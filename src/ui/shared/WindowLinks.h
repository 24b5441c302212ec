#pragma once
#include <cstdint>

namespace game {

// What a window of one feature asks of a window of another. The caller finds the window by id
// and casts it to the ask (UIWndManager::GetPanel<MatchButtonTarget>(UI_WND::WT_PrematchPanel)),
// so neither feature folder includes the other; a window not made yet, or made as a bare panel,
// gives nullptr and the ask is skipped as it was before.

// The pre-match window's match button, which the tutorial presses for the player.
class MatchButtonTarget {
public:
    virtual ~MatchButtonTarget() = default;
    virtual void OnMatchBtnClick() = 0;
};

// The battle screen's tip over its groups, which a tutorial step shows.
class GroupTipTarget {
public:
    virtual ~GroupTipTarget() = default;
    virtual void GuideShowGroupTip() = 0;
};

// The card detail's use button, which the tutorial presses to put its card in the deck.
class UseButtonTarget {
public:
    virtual ~UseButtonTarget() = default;
    virtual void OnUseBtnClick() = 0;
};

// The chat window's tabs: a profile's chat button switches a shown chat window to the
// conversation with that player.
class ChatTabTarget {
public:
    virtual ~ChatTabTarget() = default;
    virtual void ChangeTab(int32_t tabIndex, uint32_t friendID, uint32_t friendServerID) = 0;
};

// The season road's red dot for the season challenge, refreshed when the challenge window closes.
class SeasonChallengeRedTarget {
public:
    virtual ~SeasonChallengeRedTarget() = default;
    virtual void RefreshSeasonChallengeRed() = 0;
};

// The pack opening show's cards the player did not own yet, which the new card window presents
// one at a time as the player closes it.
class NewCardQueue {
public:
    virtual ~NewCardQueue() = default;
    // Takes the next card into cardID; false when none is left.
    virtual bool PopNewCard(int32_t& cardID) = 0;
};

}  // namespace game
