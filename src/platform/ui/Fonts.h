#pragma once
#include <string>
#include <unordered_map>

#include "platform/ui/Font.h"

namespace platform::ui {

// The toolkit's fonts: fonts registered under a name, and the name of the font texts use unless
// they name another. Text sizes do not depend on the font. Main thread only.
class Fonts {
public:
    // A font already registered under the name is replaced.
    void Register(const Font& font, const std::string& name);
    void Unregister(const std::string& name);
    // Null when no font has the name.
    const Font* Get(const std::string& name) const;
    bool Has(const std::string& name) const { return Get(name) != nullptr; }

    // Empty until the game sets one.
    const std::string& DefaultName() const { return m_DefaultName; }
    void SetDefault(const std::string& name) { m_DefaultName = name; }

private:
    std::unordered_map<std::string, Font> m_Fonts;
    std::string m_DefaultName;
};

}  // namespace platform::ui
