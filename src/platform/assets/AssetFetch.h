#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::assets {

// Reads the bytes of one asset. Blocking: the asset system calls these on its worker threads.
class AssetFetch {
public:
    // Larger assets are refused rather than read into memory.
    static constexpr std::size_t kMaxAssetBytes = 64u * 1024u * 1024u;
    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTransferTimeoutSeconds = 120;

    // A regular file; false with the reason in error.
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
    // An http(s) URL answered with status 200. Redirects are not followed: a redirect could lead
    // away from the remote root.
    static bool FetchHttp(const std::string& url, std::vector<uint8_t>& bytes, std::string& error);
};

}  // namespace platform::assets
