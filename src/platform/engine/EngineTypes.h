#pragma once

namespace platform::engine {

// The engine's own component types (animation, renderers, particles, lines, camera, audio) and
// asset types (clips, controllers, materials, textures, audio clips) for the file readers. Every
// player registers them as it starts; the first time counts.
class EngineTypes {
public:
    static void Register();
};

}  // namespace platform::engine
