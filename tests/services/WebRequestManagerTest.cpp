/*
 * Runs the web request manager against a real HTTP or TLS server on the loopback address and
 * checks the code, the message and the thread of each callback. A case starts a LoopbackServer,
 * sends through Fetch and drains the main thread's queue until the answer arrives. Across the
 * cases, 0 stands for success, 2 for a failed connection, time-out or certificate check, 3 for an
 * HTTP status that is not accepted and 4 for a body over the cap. The manager and Config are
 * shared by the whole process, so the fixture sets them anew for each case. The last test checks
 * the key comparison alone, without a network.
 */
#include "services/WebRequestManager.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <optional>
#include <thread>

#include "core/Config.h"
#include "platform/engine/EngineLog.h"
#include "services/ASpecificKeyCertificates.h"
#include "testpeer/TestCertificate.h"
#include "tests/support/ServiceTestSupport.h"

using game::Config;
using game::WebRequestManager;

namespace {

// One loopback server (plain or TLS) with the routes the cases need.
class LoopbackServer {
public:
    // Registers the routes, then binds, then listens, so no request can meet a half-built server.
    // The handlers capture this, so the object has to stay where it was created.
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server) : m_Server(std::move(server)) {
        m_Server->Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_OkHits;
            m_ContentType = req.get_header_value("Content-Type");
            res.set_content("server list body", "text/plain");
        });
        m_Server->Get("/empty",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        // The body "boom" must not reach the caller: for a failed status the message is the status
        // line.
        m_Server->Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        // Sleeps up to 60 times 10 ms, about 600 ms, against a time-out of 200 ms in the case that
        // waits for it.
        m_Server->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Longer than the test's time-out, bounded so that the server can stop.
            for (int i = 0; i < 60 && !m_Stopping; ++i) {
                // The server's own slowness is the subject: a request that outlasts its limit.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            res.set_content("late", "text/plain");
        });
        // Both redirects lead back to this server's own port under the named scheme. Whether that
        // scheme would work there does not matter, as OkHits shows whether anyone followed.
        m_Server->Get("/to-http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(Url("http", "/ok"));
        });
        m_Server->Get("/to-https", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(Url("https", "/ok"));
        });
        // A body one byte over the cap, with its length announced.
        m_Server->Get("/over-cap", [](const httplib::Request&, httplib::Response& res) {
            // With the cap at 8388608 bytes this sends 8388609, the smallest body that has to be
            // refused.
            res.set_content(std::string(WebRequestManager::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        // A body without a length that would go on for 300 MB; counts what it got out.
        m_Server->Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            // The library calls this again for each chunk until it returns false. At 64 KB a chunk
            // the full 300 MB would take 4800 calls; a client that hangs up ends it earlier,
            // through the failed write.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, 'x');
                if (m_Stopping || m_Streamed >= 300ll * 1024 * 1024 ||
                    !sink.write(chunk.data(), chunk.size())) {
                    sink.done();
                    return false;
                }
                // Counted only after the write succeeded, so the sum is what was really handed to
                // the connection.
                m_Streamed += static_cast<int64_t>(chunk.size());
                return true;
            });
        });
        // One request per connection, so that stopping never waits on an idle keep-alive.
        m_Server->set_keep_alive_max_count(1);
        // Binding happens here and not on the thread, so the port is known before anyone asks for
        // a Url. The system picks a free one, which keeps servers running side by side apart.
        m_Port = m_Server->bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
        for (int i = 0; i < 2000 && !m_Server->is_running(); ++i) {
            // The server's thread is starting to listen (2 s end a hang).
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        // Has to come before the stop and the join: a handler still busy in "/slow" or "/endless"
        // leaves its loop on this flag, and the join would otherwise wait for it to run its
        // course.
        m_Stopping = true;
        m_Server->stop();
        m_Thread.join();
    }
    // The caller names the scheme because the server does not always want its own: a TLS server
    // also has to point at http for the downgrade case.
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    int Port() const { return m_Port; }
    std::string ContentType() const { return m_ContentType; }
    int OkHits() const { return m_OkHits; }
    int64_t Streamed() const { return m_Streamed; }

private:
    std::unique_ptr<httplib::Server> m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    // Atomic, like the two counters, because the handlers run on the server's threads while the
    // test's thread sets or reads the value.
    std::atomic<bool> m_Stopping{false};
    std::string m_ContentType;
    std::atomic<int> m_OkHits{0};
    std::atomic<int64_t> m_Streamed{0};
};

