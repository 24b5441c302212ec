#pragma once

namespace game {

// The shop store: the shops' boxes and what the player bought of them.
class ShopData {
public:
    // Back to the empty state between logins.
    void ClearData();
};

}  // namespace game
