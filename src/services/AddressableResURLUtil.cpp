#include "services/AddressableResURLUtil.h"

namespace game {

namespace {
std::string g_CdnRootUrl;
}

void AddressableResURLUtil::SetCDN_ROOT_URL(const std::string& url) { g_CdnRootUrl = url; }
std::string AddressableResURLUtil::GetCDN_ROOT_URL() { return g_CdnRootUrl; }
void AddressableResURLUtil::SetInternalIdTransform() {}

}  // namespace game
