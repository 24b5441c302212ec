#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

// A font asset as the UI toolkit registers it: its name and its opaque bytes.
struct Font {
    std::string m_Name;
    std::vector<uint8_t> m_Bytes;
};

}  // namespace platform::ui
