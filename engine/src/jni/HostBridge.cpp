/*
 * Calls static host methods by class path, name and JNI signature, with safe defaults when a call
 * cannot be made. Each typed call goes through dispatch, which parses the signature, converts the
 * arguments to it and hands them to the Java VM if one is stored, otherwise to HostRegistry. The
 * typed callers then turn the HostResult, or a failed dispatch, into a plain value: false, 0 or no
 * string.
 */
#include "engine/HostBridge.h"

#include <cstring>

#include "engine/HostRegistry.h"
#include "engine/JniHost.h"
#include "engine/Log.h"
#include "jni/HostCall.h"
#include "jni/Utf16.h"

namespace lb::detail {

// Walks the parameter codes one by one, then matches the return type. "(ILjava/lang/String;)Z"
// gives the parameters Int and String and the result Bool. Arrays, floats and classes other than
// String are refused.
std::optional<HostSignature> parseSignature(const char* signature) {
    if (!signature || signature[0] != '(') return std::nullopt;
    static constexpr const char* kString = "Ljava/lang/String;";
    static const size_t kStringLength = std::strlen(kString);
    HostSignature parsed;
    const char* p = signature + 1;
    while (*p && *p != ')') {
        switch (*p) {
            case 'I': parsed.params.push_back(host::HostArg::Kind::Int); ++p; break;
            case 'J': parsed.params.push_back(host::HostArg::Kind::Long); ++p; break;
            case 'Z': parsed.params.push_back(host::HostArg::Kind::Bool); ++p; break;
            case 'L':
                if (std::strncmp(p, kString, kStringLength) != 0) return std::nullopt;
                parsed.params.push_back(host::HostArg::Kind::String);
                p += kStringLength;
                break;
            default: return std::nullopt;
        }
    }
    if (*p != ')') return std::nullopt;
    ++p;
    // The whole rest of the text is compared, so trailing characters as in "(I)VV" make the
    // signature invalid.
    if (std::strcmp(p, "V") == 0) {
        parsed.result = HostReturn::Void;
    } else if (std::strcmp(p, "Z") == 0) {
        parsed.result = HostReturn::Bool;
    } else if (std::strcmp(p, "I") == 0) {
        parsed.result = HostReturn::Int;
    } else if (std::strcmp(p, "J") == 0) {
        parsed.result = HostReturn::Long;
    } else if (std::strcmp(p, kString) == 0) {
        parsed.result = HostReturn::String;
    } else {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::vector<host::HostArg>> coerceArgs(const HostSignature& signature,
                                                     host::HostArgs args) {
    using Kind = host::HostArg::Kind;
    if (args.size() != signature.params.size()) return std::nullopt;
    std::vector<host::HostArg> out;
    out.reserve(args.size());
    size_t i = 0;
    for (const host::HostArg& arg : args) {
        const Kind wanted = signature.params[i++];
        const bool isText = arg.kind() == Kind::String;
        if (isText != (wanted == Kind::String)) return std::nullopt;
        switch (wanted) {
            case Kind::Int: out.emplace_back(static_cast<int>(arg.integer())); break;
            case Kind::Long: out.emplace_back(static_cast<long long>(arg.integer())); break;
            case Kind::Bool: out.emplace_back(arg.boolean()); break;
            case Kind::String:
                // A null text stays null, so the host method can tell it from an empty one.
                out.push_back(arg.isNull() ? host::HostArg(static_cast<const char*>(nullptr))
                                           : host::HostArg(sanitizeUtf8(arg.text())));
                break;
        }
    }
    return out;
}

}  // namespace lb::detail

namespace lb::host {

namespace {

// Makes one call through whichever host is present. False means the method is missing (or the
// call did not fit its signature); the caller then gives the silent default.
bool dispatch(const char* classPath, const char* method, const char* signature, HostArgs args,
              detail::HostReturn expected, HostResult& result) {
    const auto parsed = detail::parseSignature(signature);
    // The declared return type must match the typed caller, so callInt with a signature ending in
    // ")J" is refused before any host is asked.
    if (!parsed || parsed->result != expected) {
        lb::log("host call %s.%s: unusable signature %s", classPath, method, signature);
        return false;
    }
    const auto converted = detail::coerceArgs(*parsed, args);
    if (!converted) {
        lb::log("host call %s.%s%s: arguments do not fit the signature", classPath, method,
                signature);
        return false;
    }
#ifdef LACEBLOOM_HAVE_JNI
    // Once a VM is stored the registry is not consulted, not even when the Java method is missing.
    if (JavaVM* vm = lb::jni::javaVM()) {
        return detail::callJava(vm, classPath, method, signature, *parsed, *converted, result);
    }
#endif
    return HostRegistry::shared().invoke(classPath, method, signature, *converted, result);
}

}  // namespace

void callVoid(const char* classPath, const char* method, const char* signature, HostArgs args) {
    HostResult result;
    dispatch(classPath, method, signature, args, detail::HostReturn::Void, result);
}

bool callBool(const char* classPath, const char* method, const char* signature, HostArgs args) {
    HostResult result;
    if (!dispatch(classPath, method, signature, args, detail::HostReturn::Bool, result)) {
        return false;
    }
    // A registered method builds its own HostResult, whose kind need not match the signature. Only
    // a number kind with a nonzero value counts as true.
    return result.kind != HostResult::Kind::Void && result.kind != HostResult::Kind::NullString &&
           result.kind != HostResult::Kind::String && result.integer != 0;
}

int callInt(const char* classPath, const char* method, const char* signature, HostArgs args) {
    HostResult result;
    if (!dispatch(classPath, method, signature, args, detail::HostReturn::Int, result)) return 0;
    // The kind is checked here for the same reason; a Long is cut to int and anything without a
    // number gives 0.
    switch (result.kind) {
        case HostResult::Kind::Bool:
        case HostResult::Kind::Int:
        case HostResult::Kind::Long: return static_cast<int>(result.integer);
        default: return 0;
    }
}

std::optional<std::string> callString(const char* classPath, const char* method,
                                      const char* signature, HostArgs args) {
    HostResult result;
    // A null answer, an answer of another kind and a failed call all look the same to the caller.
    if (!dispatch(classPath, method, signature, args, detail::HostReturn::String, result) ||
        result.kind != HostResult::Kind::String) {
        return std::nullopt;
    }
    return std::move(result.text);
}

const char* HostStringBuffer::fetch(const char* classPath, const char* method,
                                    const char* signature, HostArgs args) {
    // The single space is what the caller sees when no string comes back. The returned pointer
    // refers to text_, so the next fetch on this buffer overwrites what an earlier pointer showed.
    text_.assign(" ");
    if (auto answer = callString(classPath, method, signature, args)) text_.assign(*answer);
    return text_.c_str();
}

void openURL(const char* url) {
    callVoid(kEngineActivityClass, "openURL", "(Ljava/lang/String;)V", {url});
}

}  // namespace lb::host
