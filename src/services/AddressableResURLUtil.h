#pragma once
#include <string>

#include "platform/assets/Asset.h"

namespace game {

// The content-delivery root of remote assets, announced by the version server, and the rewrite
// of remote asset locations onto it, so the root can move without a new client. Main thread.
class AddressableResURLUtil {
public:
    // Separates a location id's movable front part from its fixed tail.
    static constexpr const char REPLACE_SRTING[] = "_res";
    // The current root; empty at start.
    static std::string CDN_ROOT_URL;

    static void SetCDN_ROOT_URL(const std::string& url);
    static std::string GetCDN_ROOT_URL();
    // Installs CustomTransform as the asset system's transform of location ids.
    static void SetInternalIdTransform();
    // The id to load for a location: an id that begins with "http" and holds "_res" after its
    // first character becomes the root followed by the tail from "_res" on; any other id, and
    // every id while the root is empty, stays as it is.
    static std::string CustomTransform(const platform::assets::AssetLocation& location);
};

}  // namespace game
