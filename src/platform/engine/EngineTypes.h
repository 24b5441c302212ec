#pragma once

namespace platform::engine {

// The engine's own component types (animation, renderers, particles, lines, camera, audio) for
// the file readers. Every player registers them as it starts; the first time counts. (Its asset
// types are known to the asset system's table from its first use.)
class EngineTypes {
public:
    static void Register();
};

}  // namespace platform::engine
