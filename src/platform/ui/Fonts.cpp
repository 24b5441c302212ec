/*
 * Stores copies of fonts by name. A pointer from Get stays valid while other fonts are added,
 * until its own name is unregistered.
 */
#include "platform/ui/Fonts.h"

namespace platform::ui {

void Fonts::Register(const Font& font, const std::string& name) {
    m_Fonts[name] = font;
}

void Fonts::Unregister(const std::string& name) {
    m_Fonts.erase(name);
}

const Font* Fonts::Get(const std::string& name) const {
    auto it = m_Fonts.find(name);
    return it == m_Fonts.end() ? nullptr : &it->second;
}

}  // namespace platform::ui