// The info line that names why a request failed.
bool FailureLogged(const std::string& reason) {
    // Severity, prefix and reason all have to be found in the same line, so a reason mentioned
    // elsewhere in the log does not count.
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        if (line.severity == platform::engine::EngineLog::Severity::Log &&
            line.text.find("web request failed: ") != std::string::npos &&
            line.text.find(reason) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct Result {
    // No case expects -1, so a result that was never filled in cannot pass for an answer.
    int32_t code = -1;
    std::string msg;
    // Taken inside the callback, to be compared later with the test's own thread.
    std::thread::id thread;
};

class WebRequestManagerTest : public zvtest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Config::ResetSettings();
        WebRequestManager::Ins().Init();
        // Cases change the time-out and the pinned key on the shared manager, so both are set back
        // before each one.
        WebRequestManager::Ins().SetTimeoutMs(WebRequestManager::kTimeoutMs);
        WebRequestManager::Ins().SetASpecificKeyCertificatesPublicKey("");
    }
    void TearDown() override {
        WebRequestManager::Ins().UnInit();
        Config::ResetSettings();
        ServiceTest::TearDown();
    }

    // Sends and waits on the main thread for the one callback.
    std::optional<Result> Fetch(const std::string& url, bool pinned) {
        // Stays empty until the callback fills it. If the wait ends without an answer the caller
        // gets an empty optional, which is why each case asserts has_value first.
        auto result = std::make_shared<std::optional<Result>>();
        // True only while SendWebRequest is running. A callback that sees it true was called
        // directly, before the caller could know that the request had been sent.
        bool inside = true;
        bool sent = WebRequestManager::Ins().SendWebRequest(
            url,
            [result, &inside](int32_t code, const std::string& msg) {
                EXPECT_FALSE(inside) << "the callback ran inside SendWebRequest";
                EXPECT_FALSE(result->has_value()) << "a second callback";
                *result = Result{code, msg, std::this_thread::get_id()};
            },
            pinned);
        inside = false;
        EXPECT_TRUE(sent);
        // Callbacks are delivered by draining the queue on this thread, so without this none would
        // ever run.
        zvtest::DrainUntil([&] { return result->has_value(); });
        // Gives a wrong second callback the chance to arrive and trip the check above.
        zvtest::DrainAll();
        return *result;
    }

    // Keeps the certificate and key files on disk for as long as a test's server and requests need
    // them.
    zvtest::TempDir m_CertDir;
};

TEST_F(WebRequestManagerTest, HttpOutcomesMapToTheirCodes) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    // Well below the 600 ms of "/slow", yet ample for the other routes on the loopback address.
    WebRequestManager::Ins().SetTimeoutMs(200);
    struct Case {
        std::string path;
        int32_t code;
        // Left out for the time-out, whose message is only searched for "timed out" and not
        // compared as a whole.
        std::optional<std::string> msg;
    } cases[] = {
        {"/ok", 0, "server list body"},
        {"/empty", 0, ""},
        {"/fail", 3, "HTTP/1.1 500 Internal Server Error"},
        {"/slow", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = Fetch(server.Url("http", c.path), false);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->code, c.code);
        EXPECT_EQ(result->thread, std::this_thread::get_id()) << "callback off the main thread";
        if (c.msg) {
            EXPECT_EQ(result->msg, *c.msg);
        } else {
            EXPECT_NE(result->msg.find("timed out"), std::string::npos) << result->msg;
        }
    }
    // Only "/ok" records the header, so this is about the first case: even a plain GET is sent
    // with the form content type.
    EXPECT_EQ(server.ContentType(), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestManagerTest, NobodyListeningIsAConnectionError) {
    int port = 0;
    {
        // Borrows a free port and gives it back at the end of the block, which leaves a port where
        // nothing listens any more.
        LoopbackServer closed(std::make_unique<httplib::Server>());
        port = closed.Port();
    }
    platform::engine::EngineLog::Instance().ClearRecent();
    // The query is there to be missed: the logged address has to end at "/ok".
    auto result = Fetch("http://127.0.0.1:" + std::to_string(port) + "/ok?ac=someone", false);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->code, 2);
    EXPECT_TRUE(FailureLogged("http://127.0.0.1:" + std::to_string(port) + "/ok code 2: "));
    EXPECT_TRUE(FailureLogged("Failed to connect to 127.0.0.1 port " + std::to_string(port)))
        << "the reason, not just the code";
    EXPECT_FALSE(zvtest::LogMentions("someone")) << "the query carries the account";
}

