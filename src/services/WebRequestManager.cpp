/*
 * Runs the client's GET requests on one worker thread around a single libcurl multi handle and
 * hands their results back to the main thread. SendWebRequest queues a Request under m_Lock and
 * wakes the worker; Run takes the queue over, configures an easy handle per request, drives the
 * transfers, and posts the mapped code and text through MainThread. Init must come before sending,
 * because the running thread is what marks the component as started. UnInit joins the worker
 * before it frees the multi handle, and clears the shared m_Alive flag so that results already
 * posted are dropped. Requests with the pinned-key check add an OpenSSL verify callback that
 * inspects the server's own certificate during the handshake.
 */
#include "services/WebRequestManager.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>

#include "core/Config.h"
#include "core/ZvLog.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThread.h"
#include "services/ASpecificKeyCertificates.h"

namespace game {

// One transfer with everything libcurl points into while it runs: the header list, the error
// buffer, the key check and the object itself as callback data. It is held by unique_ptr, so its
// address stays the same when it moves from m_Pending to Run's list.
struct WebRequestManager::Request {
    CURL* m_Easy = nullptr;
    curl_slist* m_Headers = nullptr;
    std::string m_Url;
    std::string m_CaFile;
    WebRequestCallback m_Callback;
    // Set only for requests with the pinned-key check; null means ordinary TLS or plain HTTP.
    std::unique_ptr<ASpecificKeyCertificates> m_Check;
    std::string m_Body;
    std::string m_StatusLine;
    bool m_BodyTooLarge = false;
    // Starts zeroed, so an empty first character tells ErrorText that libcurl wrote no detail.
    char m_Error[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list and the other members.
    // m_Easy is null for a request that was never started, and freeing a null list does nothing.
    ~Request() {
        if (m_Easy != nullptr) {
            curl_easy_cleanup(m_Easy);
        }
        curl_slist_free_all(m_Headers);
    }
};

namespace {

using Request = WebRequestManager::Request;

int CheckIndex() {
    // Reserved once per process, as a function static, so that OnSslContext and VerifyPinnedKey
    // use the same slot.
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// Taking fewer bytes than offered stops the transfer, so an endless answer never fills memory.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    const size_t bytes = size * count;
    // The limit itself is still accepted: with 8388600 bytes held, a chunk of 8 reaches 8388608
    // and is kept, while a chunk of 9 is refused. The refusal makes libcurl end the transfer with
    // CURLE_WRITE_ERROR, and the flag lets ErrorText name the real reason.
    if (request->m_Body.size() + bytes > static_cast<size_t>(WebRequestManager::kMaxBodyBytes)) {
        request->m_BodyTooLarge = true;
        return 0;
    }
    request->m_Body.append(data, bytes);
    return bytes;
}

// Keeps the status line, so that an error status names itself.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    // Called once per header line; if several status lines arrive, such as an interim answer
    // before the final one, the last one stays.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
            line.pop_back();
        }
        static_cast<Request*>(user)->m_StatusLine = line;
    }
    return size * count;
}

// Runs inside the TLS handshake for every certificate of the chain, after OpenSSL's own check.
int VerifyPinnedKey(int preverifyOk, X509_STORE_CTX* store) {
    // The pin is an extra condition: a certificate OpenSSL has already rejected stays rejected,
    // whatever its key.
    if (preverifyOk == 0) {
        return 0;
    }
    // Depth 0 is the server's own certificate. Issuers above it pass on OpenSSL's verdict alone,
    // since the pinned key is compared with the server's certificate only.
    if (X509_STORE_CTX_get_error_depth(store) != 0) {
        return 1;
    }
    auto* ssl =
        static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* check = ssl != nullptr ? static_cast<const ASpecificKeyCertificates*>(
                                       SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), CheckIndex()))
                                 : nullptr;
    X509* certificate = X509_STORE_CTX_get_current_cert(store);
    // Without the check object or the certificate the handshake is refused, so a lookup that fails
    // cannot let a connection through unchecked.
    if (check == nullptr || certificate == nullptr) {
        return 0;
    }
    // Called with null, i2d_X509 only returns the DER length; the second call writes the bytes.
    // That call advances the pointer it is given, hence the separate cursor.
    int length = i2d_X509(certificate, nullptr);
    if (length <= 0) {
        return 0;
    }
    std::vector<uint8_t> der(static_cast<std::size_t>(length));
    unsigned char* cursor = der.data();
    i2d_X509(certificate, &cursor);
    if (!check->ValidateCertificate(der)) {
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    return 1;
}

