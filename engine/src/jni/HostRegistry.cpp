/*
 * Holds host methods written in C++, keyed by class path, method name and signature, and keeps a
 * log of the calls made to them. invoke looks a method up, logs the attempt whether or not it was
 * found, and then runs it. callsOf reads that log back.
 */
#include "engine/HostRegistry.h"

namespace lb::host {

HostRegistry& HostRegistry::shared() {
    static HostRegistry registry;
    return registry;
}

void HostRegistry::add(const std::string& classPath, const std::string& method,
                       const std::string& signature, HostMethod implementation) {
    // Adding under an existing key replaces the earlier implementation.
    methods_[Key(classPath, method, signature)] = std::move(implementation);
}

void HostRegistry::remove(const std::string& classPath, const std::string& method,
                          const std::string& signature) {
    methods_.erase(Key(classPath, method, signature));
}

bool HostRegistry::has(const std::string& classPath, const std::string& method,
                       const std::string& signature) const {
    return methods_.count(Key(classPath, method, signature)) != 0;
}

void HostRegistry::clear() {
    methods_.clear();
    calls_.clear();
}

std::vector<HostCallRecord> HostRegistry::callsOf(const std::string& method) const {
    std::vector<HostCallRecord> found;
    for (const HostCallRecord& call : calls_) {
        if (call.method == method) found.push_back(call);
    }
    return found;
}

bool HostRegistry::invoke(const char* classPath, const char* method, const char* signature,
                          const std::vector<HostArg>& args, HostResult& result) {
    auto it = methods_.find(Key(classPath, method, signature));
    if (calls_.size() >= kMaxRecordedCalls) {
        // A full log drops its older half at once, so the newest calls survive and the shifting is
        // not repeated on every call.
        calls_.erase(calls_.begin(), calls_.begin() + kMaxRecordedCalls / 2);
    }
    // Logged before the method runs, so calls it makes itself come later in the log.
    calls_.push_back({classPath, method, signature, args, it != methods_.end()});
    // The result is left untouched here; callers must go by the return value.
    if (it == methods_.end()) return false;
    // A copy: the method may register or remove methods while it runs.
    HostMethod implementation = it->second;
    result = implementation(args);
    return true;
}

}  // namespace lb::host
