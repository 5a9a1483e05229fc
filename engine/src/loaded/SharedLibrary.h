#pragma once

#include <mutex>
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

// A table of a library's functions, filled once per process by the first caller (the others
// wait): `fill(library, table, why)` takes them and says whether all are there. The table, or
// null with the reason in `why` (the same each time).
template <class Table, class Fill>
const Table* loadedOnce(const char* soname, Fill fill, const char** why) {
    static std::once_flag once;
    static Table table;
    static bool loaded = false;
    static std::string problem;
    std::call_once(once, [&] {
        static SharedLibrary library;
        loaded = library.open(soname, problem) && fill(library, table, problem);
    });
    if (!loaded && why) *why = problem.c_str();
    return loaded ? &table : nullptr;
}

}  // namespace lb::detail
