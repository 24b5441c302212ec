/*
 * Loads one asset into a byte vector, either from a regular file or over HTTP. Both ways block,
 * apply the same size limit and report failure as false with a short reason. The HTTP way lets
 * libcurl push the body in pieces through a callback, which enforces the limit as the data
 * arrives.
 */
#include "platform/assets/AssetFetch.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>

namespace platform::assets {

namespace {

struct Body {
    std::vector<uint8_t>* m_Bytes;
    bool m_TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    // Checked before each piece is added, so the vector never grows past the limit, whatever
    // length the server announced.
    if (body->m_Bytes->size() + n > AssetFetch::kMaxAssetBytes) {
        body->m_TooLarge = true;
        return 0;  // ends the transfer
    }
    body->m_Bytes->insert(body->m_Bytes->end(), data, data + n);
    return n;
}

// Fetches may start on several worker threads at once; call_once makes the global set-up run a
// single time and the others wait for it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool AssetFetch::ReadFile(const std::string& path, std::vector<uint8_t>& bytes,
                          std::string& error) {
    // One open, fstat, read and close per file: a bulk load reads dozens of small files, and the
    // path walks and stream set-up of a library reader cost more than the bytes. Opened without
    // blocking, so that a pipe at the path is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // The open failed, so a second look tells a regular file that cannot be opened from a path
        // with no such file.
        struct stat st {};
        const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        error = regular ? "cannot read" : "not found";
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot read";
        return false;
    }
    // A directory can be opened for reading too, and is refused here.
    if (!S_ISREG(st.st_mode)) {
        error = "not found";
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size > kMaxAssetBytes) {
        error = "too large";
        return false;
    }
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 means the file became shorter after fstat; that fails the load instead of
        // leaving zero bytes at the end. An empty file skips the loop and succeeds.
        if (n <= 0) {
            bytes.clear();
            error = "cannot read";
            return false;
        }
        got += static_cast<std::size_t>(n);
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
    // The body is appended to bytes, so the caller must pass it empty.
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
        // Stopping from the callback reaches curl as a write error, so the flag supplies the real
        // reason.
        error = body.m_TooLarge ? std::string("too large") : std::string(curl_easy_strerror(rc));
        return false;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Curl reports success for any completed answer, including a 404 or a redirect, whose body
    // must not pass for the asset.
    if (status != 200) {
        bytes.clear();
        error = "HTTP status " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace platform::assets