// libcurl calls this before the handshake with its SSL_CTX. The user pointer is the request's
// m_Check, stored in the context so that VerifyPinnedKey can find it; the Request owns it and
// outlives the easy handle.
CURLcode OnSslContext(CURL*, void* context, void* user) {
    auto* ctx = static_cast<SSL_CTX*>(context);
    SSL_CTX_set_ex_data(ctx, CheckIndex(), user);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, VerifyPinnedKey);
    return CURLE_OK;
}

std::string ErrorText(const Request& request, CURLcode code) {
    if (request.m_BodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return "answer larger than " + std::to_string(WebRequestManager::kMaxBodyBytes) + " bytes";
    }
    // Prefers the detail libcurl wrote for this transfer over the general text of the code.
    return request.m_Error[0] != '\0' ? std::string(request.m_Error) : curl_easy_strerror(code);
}

std::string StatusText(const Request& request, long status) {
    return request.m_StatusLine.empty() ? "HTTP/1.1 " + std::to_string(status)
                                        : request.m_StatusLine;
}

// The address without its query, which carries the account.
std::string LoggedUrl(const std::string& url) {
    // Without either character find_first_of gives npos and the whole address is kept;
    // "list?a=1#b" becomes "list".
    return url.substr(0, url.find_first_of("?#"));
}

// The outcome of a finished transfer as a result code and text.
std::pair<int32_t, std::string> MapResult(Request& request, CURLcode code) {
    switch (code) {
        case CURLE_OK: {
            long status = 0;
            curl_easy_getinfo(request.m_Easy, CURLINFO_RESPONSE_CODE, &status);
            // CURLE_OK only means that the transfer completed, so the HTTP status still decides:
            // 404 gives code 3 with its status line, 302 gives code 3 with the redirect note, 204
            // succeeds with an empty body.
            if (status >= 400) {
                return {WebRequestManager::kProtocolError, StatusText(request, status)};
            }
            // Redirects are not followed: the answer asked for is not in this one.
            if (status >= 300) {
                return {WebRequestManager::kProtocolError,
                        StatusText(request, status) + " (redirect not followed)"};
            }
            // Moves the body out, so MapResult can be called only once per request.
            return {WebRequestManager::kSuccess, std::move(request.m_Body)};
        }
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return {WebRequestManager::kConnectionError, ErrorText(request, code)};
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP_RETURNED_ERROR:
            return {WebRequestManager::kProtocolError, ErrorText(request, code)};
        // The size limit lands here by both routes: OnBody's refusal as CURLE_WRITE_ERROR, and a
        // length announced as too large as CURLE_FILESIZE_EXCEEDED.
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_OUT_OF_MEMORY:
            return {WebRequestManager::kDataProcessingError, ErrorText(request, code)};
        default:
            return {WebRequestManager::kUnknown, "unknown"};
    }
}

}  // namespace

WebRequestManager& WebRequestManager::Ins() {
    static WebRequestManager ins;
    return ins;
}

WebRequestManager::WebRequestManager()
    : m_PinnedPublicKey(Config::ASPECIFIC_KEY_CERTIFICATES_PUBLIC_KEY) {}

// Destroying a thread that is still joinable terminates the program, so the worker is joined here
// if it still runs.
WebRequestManager::~WebRequestManager() {
    UnInit();
}

void WebRequestManager::SetASpecificKeyCertificatesPublicKey(std::string publicKey) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PinnedPublicKey = std::move(publicKey);
}

void WebRequestManager::Init() {
    if (IsInit()) {
        return;
    }
    // libcurl's global set-up runs once per process; later Init calls after an UnInit reuse its
    // result.
    static const bool global = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    m_Multi = global ? curl_multi_init() : nullptr;
    if (m_Multi == nullptr) {
        ZvLog::Error("web request manager init failed.");
        return;
    }
    // Both must be set before the thread starts, since Run reads them. Each start gets its own
    // m_Alive, so a result left over from an earlier run stays dropped after a restart.
    m_Stop = false;
    m_Alive = std::make_shared<std::atomic<bool>>(true);
    m_Worker = std::thread([this] { Run(); });
}

void WebRequestManager::UnInit() {
    if (!IsInit()) {
        return;
    }
    // The flag is set before the wake-up, so the worker leaves its poll and sees it at once
    // instead of after up to a second.
    m_Stop = true;
    curl_multi_wakeup(m_Multi);
    m_Worker.join();
    *m_Alive = false;
    // Only after the join: until then the worker still uses the multi handle, and Run detaches its
    // remaining transfers before it returns.
    curl_multi_cleanup(m_Multi);
    m_Multi = nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Pending.clear();
}

