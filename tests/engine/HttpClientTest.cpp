/*
 * Tests the HTTP client over real loopback sockets. A test sends a request and then runs engine
 * frames until the callback has stored what it saw, which lets it check when and on which thread
 * the answer came as well as its content. LoopbackServer supplies normal, failing, redirected and
 * stalled answers, and DeadPort supplies connections that are refused or left hanging. The client
 * is shared, so the fixture shuts it down and puts its time limits back after a test. The last
 * test runs in a child process, because it has to end that process.
 */
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "support/EngineFixture.h"

namespace {

using lb::HttpClient;
using lb::HttpRequest;
using lb::HttpResponse;

// Set while the test runs a frame: proves answers arrive during mainLoop and nowhere else.
bool g_inFrame = false;

// What a callback saw.
struct Seen {
    int calls = 0;
    // Stays false if no callback came, came on another thread, or came outside frame().
    bool onMainThreadInFrame = false;
    bool succeeded = false;
    // -1 means no callback ran; a transfer that got no status reports 0 instead.
    long code = -1;
    std::string body;
    std::string error;
    // The client keeps its own error text; it is read during the callback, when it must equal the
    // response's.
    std::string clientError;
    std::string tag;
};

// A callback target whose lifetime the test watches.
class Receiver : public lb::Object {
public:
    // The Seen is borrowed, so it has to outlive any callback that can still arrive.
    explicit Receiver(Seen* seen) : seen_(seen) {}
    void onResponse(HttpClient* client, HttpResponse* response) {
        ++seen_->calls;
        seen_->onMainThreadInFrame = g_inFrame && std::this_thread::get_id() == mainThread();
        seen_->succeeded = response->isSucceed();
        seen_->code = response->getResponseCode();
        const auto& body = response->getResponseData();
        // Copied by range, so zero bytes in the body survive.
        seen_->body.assign(body.begin(), body.end());
        seen_->error = response->getErrorBuffer();
        seen_->clientError = client->getErrorBuffer();
        seen_->tag = response->getHttpRequest()->getTag();
    }
    // The first call fixes the id for the whole run. SetUp makes that call from the test thread;
    // if a callback on a worker were first, the worker would pass for the main thread.
    static std::thread::id mainThread() {
        static std::thread::id id = std::this_thread::get_id();
        return id;
    }

private:
    Seen* seen_;
};

// A loopback server for one test. "/stall" holds its answer until release() (or 5 s).
class LoopbackServer {
public:
    // The handlers run on the server's threads while the test reads from its own, so the headers,
    // the counter and the release flag are touched under mutex_.
    LoopbackServer() {
        server_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto& header : req.headers) headers_.insert(header);
            res.set_content("hello", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("got:" + req.body, "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the data holds zero bytes; as a C string it would end
            // after four.
            res.set_content(std::string("\x89PNG\0\r\n\0", 8), "application/octet-stream");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            // The target is a bare path, so the client has to resolve it against the address it
            // asked.
            res.set_redirect("/echo");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Counted before the wait, so a test can tell that a transfer is truly held here. The
            // wait gives up the mutex, which lets several requests stall together and lets
            // stalled() and release() get in.
            ++stalled_;
            stallWake_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // The system picks a free port. Binding happens before the thread starts, so url() is
        // usable as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Stalled handlers are let go first; otherwise stopping the server could wait for their 5
        // seconds. The join comes after stop(), which is what ends the listening loop.
        release();
        server_.stop();
        thread_.join();
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Changed under the mutex, so a handler cannot test the flag, miss the notification
            // and then sleep on.
            released_ = true;
        }
        stallWake_.notify_all();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy made under the lock, since a handler may still be adding headers.
    std::multimap<std::string, std::string> headers() {
        std::lock_guard<std::mutex> lock(mutex_);
        return headers_;
    }
    int stalled() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stalled_;
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable stallWake_;
    bool released_ = false;
    int stalled_ = 0;
    std::multimap<std::string, std::string> headers_;
};

// A loopback TCP socket; listening with a full accept queue when `clog` (new connections then
// never complete), or bound without listening (connections are refused).
class DeadPort {
public:
    explicit DeadPort(bool clog) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still zero, which asks the system for a free one; getsockname then
        // reads back which it chose.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // A bound socket that does not listen refuses connections, and holding it open keeps the
        // port from being given to someone else.
        if (!clog) return;
        listen(fd_, 0);
        // Nobody accepts: a couple of connections fill the queue, later ones stay unanswered.
        for (int i = 0; i < 3; ++i) {
            int c = socket(AF_INET, SOCK_STREAM, 0);
            // Once the queue is full a blocking connect would hang this constructor, so the
            // sockets are made non-blocking and the result of connect is not waited for.
            fcntl(c, F_SETFL, O_NONBLOCK);
            connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            fillers_.push_back(c);
        }
    }
    ~DeadPort() {
        for (int c : fillers_) close(c);
        close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

class HttpClientTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Receiver::mainThread();
        client().setTimeoutForConnect(5);
        client().setTimeoutForRead(10);
    }
    void TearDown() override {
        // Shut down first, so no transfer from this test is left to call into it. The longer
        // limits are then put back for other users of the shared client.
        client().shutdown();
        client().setTimeoutForConnect(30);
        client().setTimeoutForRead(60);
        EngineFixture::TearDown();
    }
    static HttpClient& client() { return HttpClient::shared(); }

