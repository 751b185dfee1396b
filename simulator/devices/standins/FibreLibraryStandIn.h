#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "simulator/devices/adapters/FibreFabric.h"

namespace Simulator {

// Runs one library call on the fabric of a library (by library number) under the simulated
// host's lock.
using FibreAccess = std::function<std::uint32_t(unsigned library, const std::function<std::uint32_t(FibreFabric&)>& call)>;

// The stand-ins of the vendor Fibre Channel libraries that the simulated dlopen hands out
// for their paths: each exports the TRSFC_ entry points, which answer from the fabric of the
// machine that the simulated host connected.
class FibreLibraryStandIn {
public:
    // The library number of an installed library's path, or of its bare file name.
    static std::optional<unsigned> libraryAt(const std::string& path, bool& bareName);
    static void* handle(unsigned library);
    static std::optional<unsigned> libraryOf(void* handle);
    // The library's entry point of that name, or null.
    static void* entry(unsigned library, const std::string& name);
    // What the entry points reach; they fail while nothing is connected. A host disconnects
    // only its own access.
    static void connect(const FibreAccess* access);
    static void disconnect(const FibreAccess* access);
};

} // namespace Simulator
