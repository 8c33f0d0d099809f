// Libraries opened while the program runs rather than linked into it, for services most runs
// never use (video, the web): their functions are looked up by name into a table of pointers.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class SharedLibraries {
public:
    // Opens each library of `names` (sonames) for the rest of the run; the first that cannot be
    // opened ends the lookup with "the <kind> library <name> cannot be loaded (<why>)".
    SharedLibraries(std::string kind, std::initializer_list<const char*> names);

    // Points `function` at `name` from the first library that has it; a missing one ends the
    // lookup with "the <kind> libraries lack <name>". Does nothing once the lookup has failed.
    template <class Function> void find(Function& function, const char* name) {
        if (void* symbol = find_symbol(name)) {
            function = reinterpret_cast<Function>(symbol);
        }
    }

    // Why the lookup failed; empty while every library opened and every function was found.
    const std::string& error() const { return error_; }

private:
    void* find_symbol(const char* name);

    std::string kind_;
    std::vector<void*> handles_;
    std::string error_;
};

} // namespace platform
