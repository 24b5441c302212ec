/*
 * Keeps one static root address and puts it in front of remote asset ids. The transform reads the
 * root at each call, so a root set after installation applies to later calls.
 */
#include "services/AddressableResURLUtil.h"

#include "platform/assets/AssetSystem.h"

namespace game {

std::string AddressableResURLUtil::CDN_ROOT_URL;

void AddressableResURLUtil::SetCDN_ROOT_URL(const std::string& url) {
    CDN_ROOT_URL = url;
}

std::string AddressableResURLUtil::GetCDN_ROOT_URL() {
    return CDN_ROOT_URL;
}

void AddressableResURLUtil::SetInternalIdTransform() {
    platform::assets::AssetSystem::Instance().SetInternalIdTransform(&CustomTransform);
}

std::string AddressableResURLUtil::CustomTransform(
    const platform::assets::AssetLocation& location) {
    const std::string& id = location.m_InternalId;
    if (CDN_ROOT_URL.empty() || !id.starts_with("http")) {
        return id;
    }
    // The first match counts: with root "R", "httpX_res/a" becomes "R_res/a".
    std::size_t at = id.find(REPLACE_SRTING);
    if (at == std::string::npos || at == 0) {
        return id;
    }
    return CDN_ROOT_URL + id.substr(at);
}

}  // namespace game