// Neither a downgrade to clear text nor any other redirect is followed.
TEST_F(WebRequestManagerTest, RedirectsAreRefused) {
    testpeer::TestCertificate certificate;
    ASSERT_TRUE(testpeer::TestCertificate::Generate(m_CertDir.Path(), "server", certificate));
    // The certificate is trusted as its own authority. Without this the two TLS cases would
    // already fail in the handshake with code 2 and never see a redirect.
    ASSERT_TRUE(Config::SetSetting("SERVER_LIST_CA_FILE", certificate.m_CertificateFile));
    LoopbackServer tls(std::make_unique<httplib::SSLServer>(certificate.m_CertificateFile.c_str(),
                                                            certificate.m_KeyFile.c_str()));
    LoopbackServer plain(std::make_unique<httplib::Server>());
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"https to http", tls.Url("https", "/to-http")},
        {"https to https", tls.Url("https", "/to-https")},
        {"http to https", plain.Url("http", "/to-https")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three cases log the same "302 Found", so an older line would satisfy the check for a
        // later case.
        platform::engine::EngineLog::Instance().ClearRecent();
        auto result = Fetch(c.url, false);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->code, 3);
        EXPECT_EQ(result->msg, "HTTP/1.1 302 Found (redirect not followed)");
        EXPECT_TRUE(FailureLogged("302 Found"));
    }
    // No request may have gone on to "/ok" on either server, whatever the callback reported.
    EXPECT_EQ(tls.OkHits() + plain.OkHits(), 0);
}

// Too long a body ends the request as a data-processing error, whether the server announced its
// length or not, and the client stops reading once the cap is passed.
TEST_F(WebRequestManagerTest, ABodyOverTheCapFailsWithoutBeingReadToItsEnd) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    // The first path announces its length, so it can be refused by the header; the second gives
    // none and can only be caught by counting what arrives.
    for (const char* path : {"/over-cap", "/endless"}) {
        SCOPED_TRACE(path);
        platform::engine::EngineLog::Instance().ClearRecent();
        auto result = Fetch(server.Url("http", path), false);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->code, 4);
        // 8388608 is 8 * 1024 * 1024, the cap itself and not the size of the body.
        EXPECT_EQ(result->msg, "answer larger than 8388608 bytes");
        EXPECT_TRUE(FailureLogged("answer larger than 8388608 bytes"));
    }
    // What the socket buffers held when the client stopped, far from the 300 MB offered.
    EXPECT_LT(server.Streamed(), 64ll * 1024 * 1024);
}

TEST_F(WebRequestManagerTest, MissingUrlOrCallbackStartsNothing) {
    int calls = 0;
    EXPECT_FALSE(WebRequestManager::Ins().SendWebRequest(
        "", [&](int32_t, const std::string&) { ++calls; }, false));
    EXPECT_FALSE(WebRequestManager::Ins().SendWebRequest("http://127.0.0.1:1/", nullptr, false));
    // The condition is never met, so this drains for the full 100 ms and a callback that should
    // not exist has time to show up.
    zvtest::DrainUntil([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestManagerTest, StoppingAbandonsRunningRequests) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    int calls = 0;
    ASSERT_TRUE(WebRequestManager::Ins().SendWebRequest(
        server.Url("http", "/slow"), [&](int32_t, const std::string&) { ++calls; }, false));
    ASSERT_TRUE(WebRequestManager::Ins().SendWebRequest(
        server.Url("http", "/ok"), [&](int32_t, const std::string&) { ++calls; }, false));
    // Both requests are on their way to the HTTP server, on the manager's threads, when it
    // stops: the stop abandons them whatever point they reached.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Nothing was drained since the requests were sent, so the quick "/ok" may already have its
    // answer queued. The stop has to drop that one as well as the "/slow" request still running.
    WebRequestManager::Ins().UnInit();
    zvtest::DrainAll();
    EXPECT_EQ(calls, 0);
    // A stopped manager refuses new requests at once; it would need another Init before it sends
    // again.
    EXPECT_FALSE(WebRequestManager::Ins().SendWebRequest(
        server.Url("http", "/ok"), [&](int32_t, const std::string&) { ++calls; }, false));
}

TEST_F(WebRequestManagerTest, HttpsVerifiesTheServerAndChecksThePinnedKey) {
    testpeer::TestCertificate certificate;
    ASSERT_TRUE(testpeer::TestCertificate::Generate(m_CertDir.Path(), "server", certificate));
    // Never used by a server; it only supplies a well-formed key that does not match.
    testpeer::TestCertificate other;
    ASSERT_TRUE(testpeer::TestCertificate::Generate(m_CertDir.Path(), "other", other));
    LoopbackServer server(std::make_unique<httplib::SSLServer>(
        certificate.m_CertificateFile.c_str(), certificate.m_KeyFile.c_str()));
    std::string url = server.Url("https", "/ok");

    // The system's trust store does not know the test certificate.
    platform::engine::EngineLog::Instance().ClearRecent();
    // Has to come before SERVER_LIST_CA_FILE is set, as the same address is accepted afterwards.
    auto untrusted = Fetch(url, false);
    ASSERT_TRUE(untrusted.has_value());
    EXPECT_EQ(untrusted->code, 2);
    EXPECT_TRUE(FailureLogged("SSL certificate problem")) << "the TLS reason is logged";
    // A matching pinned key does not stand in for the chain check.
    WebRequestManager::Ins().SetASpecificKeyCertificatesPublicKey(certificate.m_PublicKeyHex);
    auto pinnedUntrusted = Fetch(url, true);
    ASSERT_TRUE(pinnedUntrusted.has_value());
    EXPECT_EQ(pinnedUntrusted->code, 2);

    // From here on the chain check passes, so the codes below depend on the pinned key alone.
    ASSERT_TRUE(Config::SetSetting("SERVER_LIST_CA_FILE", certificate.m_CertificateFile));
    struct Case {
        const char* name;
        bool pinned;
        std::string key;
        int32_t code;
    } cases[] = {
        {"standard verification", false, "", 0},
        {"pinned key matches", true, certificate.m_PublicKeyHex, 0},
        {"pinned key of another certificate", true, other.m_PublicKeyHex, 2},
        {"pinned key in lower case", true, "", 2},
        {"no pinned key", true, "", 2},
    };
    // Differs from the right key only in letter case, so the refusal shows that the comparison is
    // exact.
    std::string lower = certificate.m_PublicKeyHex;
    for (char& ch : lower) {
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // Goes by position: 3 is the lower-case entry, so a case added before it moves the index.
    cases[3].key = lower;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequestManager::Ins().SetASpecificKeyCertificatesPublicKey(c.key);
        auto result = Fetch(url, c.pinned);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->code, c.code) << result->msg;
        if (c.code == 0) {
            EXPECT_EQ(result->msg, "server list body");
        }
    }
}

