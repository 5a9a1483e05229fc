#pragma once

#include <string>

namespace lb::detail {

// A system library opened by name when first needed instead of with the program, so that what
// a start-up has no use for (libcurl and its TLS, Kerberos and LDAP libraries; SDL_mixer and
// its decoders and sound servers) costs nothing until then. Never closed: the functions taken
// from it stay valid for the life of the process.
class SharedLibrary {
public:
    // Opens `soname` (thread-safe); false with the loader's reason when it cannot.
    bool open(const char* soname, std::string& why);
    // The named function, or null (with the reason) when the library lacks it.
    template <class Function>
    bool take(Function& out, const char* name, std::string& why) {
        out = reinterpret_cast<Function>(symbol(name, why));
        return out != nullptr;
    }

private:
    void* symbol(const char* name, std::string& why);
    void* handle_ = nullptr;
};

}  // namespace lb::detail
