#pragma once

// Shared pieces of the game-services client tests: a scratch writable folder, captured log
// lines, a delegate that writes down what it receives, a loopback HTTP server and the pump that
// waits for the HTTP client's answers on the main thread.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <jansson.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CrossPromo.h"
#include "HostClasses.h"
#include "NetworkAdObj.h"
#include "VelkoServiceDelegate.h"
#include "engine/Array.h"
#include "engine/BackgroundWork.h"
#include "engine/Dictionary.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/HostRegistry.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace servertest {

namespace fs = std::filesystem;

inline std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeWhole(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// What the delegate received, one line per call, in order:
//   "ads null" | "ads <tag>=[<name>#<id>/<priority>/<type> ...] ..." (tags in dictionary order)
//   "games <TRUE|FALSE> <name>(<priority>) ..."
class RecordingDelegate : public VelkoServiceDelegate {
  public:
    void onCrossPromoResponse(lb::Array* list, bool mode) override {
        std::string line = std::string("games ") + (mode ? "TRUE" : "FALSE");
        for (size_t i = 0; list && i < list->count(); ++i) {
            auto* game = list->at<CrossPromo>(i);
            line += " " + game->getName() + "(" + std::to_string(game->getPriority()) + ")";
            games.push_back(game);
        }
        calls.push_back(line);
    }
    void onAdMediationResponse(lb::Dictionary* dictionary) override {
        if (!dictionary) {
            calls.push_back("ads null");
            return;
        }
        std::string line = "ads";
        for (const std::string& tag : dictionary->allKeys()) {
            line += " " + tag + "=[";
            auto* list = dictionary->get<lb::Array>(tag);
            for (size_t i = 0; i < list->count(); ++i) {
                auto* n = list->at<NetworkAdObj>(i);
                if (i) line += " ";
                line += n->getAdName() + "#" + std::to_string(n->getAdID()) + "/" +
                        std::to_string(n->getAdPriority()) + "/" + n->getAdType();
            }
            line += "]";
        }
        calls.push_back(line);
    }

    std::vector<std::string> calls;
    std::vector<lb::Ref<CrossPromo>> games;
};

// Waits until every request sent through the engine's HTTP client has been answered on the main
// thread. Not a time limit on the code under test: the cap only keeps a broken run from hanging.
// The icons they bring are re-encoded in the background: that is waited for too.
inline void pumpHttp() {
    auto busy = [] { return lb::HttpClient::shared().getPendingCount() > 0 || lb::BackgroundWork::pendingCount() > 0; };
    for (int i = 0; i < 6000 && busy(); ++i) {
        lb::Director::shared().drainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    lb::Director::shared().drainMainThreadQueue();
    // The saved answer and the icons on the disk, their completions told.
    lb::FileWriter::flush();
    ASSERT_EQ(lb::HttpClient::shared().getPendingCount(), 0u) << "HTTP requests never answered";
    ASSERT_EQ(lb::BackgroundWork::pendingCount(), 0u) << "icons never re-encoded";
}

// One request the loopback server saw.
struct SeenRequest {
    std::string path;
    std::multimap<std::string, std::string> headers;
    bool has(const std::string& name) const { return headers.count(name) > 0; }
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// A cpp-httplib server on 127.0.0.1 with a free port. Paths answer with what answer() gives for
// them; every request is recorded.
class LoopbackServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    LoopbackServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                SeenRequest seen;
                seen.path = req.path;
                for (const auto& h : req.headers) seen.headers.emplace(h.first, h.second);
                seen_.push_back(seen);
                auto it = answers_.find(req.path);
                if (it == answers_.end())
                    answer = Answer{404, "not found", "text/plain"};
                else
                    answer = it->second;
            }
            res.status = answer.status;
            res.set_content(answer.body, answer.contentType.c_str());
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }

    void answer(const std::string& path, Answer a) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(a);
    }
    // The requests seen whose path begins with prefix.
    std::vector<SeenRequest> seen(const std::string& prefix = "/rest/") const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<SeenRequest> out;
        for (const auto& r : seen_)
            if (r.path.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<SeenRequest> seen_;
};

// Binds a new TCP socket to a free port on 127.0.0.1; returns the port (the socket in fd).
inline int bindLoopback(int& fd) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A port on loopback where nothing listens (bound once, then closed, never listened on).
inline int closedPort() {
    int fd = -1;
    const int port = bindLoopback(fd);
    close(fd);
    return port;
}

