#include "platform/shared_library.h"

#include <dlfcn.h>

namespace tonmarra {

SharedLibrary::SharedLibrary(const char* soname) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = QString::fromLocal8Bit(dlerror());
}

SharedLibrary::~SharedLibrary() {
    // Libraries stay loaded: threads of theirs may outlive this object at exit.
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p) error_ = QString::fromLocal8Bit(dlerror());
    return p;
}

} // namespace tonmarra
