#pragma once

namespace platform::engine {

// The memory manager the game asks to collect after a scene change. Objects here are freed as
// they are destroyed, so there is nothing left to collect.
class Gc {
public:
    static void Collect() {}
};

}  // namespace platform::engine
