#pragma once

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

// A new component of a package item on a view that overlays the battlefield (a head bar, a
// combat label): named after the item and untouchable, so taps go through it to the battle
// screen. Null without a toolkit or a view, or while the package is not loaded (a UI without
// its packages draws nothing); a loaded package without the item is a bind miss.
platform::ui::Component* AddOverlayItem(platform::ui::Component* view, const char* package,
                                        const char* item);

}  // namespace game
