#include "platform/CommandLine.h"

#include <atomic>

#include <dlfcn.h>

namespace Platform {

namespace {

constexpr char programEntry[] = "revevadCommandLine";

std::atomic<std::uint64_t> begun{0};

} // namespace

void beginCommandLine() { ++begun; }

std::uint64_t commandLinesBegunHere() { return begun.load(); }

std::uint64_t commandLine()
{
    static const auto programs = reinterpret_cast<std::uint64_t (*)()>(::dlsym(RTLD_DEFAULT, programEntry));
    return programs != nullptr ? programs() : commandLinesBegunHere();
}

} // namespace Platform
