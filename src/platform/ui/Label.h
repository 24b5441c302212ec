#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Component.h"

namespace platform::ui {

// A component with a title, a title colour and an icon URL (what its children "title" and
// "icon" show); it does nothing when tapped.
class Label : public Component {
public:
    const char* KindName() const override { return "label"; }

    const std::string& title() const { return m_Title; }
    void SetTitle(std::string title) { m_Title = std::move(title); }
    const std::string& icon() const { return m_Icon; }
    void SetIcon(std::string url) { m_Icon = std::move(url); }
    // 0xRRGGBB, as text fields take it.
    uint32_t titleColor() const { return m_TitleColor; }
    void SetTitleColor(uint32_t rgb) { m_TitleColor = rgb; }

private:
    std::string m_Title;
    std::string m_Icon;
    uint32_t m_TitleColor = 0x000000;
};

}  // namespace platform::ui
