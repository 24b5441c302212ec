#pragma once
#include <string>

namespace game {

// The content-delivery root of remote assets, announced by the version server, and the rewrite
// of remote asset locations onto it.
class AddressableResURLUtil {
public:
    static void SetCDN_ROOT_URL(const std::string& url);
    static std::string GetCDN_ROOT_URL();
    // Installs CustomTransform as the asset system's transform of location ids.
    static void SetInternalIdTransform();
};

}  // namespace game
