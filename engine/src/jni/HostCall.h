#pragma once

#include <optional>
#include <vector>

#include "engine/HostBridge.h"

#ifdef LACEBLOOM_HAVE_JNI
#include <jni.h>
#endif

namespace lb::detail {

enum class HostReturn { Void, Bool, Int, Long, String };

// The parameter and return types of a JNI method signature.
struct HostSignature {
    std::vector<host::HostArg::Kind> params;
    HostReturn result = HostReturn::Void;
};

// Null for a malformed signature or one with types the bridge does not pass.
std::optional<HostSignature> parseSignature(const char* signature);

// The arguments converted to the signature's parameter types (ints widened to long for J,
// texts made valid UTF-8); null when their number or kinds do not fit it.
std::optional<std::vector<host::HostArg>> coerceArgs(const HostSignature& signature,
                                                     host::HostArgs args);

#ifdef LACEBLOOM_HAVE_JNI
// Makes the call through the VM; false when the class or method cannot be found or the method
// threw.
bool callJava(JavaVM* vm, const char* classPath, const char* method, const char* signature,
              const HostSignature& parsed, const std::vector<host::HostArg>& args,
              host::HostResult& result);
#endif

}  // namespace lb::detail