bool WebRequestManager::SendWebRequest(const std::string& url, WebRequestCallback callback,
                                       bool isASpecificKeyCertificates) {
    if (!callback || url.empty()) {
        return false;
    }
    if (!IsInit()) {
        ZvLog::Error("web request manager not started.");
        return false;
    }
    auto request = std::make_unique<Request>();
    request->m_Url = url;
    request->m_CaFile = Config::GetSERVER_LIST_CA_FILE();
    request->m_Callback = std::move(callback);
    std::lock_guard<std::mutex> lock(m_Lock);
    // The lock also covers the key, which SetASpecificKeyCertificatesPublicKey may replace.
    if (isASpecificKeyCertificates) {
        request->m_Check = std::make_unique<ASpecificKeyCertificates>(m_PinnedPublicKey);
    }
    m_Pending.push_back(std::move(request));
    // May be called from another thread than the one polling. If the worker is not in its poll
    // yet, the next poll returns immediately, so the request does not wait out the second.
    curl_multi_wakeup(m_Multi);
    return true;
}

void WebRequestManager::Run() {
    CURLM* multi = static_cast<CURLM*>(m_Multi);
    std::vector<std::unique_ptr<Request>> running;
    while (!m_Stop) {
        std::vector<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Takes the whole queue in one swap, so that senders are not blocked while the handles
            // are configured.
            fresh.swap(m_Pending);
        }
        for (auto& request : fresh) {
            CURL* easy = curl_easy_init();
            if (easy == nullptr) {
                continue;
            }
            request->m_Easy = easy;
            request->m_Headers =
                curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(easy, CURLOPT_URL, request->m_Url.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->m_Headers);
            // Covers the whole transfer, connecting included. It is read when the worker starts
            // the request, so a change by SetTimeoutMs does not touch transfers already running.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_RequestTimeoutMs));
            // Keeps libcurl from using signals for its time-outs, which do not suit a process with
            // several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // A redirect could lead a certificate-checked request to clear text or elsewhere;
            // the server list is asked at its one address, so none is followed.
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            // Refuses a body whose announced length is too large before reading it; OnBody catches
            // those that announce none.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(kMaxBodyBytes));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->m_Error);
            // Leads from a finished easy handle back to its Request below.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
            // Chain and host-name verification stay on in every mode.
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!request->m_CaFile.empty()) {
                curl_easy_setopt(easy, CURLOPT_CAINFO, request->m_CaFile.c_str());
            }
            if (request->m_Check) {
                // A pinned request only ever talks TLS, on a connection of its own whose
                // handshake ran the check (no reused connection, no resumed session).
                curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
                curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
                curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
                curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
                curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
                curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, request->m_Check.get());
            } else {
                curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            }
            curl_multi_add_handle(multi, easy);
            running.push_back(std::move(request));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Request* done = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
            // Copied before the handle is removed, because the message is no longer valid after
            // that.
            CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            auto it = std::find_if(running.begin(), running.end(),
                                   [done](const auto& r) { return r.get() == done; });
            if (it == running.end()) {
                continue;
            }
            std::unique_ptr<Request> finished = std::move(*it);
            running.erase(it);
            auto [result, text] = MapResult(*finished, code);
            // The caller hears only a code (and for an unknown outcome "unknown"); the log keeps
            // what went wrong, from the transfer or the TLS handshake.
            if (result != kSuccess) {
                // An HTTP error status arrives with CURLE_OK and is described by text; for a
                // failed transfer ErrorText is asked again, since text may be just "unknown".
                const std::string reason = code == CURLE_OK ? text : ErrorText(*finished, code);
                ZvLog::Info("web request failed: " + LoggedUrl(finished->m_Url) + " code " +
                            std::to_string(result) + ": " + reason);
            }
            WebRequestCallback callback = std::move(finished->m_Callback);
            // The transfer's resources go before the caller hears of the result.
            finished.reset();
            // The lambda holds its own reference to m_Alive and tests it on the main thread, so a
            // result posted before UnInit but run after it does not reach the caller.
            platform::engine::MainThread::Instance().Post(
                [alive = m_Alive, callback = std::move(callback), result = result,
                 text = std::move(text)] {
                    if (*alive) {
                        callback(result, text);
                    }
                });
        }
        // Sleeps until a transfer has activity, libcurl has a timer due or a wake-up comes, and at
        // most 1000 ms.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // An easy handle must leave the multi handle before it is cleaned up, which happens when
    // running is destroyed on return. The callbacks of these requests are not called.
    for (auto& request : running) {
        curl_multi_remove_handle(multi, request->m_Easy);
    }
}

void WebRequestManager::SetApplicationBackgroundLoadingPriority(bool high) {
    using platform::engine::Application;
    using platform::engine::ThreadPriority;
    Application::Instance().SetBackgroundLoadingPriority(high ? ThreadPriority::High
                                                              : ThreadPriority::BelowNormal);
}

}  // namespace game