TEST_F(WebRequestManagerTest, PinnedCheckRefusesPlainHttp) {
    LoopbackServer server(std::make_unique<httplib::Server>());
    // A key is set, so the refusal is not merely that of a missing one. Over plain HTTP there is
    // no certificate to compare it with, and the request fails although "/ok" would have answered.
    WebRequestManager::Ins().SetASpecificKeyCertificatesPublicKey("00");
    auto result = Fetch(server.Url("http", "/ok"), true);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->code, 2);
}

TEST(ASpecificKeyCertificatesTest, ComparesTheCertificateKeyExactly) {
    zvtest::TempDir folder;
    testpeer::TestCertificate certificate;
    ASSERT_TRUE(testpeer::TestCertificate::Generate(folder.Path(), "c", certificate));
    std::string pem = zvtest::ReadFile(certificate.m_CertificateFile);
    // The BIO reads straight from the string's memory without copying it, so pem has to outlive
    // it.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(x509, nullptr);
    // With a null target i2d_X509 only returns the length, which sizes the buffer for the second
    // call.
    std::vector<uint8_t> der(static_cast<std::size_t>(i2d_X509(x509, nullptr)));
    // i2d_X509 moves the pointer it is given past the bytes it wrote, so it gets a copy and not
    // the start of the buffer.
    unsigned char* cursor = der.data();
    i2d_X509(x509, &cursor);
    X509_free(x509);

    EXPECT_EQ(game::ASpecificKeyCertificates::GetPublicKeyString(der), certificate.m_PublicKeyHex);
    EXPECT_TRUE(
        game::ASpecificKeyCertificates(certificate.m_PublicKeyHex).ValidateCertificate(der));
    EXPECT_FALSE(game::ASpecificKeyCertificates("").ValidateCertificate(der));
    EXPECT_FALSE(game::ASpecificKeyCertificates().ValidateCertificate(der)) << "none compiled in";
    // The right key with two more digits: a comparison that stopped at the shorter length would
    // accept it.
    EXPECT_FALSE(
        game::ASpecificKeyCertificates(certificate.m_PublicKeyHex + "00").ValidateCertificate(der));
    std::vector<uint8_t> garbage{0x30, 0x03, 0x01, 0x02};
    // Bytes that are no certificate give an empty key string, which equals the empty expected key.
    // Comparing the two strings alone would accept them, so an empty key has to be refused by
    // itself.
    EXPECT_FALSE(game::ASpecificKeyCertificates("").ValidateCertificate(garbage));
    EXPECT_EQ(game::ASpecificKeyCertificates::GetPublicKeyString(garbage), "");
}

}  // namespace
