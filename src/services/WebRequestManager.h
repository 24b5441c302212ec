#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game {

// The client's HTTP requests (the server list). A request is a GET that a worker thread runs
// with libcurl; its result always comes back later, on the main thread, as one call of the
// caller's callback with a result code and a text. Stopping the component abandons the requests
// still running: their callbacks never run. Redirects are not followed (a redirect answers as a
// protocol error), so an answer always comes from the address asked, over the scheme asked; the
// reason of every failed request is logged at info level.
class WebRequestManager {
public:
    // code: 0 success (msg: the body), 1 still in progress, 2 connection error (no connection,
    // time-out, refused certificate), 3 protocol error (an HTTP error status), 4 data-processing
    // error, 1001 anything else (msg "unknown").
    using WebRequestCallback = std::function<void(int32_t code, const std::string& msg)>;

    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kInProgress = 1;
    static constexpr int32_t kConnectionError = 2;
    static constexpr int32_t kProtocolError = 3;
    static constexpr int32_t kDataProcessingError = 4;
    static constexpr int32_t kUnknown = 1001;
    static constexpr int32_t kTimeoutMs = 10000;
    // The largest body taken: far above any real server list; a longer answer is a
    // data-processing error, read no further than this.
    static constexpr int64_t kMaxBodyBytes = 8 * 1024 * 1024;

    static WebRequestManager& Ins();
    WebRequestManager(const WebRequestManager&) = delete;
    WebRequestManager& operator=(const WebRequestManager&) = delete;

    void Init();
    // Safe to run twice and before Init.
    void UnInit();
    bool IsInit() const { return m_Worker.joinable(); }

    // False, with nothing started, for a missing callback, an empty URL or a stopped component.
    // isASpecificKeyCertificates adds the pinned-key check (https only).
    bool SendWebRequest(const std::string& url, WebRequestCallback callback,
                        bool isASpecificKeyCertificates);

    // High while start-up and scene loads fetch assets, below normal otherwise.
    static void SetApplicationBackgroundLoadingPriority(bool high);

    // The request time-out; tests shorten it.
    void SetTimeoutMs(int32_t timeoutMs) { m_RequestTimeoutMs = timeoutMs; }
    // The key the pinned-key check compares with; starts as the compiled-in one.
    void SetASpecificKeyCertificatesPublicKey(std::string publicKey);

    struct Request;

private:
    WebRequestManager();
    ~WebRequestManager();
    void Run();

    std::thread m_Worker;
    void* m_Multi = nullptr;
    std::atomic<bool> m_Stop{false};
    std::atomic<int32_t> m_RequestTimeoutMs{kTimeoutMs};
    // Cleared when the component stops, so that results already queued are dropped.
    std::shared_ptr<std::atomic<bool>> m_Alive;
    std::mutex m_Lock;
    std::vector<std::unique_ptr<Request>> m_Pending;
    std::string m_PinnedPublicKey;
};

}  // namespace game
