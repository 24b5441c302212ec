#include "platform/assets/AssetFetch.h"

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>

namespace platform::assets {

namespace {

struct Body {
    std::vector<uint8_t>* m_Bytes;
    bool m_TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    if (body->m_Bytes->size() + n > AssetFetch::kMaxAssetBytes) {
        body->m_TooLarge = true;
        return 0;  // ends the transfer
    }
    body->m_Bytes->insert(body->m_Bytes->end(), data, data + n);
    return n;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool AssetFetch::ReadFile(const std::string& path, std::vector<uint8_t>& bytes,
                          std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "not found";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read";
        return false;
    }
    if (size > kMaxAssetBytes) {
        error = "too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.resize(static_cast<std::size_t>(size));
    if (!in ||
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        bytes.clear();
        error = "cannot read";
        return false;
    }
    return true;
}

bool AssetFetch::FetchHttp(const std::string& url, std::vector<uint8_t>& bytes,
                           std::string& error) {
    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = "no transfer handle";
        return false;
    }
    Body body{&bytes};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        bytes.clear();
        error = body.m_TooLarge ? std::string("too large") : std::string(curl_easy_strerror(rc));
        return false;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        bytes.clear();
        error = "HTTP status " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace platform::assets
