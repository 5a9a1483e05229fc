#pragma once

// The desktop program played end to end in child processes: scratch folders, a loopback
// game-services server, a runner that can kill the game when its log shows a given line, and
// readers for what the game leaves behind (analytics lines, host calls, settings, files).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <jansson.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

inline std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeWhole(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A fresh folder under /tmp, removed with everything in it (made writable again first).
class TempDir {
public:
    explicit TempDir(const std::string& prefix) {
        std::string pattern = "/tmp/lacebloom-" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_directory(ignored)) ::chmod(it->path().c_str(), 0755);
        ::chmod(path.c_str(), 0755);
        fs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path path;
};

// The game-services server on 127.0.0.1: answers the game's request with the packaged sample
// answer (its games' icons pointing back at this server), or with a fault.
class GameServer {
public:
    enum class Mode { Good, Garbage, Empty, Slow };

    explicit GameServer(Mode mode, const fs::path& images = fs::path(LACEBLOOM_RESOURCE_ROOT) / "Images")
        : mode_(mode), images_(images) {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        answer_ = buildAnswer();
    }
    ~GameServer() {
        stopping_ = true;
        release();
        server_.stop();
        thread_.join();
    }

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The answer a good server gives (compact JSON).
    const std::string& answer() const { return answer_; }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& p : paths())
            if (p.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // The icons the answer names: game name -> picture bytes served.
    std::map<std::string, std::string> icons() const { return icons_; }
    // Slow mode: the answer is held back until this is called (or the server stops).
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        releasedChanged_.notify_all();
    }

private:
    void serve(const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(req.path);
        }
        if (req.path.rfind("/icons/", 0) == 0) {
            const std::string file = req.path.substr(7);
            auto it = iconFiles_.find(file);
            if (it == iconFiles_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(readWhole(images_ / "CrossPromoX" / it->second), "image/png");
            return;
        }
        if (req.path.rfind("/rest/game/impl", 0) != 0) {
            res.status = 404;
            return;
        }
        switch (mode_) {
            case Mode::Good: res.set_content(answer_, "application/json"); return;
            case Mode::Garbage: {
                static const char kGarbage[] = "\x89{{\"ad\xff[[ ,,] garbage \0 tail";
                res.set_content(std::string(kGarbage, sizeof kGarbage - 1), "application/json");
                return;
            }
            case Mode::Empty: res.set_content("", "application/json"); return;
            case Mode::Slow: {
                // Longer than the splash waits for it: the answer arrives while the child plays,
                // when the test releases it.
                std::unique_lock<std::mutex> lock(mutex_);
                releasedChanged_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
                res.set_content(answer_, "application/json");
                return;
            }
        }
    }

    std::string buildAnswer() {
        json_error_t error;
        json_t* root = json_loads(readWhole(images_ / "SampleJson.txt").c_str(), 0, &error);
        if (!root) return "{}";
        const char* pictures[] = {"princess_salon.png", "baby_care.png", "pony_dressup.png", "mermaid_makeup.png",
                                  "nail_studio.png", "pet_vet.png"};
        json_t* games = json_object_get(json_object_get(root, "crossPromo"), "crossPromoDetails");
        for (size_t i = 0; i < json_array_size(games); ++i) {
            json_t* impl = json_object_get(json_array_get(games, i), "gameImpl");
            const std::string file = std::to_string(i) + ".png";
            iconFiles_[file] = pictures[i % 6];
            const char* name = json_string_value(json_object_get(impl, "gameImplementationName"));
            if (name) icons_[name] = readWhole(images_ / "CrossPromoX" / pictures[i % 6]);
            json_object_set_new(impl, "icon", json_string((baseUrl() + "/icons/" + file).c_str()));
        }
        char* text = json_dumps(root, JSON_COMPACT | JSON_PRESERVE_ORDER);
        std::string out = text ? text : "{}";
        free(text);
        json_decref(root);
        return out;
    }

    Mode mode_;
    fs::path images_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
    std::vector<std::string> paths_;
    std::map<std::string, std::string> iconFiles_;
    std::map<std::string, std::string> icons_;
    std::string answer_;
};