    // Sends a GET whose callback goes to a Receiver that only the request keeps alive.
    lb::WeakRef<Receiver> get(const std::string& url, Seen* seen,
                              const std::vector<std::string>& headers = {},
                              const std::string& tag = "t") {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setHeaders(headers);
        request->setTag(tag);
        auto* receiver = new Receiver(seen);
        request->setResponseCallback(receiver, &Receiver::onResponse);
        // Gives up the reference that came with new. The request must have taken its own by then,
        // or the receiver would be destroyed here.
        receiver->release();
        client().send(request);
        return lb::WeakRef<Receiver>(receiver);
    }

    // Runs frames until done() or the bound passes.
    bool runFramesUntil(const std::function<bool()>& done, double maxSeconds = 8) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        // The condition is tested before the time limit and before a frame, so one that already
        // holds runs no frame. A condition that stays false turns this into a way to run frames
        // for a fixed time.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Raised around frame() alone, so a callback that fired during the sleep would not
            // count as being in a frame.
            g_inFrame = true;
            frame();
            g_inFrame = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(HttpClientTest, HeaderLinesArriveAsGivenAndTheAnswerComesInAFrame) {
    LoopbackServer server;
    Seen seen;
    get(server.url("/echo"), &seen, {"Authorization:token-123", "GIK:key 9"}, "gameImplementationAPI");
    // No frame has run yet, so the request must still count as pending, however quickly the server
    // answers.
    EXPECT_EQ(client().getPendingCount(), 1u);
    ASSERT_TRUE(runFramesUntil([&] { return seen.calls > 0; }));

    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.onMainThreadInFrame);
    EXPECT_TRUE(seen.succeeded);
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(seen.body, "hello");
    EXPECT_EQ(seen.tag, "gameImplementationAPI");
    EXPECT_EQ(seen.error, "");
    EXPECT_EQ(client().getPendingCount(), 0u);
    auto headers = server.headers();
    EXPECT_EQ(headers.count("Authorization"), 1u);
    // The line is split at its colon: "GIK:key 9" arrives as name GIK with value "key 9", the
    // inner space kept.
    EXPECT_EQ(headers.find("Authorization")->second, "token-123");
    EXPECT_EQ(headers.count("GIK"), 1u);
    EXPECT_EQ(headers.find("GIK")->second, "key 9");
}

TEST_F(HttpClientTest, AnswersOfTheServer) {
    LoopbackServer server;
    struct Case {
        const char* path;
        long code;
        bool succeeded;
        std::string body;
    } cases[] = {
        {"/bytes", 200, true, std::string("\x89PNG\0\r\n\0", 8)},  // body bytes kept exactly
        {"/fail", 500, false, ""},                                 // an error status fails
        {"/moved", 200, true, "hello"},                            // redirects are followed
        {"/none", 404, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Fresh for each path, so the wait below cannot be satisfied by the previous answer.
        Seen seen;
        get(server.url(c.path), &seen);
        ASSERT_TRUE(runFramesUntil([&] { return seen.calls > 0; }));
        EXPECT_EQ(seen.code, c.code);
        EXPECT_EQ(seen.succeeded, c.succeeded);
        EXPECT_EQ(seen.body, c.body);
        // The error text is empty exactly when the request succeeded, so 500 and 404 must set one
        // although the transfer itself worked.
        EXPECT_EQ(seen.error.empty(), c.succeeded);
    }
}

TEST_F(HttpClientTest, PostSendsItsBody) {
    LoopbackServer server;
    // The first body is nine bytes: eight written ones, the seventh of them zero, plus the
    // literal's own closing zero. The second checks that a POST without data is still sent.
    for (std::string body : {std::string("a=1&b=\0x", 9), std::string()}) {
        SCOPED_TRACE(body.size());
        std::string answer;
        HttpRequest* request = HttpRequest::create();
        request->setRequestType(HttpRequest::Type::Post);
        request->setUrl(server.url("/echo"));
        request->setRequestData(body.data(), body.size());
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            answer.assign(response->getResponseData().begin(), response->getResponseData().end());
            answer += response->isSucceed() ? "" : "(failed)";
        });
        client().send(request);
        // The server's "got:" prefix, or "(failed)" on an error, makes the answer non-empty even
        // for the empty body, so the wait ends.
        ASSERT_TRUE(runFramesUntil([&] { return !answer.empty(); }));
        EXPECT_EQ(answer, "got:" + body);
    }
}

