/*
 * Keeps one table of fonts for the whole process, keyed by name. Registering copies the font over
 * any namesake; unregistering leaves the default name as it is, even when it named that font.
 */
#include "platform/ui/FontRegistry.h"

namespace platform::ui {

FontRegistry& FontRegistry::Instance() {
    static FontRegistry instance;
    return instance;
}

void FontRegistry::RegisterDynamicFont(const std::string& name, const Font& font) {
    m_Fonts[name] = font;
}

void FontRegistry::UnregisterFont(const std::string& name) {
    m_Fonts.erase(name);
}

bool FontRegistry::HasFont(const std::string& name) const {
    return m_Fonts.count(name) != 0;
}

void FontRegistry::Reset() {
    m_Fonts.clear();
    m_DefaultFontName.clear();
}

}  // namespace platform::ui
