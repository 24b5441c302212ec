#pragma once

namespace game {

// Fills the window class table with the class of every built window (the registry knows
// windows only by id) and installs what the registry reads of the application and the stores.
// Safe to run more than once.
void RegisterWindows();

}  // namespace game
