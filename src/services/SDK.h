#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform::ui {
struct Font;
}

namespace game {

// The game's single door to the outside services: crash reporter, publisher bridge, analytics,
// chat service, HTTP requests and the stored settings.
class SDK {
public:
    using FontCallback = std::function<void(const platform::ui::Font* font, bool isDefault)>;

    static SDK& Ins();
    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;

    // Starts the outside services in their order.
    void Init();
    // Stops them in the reverse order; safe to run twice and before Init.
    void UnInit();

    // Hands the two built-in fonts to cb (the default one first); nothing on a preload.
    void GetFont(bool isPreLoad, const FontCallback& cb);

    // Asks the publisher to log the player in.
    void Login();

private:
    SDK() = default;
};

}  // namespace game
