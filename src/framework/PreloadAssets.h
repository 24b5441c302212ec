#pragma once

namespace game {

// The home scene's card display: the cards shown on the lobby's display slots. It exists while
// the home scene shows it; the map change tells it when the home map is entered and left. The
// display itself comes with the home-scene work; until then entering and leaving only reach
// this shell. Main thread only.
class PreloadAssets {
public:
    PreloadAssets();
    virtual ~PreloadAssets();
    PreloadAssets(const PreloadAssets&) = delete;
    PreloadAssets& operator=(const PreloadAssets&) = delete;

    // The display of the running home scene, or null.
    static PreloadAssets* Instance() { return s_Instance; }

    // The home map was entered: load the cards of the display slots.
    virtual void InitLoad() {}
    // Another map was entered: let the display's cards go.
    virtual void UnloadCards() {}

private:
    static inline PreloadAssets* s_Instance = nullptr;
};

}  // namespace game
