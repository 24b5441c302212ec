#pragma once
#include <string>
#include <unordered_map>

#include "platform/ui/Font.h"

namespace platform::ui {

// The UI toolkit's fonts: dynamic fonts registered under a name, and the name of the font that
// texts use unless they name another. Main thread only.
class FontRegistry {
public:
    static FontRegistry& Instance();

    void RegisterDynamicFont(const std::string& name, const Font& font);
    void UnregisterFont(const std::string& name);
    bool HasFont(const std::string& name) const;

    // Empty until the game sets one.
    const std::string& GetDefaultFontName() const { return m_DefaultFontName; }
    void SetDefaultFontName(const std::string& name) { m_DefaultFontName = name; }

    // No fonts and no default name.
    void Reset();

private:
    std::unordered_map<std::string, Font> m_Fonts;
    std::string m_DefaultFontName;
};

}  // namespace platform::ui
