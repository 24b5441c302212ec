#pragma once

namespace game {

// Makes the framework's components known to the engine's file readers. Start-up calls it
// before the boot scene loads; test fixtures call it too. Calling it again does nothing.
void RegisterFrameworkTypes();

}  // namespace game
