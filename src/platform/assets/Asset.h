#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::assets {

// One loaded asset: text assets, textures, sounds and fonts are all opaque bytes here.
struct Asset {
    // The file name of its location without the extension ("CardGroup" for "CardGroup.bytes").
    std::string m_Name;
    // The address it was loaded by.
    std::string m_Address;
    std::vector<uint8_t> m_Bytes;

    std::string_view GetText() const {
        return {reinterpret_cast<const char*>(m_Bytes.data()), m_Bytes.size()};
    }
};

// Where an address leads: the location id is a path inside the package folder or a remote id
// (an http://, https:// or file:// URL) that the location-id transform may rewrite.
struct AssetLocation {
    std::string m_PrimaryKey;
    std::string m_InternalId;
};

}  // namespace platform::assets
