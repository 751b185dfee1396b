#include "common/SystemEVLibrary.h"

#include <atomic>

namespace Common {

namespace {

std::atomic<SystemEVLibrary*>& installed()
{
    static std::atomic<SystemEVLibrary*> library{nullptr};
    return library;
}

} // namespace

SystemEVLibrary* systemEVLibrary() { return installed().load(); }

SystemEVLibrary* setSystemEVLibrary(SystemEVLibrary* library) { return installed().exchange(library); }

} // namespace Common
