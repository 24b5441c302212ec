#pragma once

namespace game {

// The client's door to the addressable asset system: text assets, textures, UI textures, UI
// sounds and fonts by address, and the two hot-patch assets loaded at start-up.
class Loader {
public:
    static Loader& Ins();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    void Init();
    // Releases nothing and keeps the caches.
    void UnInit();

    // Started at start-up without being awaited.
    void LoadFixPatchGameLogic();
    void LoadFixPatchGameCorvex();

private:
    Loader() = default;
};

}  // namespace game
