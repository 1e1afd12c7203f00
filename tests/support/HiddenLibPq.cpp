// Preloaded into a program (LD_PRELOAD), makes libpq look uninstalled: its
// dlopen of libpq fails as the system's loader fails for a library it
// cannot find, with the loader's own reason.
#include <dlfcn.h>
#include <string_view>

extern "C" void* dlopen(const char* file, int flags)
{
    using Dlopen = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (file && std::string_view(file).starts_with("libpq.")) return next("libpq-hidden.so", flags);
    return next(file, flags);
}
