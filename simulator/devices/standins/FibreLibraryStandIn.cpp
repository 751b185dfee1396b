/*
 * Stands in for the Fibre Channel adapter libraries by giving out library handles and plain
 * function pointers that lead into a simulated fabric. A path is matched to a library number, the
 * number to a handle, and the handle with an entry name to a function. Each such function goes
 * through call, which reaches the fabric by way of the one access object shared by the process.
 * Until connect has set that object, and again after disconnect, the functions return their
 * failure values.
 */
#include "simulator/devices/standins/FibreLibraryStandIn.h"

#include <atomic>
#include <map>

namespace Simulator {

namespace {

namespace Fibre = Kernel::Fibre;

// The one link between the plain functions and the simulator. It is atomic because entry points
// may be called on other threads than the one that connects.
std::atomic<const FibreAccess*>& connected()
{
    static std::atomic<const FibreAccess*> access{nullptr};
    return access;
}

// Only the addresses matter: each element gives its library a distinct handle, and the values are
// never read.
int handleMarkers[FIBRE_LIBRARY_COUNT];

// Runs one entry point's body on the fabric of library L, or returns failed when nothing is
// connected. The failure value differs by entry: an error status where a status is returned, zero
// where a count, version or handle is.
template <unsigned L, class Body>
std::uint32_t call(const char* entry, std::uint32_t failed, Body body)
{
    // Loaded once, so that the null check and the call use the same pointer even if connect or
    // disconnect runs in between.
    const FibreAccess* access = connected().load();
    if (access == nullptr)
        return failed;
    return (*access)(L, [&](FibreFabric& fabric) {
        // Counted before the body runs, so calls that then fail are counted too.
        fabric.count(entry);
        return body(fabric);
    });
}

// A plain function pointer carries no context, so the library number is a template argument: each
// library gets its own set of functions, and each function knows which fabric it belongs to.
template <unsigned L>
struct Entries {
    static std::uint32_t getVersion() { return call<L>(Fibre::GET_VERSION, 0, [](FibreFabric&) { return 2U; }); }
    static std::uint32_t loadLibrary()
    {
        return call<L>(Fibre::LOAD_LIBRARY, Fibre::STATUS_ERROR, [](FibreFabric& fabric) { return fabric.loadLibrary(); });
    }
    static std::uint32_t freeLibrary()
    {
        return call<L>(Fibre::FREE_LIBRARY, Fibre::STATUS_ERROR, [](FibreFabric& fabric) { return fabric.freeLibrary(); });
    }
    static std::uint32_t numberOfAdapters()
    {
        return call<L>(Fibre::GET_NUMBER_OF_ADAPTERS, 0, [](FibreFabric& fabric) { return fabric.numberOfAdapters(); });
    }
    static std::uint32_t adapterName(std::uint32_t index, char* name)
    {
        return call<L>(Fibre::GET_ADAPTER_NAME, Fibre::STATUS_ERROR,
                       [&](FibreFabric& fabric) { return fabric.adapterName(index, name); });
    }
    static std::uint32_t openAdapter(const char* name)
    {
        return call<L>(Fibre::OPEN_ADAPTER, 0, [&](FibreFabric& fabric) { return fabric.openAdapter(name); });
    }
    static void closeAdapter(std::uint32_t handle)
    {
        // The entry returns nothing, so the zero only gives the body the result type that call
        // expects and is then dropped.
        call<L>(Fibre::CLOSE_ADAPTER, 0, [&](FibreFabric& fabric) {
            fabric.closeAdapter(handle);
            return 0U;
        });
    }
    // Shares its answer with adapterAttributes below. They stay separate functions so that each is
    // counted under its own entry name.
    static std::uint32_t adapterAttributes2(std::uint32_t handle, Fibre::AdapterAttributes* attributes)
    {
        return call<L>(Fibre::GET_ADAPTER_ATTRIBUTES_2, Fibre::STATUS_ERROR,
                       [&](FibreFabric& fabric) { return fabric.adapterAttributes(handle, attributes); });
    }
    static std::uint32_t adapterAttributes(std::uint32_t handle, Fibre::AdapterAttributes* attributes)
    {
        return call<L>(Fibre::GET_ADAPTER_ATTRIBUTES, Fibre::STATUS_ERROR,
                       [&](FibreFabric& fabric) { return fabric.adapterAttributes(handle, attributes); });
    }
    static std::uint32_t portAttributes(std::uint32_t handle, std::uint32_t port, Fibre::PortAttributes* attributes)
    {
        return call<L>(Fibre::GET_ADAPTER_PORT_ATTRIBUTES, Fibre::STATUS_ERROR,
                       [&](FibreFabric& fabric) { return fabric.portAttributes(handle, port, attributes); });
    }
    static std::uint32_t discoveredPortAttributes(std::uint32_t handle, std::uint32_t port, std::uint32_t discovered,
                                                  Fibre::PortAttributes* attributes)
    {
        return call<L>(Fibre::GET_DISCOVERED_PORT_ATTRIBUTES, Fibre::STATUS_ERROR, [&](FibreFabric& fabric) {
            return fabric.discoveredPortAttributes(handle, port, discovered, attributes);
        });
    }
    static std::uint32_t sendScsiCommand(std::uint32_t handle, Fibre::WorldWideName target, Fibre::ScsiCommand* command, void* data,
                                         std::uint32_t* length, Fibre::ScsiStatus* status)
    {
        return call<L>(Fibre::SEND_SCSI_COMMAND, Fibre::STATUS_ERROR, [&](FibreFabric& fabric) {
            return fabric.sendScsiCommand(handle, target, command, data, length, status);
        });
    }

