#pragma once

namespace game {

// Gives the UI root its calls upward: the main camera's fit and the lobby fight's drivers.
// Safe to run more than once; RemoveUIRootHooks leaves the UI root without them.
void InstallUIRootHooks();
void RemoveUIRootHooks();

}  // namespace game