// Scratch writable folder, packaged resources from the source tree, captured log and standard
// error, a reachable (or not) network, and the server address in LACEBLOOM_SERVER_URL.
class ServerClientFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWritable_ = lb::FileUtils::shared().getWritablePath();
        savedRoot_ = lb::FileUtils::shared().getResourceRoot();
        savedResourceDir_ = lb::FileUtils::shared().getResourceDirectory();
        char pattern[] = "/tmp/lacebloom-server-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        writable = pattern;
        lb::FileUtils::shared().setWritablePath(writable.string());
        useResourceRoot(LACEBLOOM_RESOURCE_ROOT);
        lb::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logLines.push_back(line);
        });
        setOnline(true);
        ::testing::internal::CaptureStderr();
        capturingStderr_ = true;
    }

    void TearDown() override {
        if (capturingStderr_) ::testing::internal::GetCapturedStderr();
        pumpHttp();
        lb::setLogSink(nullptr);
        lb::host::HostRegistry::shared().remove(kAdsHandlerClass, "NetworkIsPresent", "()I");
        unsetenv("LACEBLOOM_SERVER_URL");
        lb::AutoreleasePool::shared().drain();
        lb::FileUtils::shared().setWritablePath(savedWritable_);
        lb::FileUtils::shared().setResourceRoot(savedRoot_);
        lb::FileUtils::shared().setResourceDirectory(savedResourceDir_);
        std::error_code ignored;
        fs::remove_all(writable, ignored);
    }

    void useResourceRoot(const std::string& root) {
        lb::FileUtils::shared().setResourceRoot(root);
        lb::FileUtils::shared().setResourceDirectory("Images");
    }

    void setOnline(bool online) {
        lb::host::HostRegistry::shared().add(kAdsHandlerClass, "NetworkIsPresent", "()I",
                                             [online](const std::vector<lb::host::HostArg>&) {
                                                 return lb::host::HostResult::ofInt(online ? 2 : 0);
                                             });
    }

    // Standard error written since SetUp (or the previous call).
    std::string takeStderr() {
        std::string text = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return text;
    }

    bool logged(const std::string& line) const {
        std::lock_guard<std::mutex> lock(logMutex_);
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }
    bool loggedContaining(const std::string& part) const {
        std::lock_guard<std::mutex> lock(logMutex_);
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Names of the files in the writable folder, sorted.
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(writable))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path cacheFile() const { return writable / "ads.data"; }

    fs::path writable;
    std::vector<std::string> logLines;

  private:
    mutable std::mutex logMutex_;
    std::string savedWritable_, savedRoot_, savedResourceDir_;
    bool capturingStderr_ = false;
};

}  // namespace servertest

namespace servertest {

// Builders for answer documents (jansson, so that odd names are escaped properly).
inline json_t* network(const char* name, const char* type, int priority) {
    return json_pack("{s:s,s:s,s:i}", "adNetworkName", name, "adTypeTag", type, "priority",
                     priority);
}
inline json_t* placement(const char* tag, std::vector<json_t*> networks) {
    json_t* list = json_array();
    for (json_t* n : networks) json_array_append_new(list, n);
    return json_pack("{s:s,s:o}", "adPlacementTag", tag, "adPriorities", list);
}
inline json_t* game(int priority, const std::string& name, const std::string& icon) {
    return json_pack("{s:i,s:{s:s,s:s,s:s,s:s,s:s}}", "priority", priority, "gameImpl",
                     "gameImplementationName", name.c_str(), "icon", icon.c_str(), "link",
                     ("market://details?id=com.example." + std::to_string(priority)).c_str(),
                     "gameImplementationKey", "0b1c2d3e-4f50-4617-8293-a4b5c6d7e8f9", "packageName",
                     ("com.example." + std::to_string(priority)).c_str());
}
inline json_t* crossPromo(std::vector<json_t*> games) {
    json_t* list = json_array();
    for (json_t* g : games) json_array_append_new(list, g);
    return json_pack("{s:o}", "crossPromoDetails", list);
}
// An answer from its parts; a null part is left out.
inline std::string answer(std::vector<json_t*> placements, json_t* promo, json_t* mode = nullptr) {
    json_t* root = json_object();
    if (mode) json_object_set_new(root, "crossPromoMode", mode);
    json_t* list = json_array();
    for (json_t* p : placements) json_array_append_new(list, p);
    json_object_set_new(root, "adPlacementPriorities", list);
    if (promo) json_object_set_new(root, "crossPromo", promo);
    char* text = json_dumps(root, JSON_COMPACT);
    std::string out = text;
    free(text);
    json_decref(root);
    return out;
}

}  // namespace servertest
