#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// How the game calls its host application: static methods looked up by class path, method
// name and JNI signature ("(Ljava/lang/String;I)V"). When the library was loaded by a Java VM
// the calls go to that VM; otherwise they go to the in-process registry (HostRegistry.h), which
// the desktop program and the tests fill. A method that cannot be found is skipped silently:
// void calls do nothing, booleans are false, integers 0 and texts absent.
//
// Parameter types understood: I (int), J (long), Z (boolean), Ljava/lang/String;.
// Return types: V, Z, I, J, Ljava/lang/String;.

namespace lb::host {

// One argument of a host call. Integers are widened or narrowed to what the signature says.
class HostArg {
public:
    enum class Kind { Int, Long, Bool, String };

    HostArg(int value) : kind_(Kind::Int), integer_(value) {}              // NOLINT
    HostArg(long long value) : kind_(Kind::Long), integer_(value) {}       // NOLINT
    HostArg(bool value) : kind_(Kind::Bool), integer_(value ? 1 : 0) {}    // NOLINT
    HostArg(const char* text)                                              // NOLINT
        : kind_(Kind::String), text_(text ? text : ""), null_(text == nullptr) {}
    HostArg(const std::string& text) : kind_(Kind::String), text_(text) {}  // NOLINT

    Kind kind() const { return kind_; }
    int64_t integer() const { return integer_; }
    bool boolean() const { return integer_ != 0; }
    // UTF-8 text (as the game wrote it; not yet validated).
    const std::string& text() const { return text_; }
    // True for a string argument given as a null pointer (passed on as a Java null).
    bool isNull() const { return null_; }

private:
    Kind kind_;
    int64_t integer_ = 0;
    std::string text_;
    bool null_ = false;
};

// The answer of a host method (what a registered in-process method returns).
struct HostResult {
    enum class Kind { Void, Bool, Int, Long, String, NullString };
    Kind kind = Kind::Void;
    int64_t integer = 0;
    std::string text;

    static HostResult none() { return {}; }
    static HostResult ofBool(bool b) { return {Kind::Bool, b ? 1 : 0, {}}; }
    static HostResult ofInt(int i) { return {Kind::Int, i, {}}; }
    static HostResult ofLong(int64_t i) { return {Kind::Long, i, {}}; }
    static HostResult ofString(std::string s) { return {Kind::String, 0, std::move(s)}; }
    static HostResult nullString() { return {Kind::NullString, 0, {}}; }
};

using HostArgs = std::initializer_list<HostArg>;

// Calls a static void method.
void callVoid(const char* classPath, const char* method, const char* signature, HostArgs args = {});
// Calls a static boolean method; false when it cannot be found.
bool callBool(const char* classPath, const char* method, const char* signature, HostArgs args = {});
// Calls a static int method; 0 when it cannot be found.
int callInt(const char* classPath, const char* method, const char* signature, HostArgs args = {});
// Calls a static String method; nothing when it cannot be found or answers null.
std::optional<std::string> callString(const char* classPath, const char* method,
                                      const char* signature, HostArgs args = {});

// The text a string-returning wrapper owns: every fetch resets it to one blank and overwrites it
// with the host's answer when there is one. The returned pointer stays valid until the next fetch
// through the same buffer, and the storage is reused from call to call.
class HostStringBuffer {
public:
    HostStringBuffer() { text_.reserve(kInitialCapacity); }
    const char* fetch(const char* classPath, const char* method, const char* signature,
                      HostArgs args = {});

private:
    static constexpr size_t kInitialCapacity = 4096;
    std::string text_;
};

// The engine's activity class and its link opener.
constexpr const char* kEngineActivityClass = "org/lacebloom/engine/EngineActivity";
// Asks the host to open a link (a store page, a web page).
void openURL(const char* url);

}  // namespace lb::host