TEST_F(HttpClientTest, FailuresArriveInAFrameAndKeepTheTargetAliveUntilThen) {
    LoopbackServer server;
    DeadPort refused(false);
    client().setTimeoutForConnect(1);
    // Shorter than the 5 seconds the server stalls, so it is the client's own limit that ends that
    // case.
    client().setTimeoutForRead(2);
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"refused", refused.url()},
        {"connects, never answers", server.url("/stall")},
        {"not an HTTP address", "file:///etc/hostname"},
        {"no scheme: never looked up as a host", "CrossPromoX/princess_salon.png"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        lb::WeakRef<Receiver> target = get(c.url, &seen);
        lb::AutoreleasePool::shared().drain();  // only the request holds the target now
        EXPECT_TRUE(target);
        ASSERT_TRUE(runFramesUntil([&] { return seen.calls > 0; }));
        EXPECT_EQ(seen.calls, 1);
        EXPECT_TRUE(seen.onMainThreadInFrame);
        EXPECT_FALSE(seen.succeeded);
        // No status line was received, so the code is 0, not the -1 that would mean no callback.
        EXPECT_EQ(seen.code, 0);
        EXPECT_EQ(seen.body, "");
        EXPECT_FALSE(seen.error.empty());
        EXPECT_EQ(seen.clientError, seen.error);
        // One more frame gives the engine the chance to drop the request before the target is
        // checked.
        frame();
        EXPECT_FALSE(target) << "the request let its target go once it had called it";
    }
}

TEST_F(HttpClientTest, ConnectTimeOutCutsAConnectionThatNeverCompletes) {
    DeadPort clogged(true);
    client().setTimeoutForConnect(1);
    // Far longer than the 6 seconds waited below, so only the connect limit of 1 second can make
    // the test pass.
    client().setTimeoutForRead(30);
    Seen seen;
    get(clogged.url(), &seen);
    ASSERT_TRUE(runFramesUntil([&] { return seen.calls > 0; }, 6));
    EXPECT_FALSE(seen.succeeded);
    // Leaves out the first letter to match both "Connect" and "connect".
    EXPECT_NE(seen.error.find("onnect"), std::string::npos) << seen.error;
}

TEST_F(HttpClientTest, ShutdownWithTransfersInFlightDropsThemSafely) {
    LoopbackServer server;
    Seen seen;
    std::vector<lb::WeakRef<Receiver>> targets;
    for (int i = 0; i < 6; ++i) targets.push_back(get(server.url("/stall"), &seen));
    // Six requests are sent but four at the server are enough, so shutdown may meet transfers in
    // progress and requests still waiting their turn.
    ASSERT_TRUE(runFramesUntil([&] { return server.stalled() >= 4; }));

    // Called while the server still holds its answers, so the transfers cannot end by themselves
    // first.
    client().shutdown();
    EXPECT_EQ(client().getPendingCount(), 0u);
    server.release();
    // The condition never holds, so this runs frames for 0.3 seconds, giving a wrongly kept
    // callback time to show itself.
    runFramesUntil([] { return false; }, 0.3);
    EXPECT_EQ(seen.calls, 0);
    for (const auto& target : targets) EXPECT_FALSE(target);

    // The client works again afterwards.
    Seen again;
    get(server.url("/echo"), &again);
    ASSERT_TRUE(runFramesUntil([&] { return again.calls > 0; }));
    EXPECT_TRUE(again.succeeded);
}

TEST_F(HttpClientTest, FunctionCallbackAndResendingFromTheCallback) {
    LoopbackServer server;
    int calls = 0;
    // Held by a Ref because the same request is sent twice and must outlast the first answer.
    lb::Ref<HttpRequest> request = HttpRequest::create();
    request->setUrl(server.url("/echo"));
    // The lambda refers to onAnswer itself, so it needs a named std::function that lives until the
    // second answer.
    std::function<void(HttpClient*, HttpResponse*)> onAnswer =
        [&](HttpClient* client, HttpResponse* response) {
            EXPECT_TRUE(response->isSucceed());
            if (++calls == 1) {
                // The callback is set again because the client lets go of it once it has been
                // called; without this the second answer would have nobody to go to.
                request->setResponseCallback(onAnswer);
                client->send(request);
            }
        };
    request->setResponseCallback(onAnswer);
    client().send(request);
    ASSERT_TRUE(runFramesUntil([&] { return calls >= 2; }));
    // Keeps running for a moment after the second answer, so an unwanted third call would be
    // counted.
    runFramesUntil([] { return false; }, 0.2);
    EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

// The process ends (static destructors) while a transfer hangs: the client aborts and joins it.
TEST(HttpClientExit, EndingTheProcessWithATransferInFlightIsClean) {
    // This style starts the test program anew for the child instead of going on from a fork, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs static destructors but does not unwind locals, so the server is never
    // released and the transfer still hangs while the client is destroyed. No frame runs, so a
    // callback would be wrong and gives exit code 1. A crash fails the test too.
    EXPECT_EXIT(
        {
            LoopbackServer server;
            Seen seen;
            HttpRequest* request = HttpRequest::create();
            request->setUrl(server.url("/stall"));
            request->setResponseCallback(new Receiver(&seen), &Receiver::onResponse);
            HttpClient::shared().send(request);
            while (server.stalled() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::exit(seen.calls == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
