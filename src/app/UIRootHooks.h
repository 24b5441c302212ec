#pragma once

namespace game {

// Gives the UI root its calls upward (the main camera's fit and the lobby fight's drivers) and
// the notice layer its reach into the player store's queue of rank notices. Safe to run more
// than once; RemoveUIRootHooks leaves both without them.
void InstallUIRootHooks();
void RemoveUIRootHooks();

}  // namespace game
