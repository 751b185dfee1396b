// A program linked without the simulated platform that loads the built information-manager
// library and initialises it: `<library>`. Exits 0 when the library initialised, 3 when it
// could not be loaded or refused; the library itself stops it when it cannot choose a host.
#include <cstdio>

#include <dlfcn.h>

#include "libtrsimgr/LIBREVEVAD/ReveVadFunctions.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInterface.h"

int main(int argc, char** argv)
{
    constexpr int stepFailed = 3;
    if (argc != 2)
        return stepFailed;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return stepFailed;
    }
    const auto initStatus = reinterpret_cast<ReveVad::InitStatusFunction>(dlsym(library, "ReveVadInitStatus"));
    return initStatus != nullptr && initStatus() == ReveVad::Result::success ? 0 : stepFailed;
}
