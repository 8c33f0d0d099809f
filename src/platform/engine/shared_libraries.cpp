/*
 * Opens libraries at run time and looks functions up in them by name. The first failure fills
 * error_, which makes every later lookup return null, so a caller can look up its whole table and
 * check error() once at the end.
 */
#include "platform/engine/shared_libraries.h"

#include <dlfcn.h>

namespace platform {

SharedLibraries::SharedLibraries(std::string kind, std::initializer_list<const char*> names)
    : kind_(std::move(kind)) {
    for (const char* name : names) {
        // RTLD_NOW resolves a library's function references at once, so an unresolved one fails
        // here and not at a later call.
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            // Appended piece by piece: GCC 12 misreads a chain of string additions here.
            error_ = "the ";
            error_ += kind_;
            error_ += " library ";
            error_ += name;
            error_ += " cannot be loaded (";
            error_ += why != nullptr ? why : "unknown error";
            error_ += ")";
            return;
        }
        handles_.push_back(handle);
    }
}

void* SharedLibraries::find_symbol(const char* name) {
    if (!error_.empty()) {
        return nullptr;
    }
    for (void* handle : handles_) {
        if (void* symbol = dlsym(handle, name)) {
            return symbol;
        }
    }
    error_ = "the ";
    error_ += kind_;
    error_ += " libraries lack ";
    error_ += name;
    return nullptr;
}

} // namespace platform