    // Each entry point with the type the library's callers bind it as.
    static const std::map<std::string, void*>& table()
    {
        // The static_cast makes the compiler reject a function whose signature differs from the
        // type callers bind, which the cast to void* alone would hide. The map is built on the
        // first lookup, once per library.
        static const std::map<std::string, void*> entries = {
            {Fibre::GET_VERSION, reinterpret_cast<void*>(static_cast<Fibre::GetVersionEntry>(&getVersion))},
            {Fibre::LOAD_LIBRARY, reinterpret_cast<void*>(static_cast<Fibre::LoadLibraryEntry>(&loadLibrary))},
            {Fibre::FREE_LIBRARY, reinterpret_cast<void*>(static_cast<Fibre::FreeLibraryEntry>(&freeLibrary))},
            {Fibre::GET_NUMBER_OF_ADAPTERS,
             reinterpret_cast<void*>(static_cast<Fibre::GetNumberOfAdaptersEntry>(&numberOfAdapters))},
            {Fibre::GET_ADAPTER_NAME, reinterpret_cast<void*>(static_cast<Fibre::GetAdapterNameEntry>(&adapterName))},
            {Fibre::OPEN_ADAPTER, reinterpret_cast<void*>(static_cast<Fibre::OpenAdapterEntry>(&openAdapter))},
            {Fibre::CLOSE_ADAPTER, reinterpret_cast<void*>(static_cast<Fibre::CloseAdapterEntry>(&closeAdapter))},
            {Fibre::GET_ADAPTER_ATTRIBUTES_2,
             reinterpret_cast<void*>(static_cast<Fibre::GetAdapterAttributesEntry>(&adapterAttributes2))},
            {Fibre::GET_ADAPTER_ATTRIBUTES,
             reinterpret_cast<void*>(static_cast<Fibre::GetAdapterAttributesEntry>(&adapterAttributes))},
            {Fibre::GET_ADAPTER_PORT_ATTRIBUTES,
             reinterpret_cast<void*>(static_cast<Fibre::GetAdapterPortAttributesEntry>(&portAttributes))},
            {Fibre::GET_DISCOVERED_PORT_ATTRIBUTES,
             reinterpret_cast<void*>(static_cast<Fibre::GetDiscoveredPortAttributesEntry>(&discoveredPortAttributes))},
            {Fibre::SEND_SCSI_COMMAND, reinterpret_cast<void*>(static_cast<Fibre::SendScsiCommandEntry>(&sendScsiCommand))},
        };
        return entries;
    }
};

} // namespace

// Accepts a library's bare file name or its full path in the library directory, and bareName tells
// which one matched. Other spellings of the same path do not match, since the text is compared as
// it stands.
std::optional<unsigned> FibreLibraryStandIn::libraryAt(const std::string& path, bool& bareName)
{
    for (unsigned l = 0; l < FIBRE_LIBRARY_COUNT; ++l) {
        // Set anew on each pass, so a match by full path leaves it false.
        bareName = path == FIBRE_LIBRARIES[l].file;
        if (bareName || path == std::string(Fibre::LIBRARY_DIRECTORY) + "/" + FIBRE_LIBRARIES[l].file)
            return l;
    }
    bareName = false;
    return std::nullopt;
}

// The library number must be below FIBRE_LIBRARY_COUNT; libraryAt returns only such numbers.
void* FibreLibraryStandIn::handle(unsigned library) { return &handleMarkers[library]; }

// Reverses handle by comparing addresses. The pointer is never dereferenced, so handles that came
// from elsewhere can be passed and give no library.
std::optional<unsigned> FibreLibraryStandIn::libraryOf(void* handle)
{
    for (unsigned l = 0; l < FIBRE_LIBRARY_COUNT; ++l) {
        if (handle == &handleMarkers[l])
            return l;
    }
    return std::nullopt;
}

void* FibreLibraryStandIn::entry(unsigned library, const std::string& name)
{
    // The number is chosen at run time but the template needs it at compile time, so each library
    // is spelled out. Any number but 0 gets the second set, so a third library would need its own
    // branch here.
    const std::map<std::string, void*>& entries = library == 0 ? Entries<0>::table() : Entries<1>::table();
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

// Replaces whatever was connected before. The object stays the caller's and must live until it is
// disconnected and the calls already running through it have returned.
void FibreLibraryStandIn::connect(const FibreAccess* access) { connected().store(access); }

void FibreLibraryStandIn::disconnect(const FibreAccess* access)
{
    // The exchange clears the link only while it still holds this object, so a late disconnect
    // does not cut off a newer connection. On a mismatch it overwrites expected, hence the local
    // copy.
    const FibreAccess* expected = access;
    connected().compare_exchange_strong(expected, nullptr);
}

} // namespace Simulator
