#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Component.h"

namespace platform::ui {

// A component with a title and its colour (shown by its text-field child "title") and an icon
// URL (shown by its loader child "icon"); it does nothing when tapped.
class Label : public Component {
public:
    const char* KindName() const override { return "label"; }

    // The title child's text; what was set last when there is no such child.
    const std::string& title() const;
    void SetTitle(std::string title);
    // The URL its loader child "icon" shows; what was set last when there is no such child.
    const std::string& icon() const;
    void SetIcon(std::string url);
    // 0xRRGGBB, as text fields take it.
    uint32_t titleColor() const;
    void SetTitleColor(uint32_t rgb);

private:
    std::string m_Title;
    std::string m_Icon;
    uint32_t m_TitleColor = 0x000000;
};

// Shows the text in the holder's text-field child of that name; false without one.
bool SetChildText(Component& holder, std::string_view child, const std::string& text);

}  // namespace platform::ui
