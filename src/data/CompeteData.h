#pragma once

namespace game {

// The competition store: the player's competition teams. Its state survives every clear of the
// other stores, so it has no ClearData.
class CompeteData {};

}  // namespace game