// A loopback address where nothing listens.
inline std::string closedServerUrl() {
    httplib::Server probe;
    const int port = probe.bind_to_any_port("127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(port);  // closed again when probe goes
}

struct GameRun {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    bool killed = false;
    std::string output;  // standard output and error, interleaved

    bool has(const std::string& part) const { return output.find(part) != std::string::npos; }
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
        return out;
    }
    // "desktop host: X(args)" lines: the host calls the game made that the host only logs.
    std::vector<std::string> hostCalls() const { return lines("desktop host: "); }
    std::string screens() const {
        const auto summary = lines("autoplay: ");
        for (auto it = summary.rbegin(); it != summary.rend(); ++it) {
            const size_t at = it->find("screens: ");
            if (at != std::string::npos) return it->substr(at + 9);
        }
        return std::string();
    }
    long monkeyEvents() const {
        for (const std::string& line : lines("autoplay: ")) {
            const size_t at = line.find(" monkey events");
            if (at == std::string::npos) continue;
            const size_t start = line.rfind(' ', at - 1);
            return std::atol(line.substr(start + 1, at - start - 1).c_str());
        }
        return -1;
    }
};

struct RunOptions {
    fs::path writable;
    fs::path resources = LACEBLOOM_RESOURCE_ROOT;
    fs::path pictures;  // where screenshots go (XDG_PICTURES_DIR)
    std::string serverUrl;
    std::vector<std::string> extraArgs;
    // Extra environment of the game (LACEBLOOM_KILL_AT_WRITE, say).
    std::map<std::string, std::string> env;
    // Run as an unprivileged user (so that folder permissions hold even for root).
    bool unprivileged = false;
    // The whole log on standard output (--verbose), where the tests read it; false: the
    // terminal a person sees.
    bool verbose = true;
    // Called with every line the game prints; true kills the game at once (SIGKILL).
    std::function<bool(const std::string&)> killWhen;
};

inline std::vector<std::string> autoplayArgs(const RunOptions& o) {
    std::vector<std::string> args = {LACEBLOOM_PROGRAM, "--headless", "--size", "135x240", "--fixed-dt", "0.0166667",
                                     "--autoplay", "--autoplay-speed", "4", "--writable-dir", o.writable.string(),
                                     "--resources", o.resources.string()};
    if (o.verbose) args.push_back("--verbose");
    args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
    return args;
}

