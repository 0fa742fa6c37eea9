/*
 * Tries each soname in turn with dlopen and keeps the first handle that loads. error_ holds the
 * last failure's message until a name opens.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace quibbo {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle_) {
            error_.clear();
            return;
        }
        const char* why = ::dlerror();
        // dlerror may return null; the message is then made from the name.
        error_ = why ? why : std::string(name) + ": cannot be opened";
    }
}

void* SharedLibrary::Symbol(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

} // namespace quibbo
