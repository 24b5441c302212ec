#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

// The small null-safe setters the widgets draw with: each finds the named child (or controller)
// of the component through the binding helpers, so a layout that lacks it is recorded as a bind
// miss and the rest of the drawing goes on; every "ui://" URL set is checked against the
// loaded packages.
namespace UIComFill {

// The prefix followed by the 1-based entry of an image table; the prefix alone (a URL that shows
// nothing) for an index outside the table, so a bad row never reads outside it.
std::string TableUrl(std::string_view prefix, std::span<const char* const> table, int32_t index);

void SetUrl(const platform::ui::Component* com, std::string_view loader, const std::string& url);
void SetText(const platform::ui::Component* com, std::string_view field, const std::string& text);
void SetVisible(const platform::ui::Component* com, std::string_view child, bool visible);
void SetPage(const platform::ui::Component* com, std::string_view controller, int page);

}  // namespace UIComFill

}  // namespace game