// Runs the desktop program with autoplay and waits for it (killing it when asked).
inline GameRun runGame(const RunOptions& o) {
    GameRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    const std::vector<std::string> args = autoplayArgs(o);
    // Everything the child needs is made before the fork: between fork and exec a child of a
    // process with threads may not allocate (another thread may hold the allocator's lock).
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env["SDL_VIDEODRIVER"] = "offscreen";
    env["SDL_AUDIODRIVER"] = "dummy";
    env["LACEBLOOM_SERVER_URL"] = o.serverUrl;
    if (!o.pictures.empty()) env["XDG_PICTURES_DIR"] = o.pictures;
    env.erase("LACEBLOOM_KILL_AT_WRITE");
    for (const auto& kv : o.env) env[kv.first] = kv.second;
    env.erase("LACEBLOOM_FIXED_DT");
    std::vector<std::string> envText;
    for (const auto& kv : env) envText.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bool dropPrivileges = o.unprivileged && geteuid() == 0;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (dropPrivileges && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<size_t>(n));
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (!run.killed && o.killWhen && o.killWhen(line)) {
                kill(pid, SIGKILL);
                run.killed = true;
            }
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

// One stage of one atomic file write of the game: "<file>:<n>:<stage>" names it for
// LACEBLOOM_KILL_AT_WRITE.
struct Boundary {
    std::string file;
    int occurrence;
    std::string stage;
    std::string name() const { return file + ":" + std::to_string(occurrence) + ":" + stage; }
};

// The write boundaries the trace of a run shows (LACEBLOOM_KILL_AT_WRITE set) ("write-boundary: <file> <n> <stage>").
inline std::vector<Boundary> boundariesIn(const GameRun& run) {
    std::vector<Boundary> out;
    for (const std::string& line : run.lines("write-boundary: ")) {
        Boundary b;
        // File names may hold blanks: the last two fields are the count and the stage.
        const size_t stageAt = line.rfind(' ');
        const size_t countAt = line.rfind(' ', stageAt - 1);
        b.file = line.substr(0, countAt);
        b.occurrence = std::atoi(line.substr(countAt + 1, stageAt - countAt - 1).c_str());
        b.stage = line.substr(stageAt + 1);
        out.push_back(b);
    }
    return out;
}

inline size_t completedWritesOf(const GameRun& run, const std::string& file) {
    size_t n = 0;
    for (const Boundary& b : boundariesIn(run))
        if (b.file == file && b.stage == "renamed") ++n;
    return n;
}

// One analytics record as "type|field|field...".
inline std::vector<std::string> analytics(const fs::path& writable) {
    std::vector<std::string> out;
    std::istringstream in(readWhole(writable / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        json_error_t error;
        json_t* record = json_loads(line.c_str(), 0, &error);
        if (!record) {
            out.push_back("unreadable: " + line);
            continue;
        }
        std::string text = json_string_value(json_object_get(record, "type")) ?: "?";
        for (const char* key : {"trackingId", "name", "category", "action", "label"})
            if (const char* v = json_string_value(json_object_get(record, key))) text += std::string("|") + v;
        json_decref(record);
        out.push_back(text);
    }
    return out;
}

// The settings file as the engine writes it: a magic line, "key<TAB>value" lines and an end
// line with the count. Returns false for a file the next start could not read.
inline bool readSettings(const fs::path& file, std::map<std::string, std::string>& values) {
    values.clear();
    const std::string text = readWhole(file);
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != "lacebloom-settings 1") return false;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) return false;
        const std::string key = line.substr(0, tab), value = line.substr(tab + 1);
        if (key == "end") return std::to_string(values.size()) == value && in.peek() == EOF && text.back() == '\n';
        values[key] = value;
    }
    return false;
}

// After a killed run: the settings file is readable (its values go to `values`), or absent
// only while none of its writes had finished.
inline void expectSettingsWholeOrUnwritten(const GameRun& killed, const fs::path& writable,
                                           std::map<std::string, std::string>& values) {
    const fs::path file = writable / "settings.txt";
    if (fs::exists(file)) {
        EXPECT_TRUE(readSettings(file, values)) << readWhole(file);
    } else {
        EXPECT_EQ(completedWritesOf(killed, "settings.txt"), 0u) << "written, then gone";
    }
}

// Rewrites one value of a settings file in its format (the day-change of a test).
inline void setSetting(const fs::path& file, const std::string& key, const std::string& value) {
    std::map<std::string, std::string> values;
    ASSERT_TRUE(readSettings(file, values));
    values[key] = value;
    std::string text = "lacebloom-settings 1\n";
    for (const auto& [k, v] : values) text += k + "\t" + v + "\n";
    text += "end\t" + std::to_string(values.size()) + "\n";
    writeWhole(file, text);
}

inline bool isJson(const std::string& text) {
    json_error_t error;
    json_t* root = json_loads(text.c_str(), 0, &error);
    const bool ok = root && json_is_object(root);
    json_decref(root);
    return ok;
}

// Whether entries beginning with each of `expected` appear in `seen` in this order (other
// entries may come between); the first one missing is reported.
inline ::testing::AssertionResult inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    size_t at = 0;
    for (const std::string& e : expected) {
        while (at < seen.size() && seen[at].rfind(e, 0) != 0) ++at;
        if (at == seen.size()) {
            std::string all;
            for (const std::string& s : seen) all += "\n  " + s;
            return ::testing::AssertionFailure() << "missing (in order): " << e << "\nseen:" << all;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

inline size_t countOf(const std::vector<std::string>& seen, const std::string& what) {
    return static_cast<size_t>(std::count(seen.begin(), seen.end(), what));
}

constexpr const char* kWholeMakeover =
    "loading > play-game > main menu > character selection > facial > makeup > dress-up > final > "
    "character selection";

}  // namespace e2e
