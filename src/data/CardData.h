#pragma once

namespace game {

// The card store: the player's cards, skins, decks and companions.
class CardData {
public:
    // Back to the empty state between logins.
    void ClearData();
};

}  // namespace game
