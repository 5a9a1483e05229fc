#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/HostBridge.h"

namespace lb::host {

// A host method implemented in C++. The arguments arrive converted to the signature's types
// (an int passed for J arrives as Long) and with their texts as valid UTF-8.
using HostMethod = std::function<HostResult(const std::vector<HostArg>& args)>;

// One outgoing host call as the registry saw it.
struct HostCallRecord {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
    bool answered = false;  // false when no method was registered under the three keys
};

// The in-process host: methods registered under class path, method name and signature answer
// the game's host calls when no Java VM loaded the library. Every call is recorded; a long run
// keeps the most recent kMaxRecordedCalls / 2 to kMaxRecordedCalls of them.
class HostRegistry {
public:
    static constexpr size_t kMaxRecordedCalls = 20000;

    static HostRegistry& shared();

    // Registers (or replaces) the method answering classPath.method with that signature.
    void add(const std::string& classPath, const std::string& method,
             const std::string& signature, HostMethod implementation);
    void remove(const std::string& classPath, const std::string& method,
                const std::string& signature);
    bool has(const std::string& classPath, const std::string& method,
             const std::string& signature) const;
    // Forgets every registered method and every recorded call.
    void clear();

    const std::vector<HostCallRecord>& calls() const { return calls_; }
    // The recorded calls of one method name, in order.
    std::vector<HostCallRecord> callsOf(const std::string& method) const;
    void clearCalls() { calls_.clear(); }

    // Records the call and runs the registered method; false when there is none.
    bool invoke(const char* classPath, const char* method, const char* signature,
                const std::vector<HostArg>& args, HostResult& result);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, HostMethod> methods_;
    std::vector<HostCallRecord> calls_;
};

}  // namespace lb::host
