/*
 * Loads a shared library at run time and looks up its symbols, with the reason for a failure in
 * why.
 */
#include "loaded/SharedLibrary.h"

#include <dlfcn.h>

namespace lb::detail {

bool SharedLibrary::open(const char* soname, std::string& why) {
    if (handle_) return true;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* error = dlerror();
        why = error ? error : std::string("cannot load ") + soname;
    }
    return handle_ != nullptr;
}

void* SharedLibrary::symbol(const char* name, std::string& why) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    if (!found) why = std::string("no ") + name + " in the library";
    return found;
}

}  // namespace lb::detail
