#pragma once

namespace zvtest {

// Puts every process-wide object that outlives a test back as a fresh process has it: the
// engine's clock, log and main-thread queue, the settings, the outside services and their
// stand-ins, the session key, the login flags, and the registrations the application makes at
// start (the window types). Every fixture calls it in SetUp, and in TearDown after its parts are
// gone, instead of scrubbing singletons by hand.
void ResetGlobals();

}  // namespace zvtest
