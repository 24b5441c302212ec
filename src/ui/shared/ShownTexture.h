#pragma once
#include <cstdint>
#include <optional>

#include "ui/core/UICommonFun.h"

namespace platform::ui {
class Loader;
}  // namespace platform::ui

namespace game {

// A UI texture a window shows in a loader while it is on screen: every counted load is given
// back exactly once, when the window hides or, when it is destroyed while shown, then.
class ShownTexture {
public:
    explicit ShownTexture(int32_t resID) : m_ResID(resID) {}
    ShownTexture(const ShownTexture&) = delete;
    ShownTexture& operator=(const ShownTexture&) = delete;

    // Loads the texture into the loader, with the nine-slice grid when one is given; a load the
    // resource manager counts is remembered.
    void Load(platform::ui::Loader* loader,
              std::optional<UICommonFun::Scale9Grid> grid = std::nullopt);
    // Gives back every remembered load.
    void Release();

private:
    int32_t m_ResID;
    int32_t m_Loads = 0;
};

}  // namespace game
