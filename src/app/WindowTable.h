#pragma once

namespace game {

// Registers the type of every built window with the window registry, which knows windows only
// by id. Safe to run more than once.
void RegisterWindows();

}  // namespace game
