/*
 * Emulates the calls of a Fibre Channel vendor library on top of the machine description. What a
 * caller has loaded and opened is kept in RuntimeState and not in the object, so fabrics that
 * share that state agree on it. Loading comes first, then openAdapter() gives a handle, and the
 * attribute and SCSI calls resolve that handle through adapterOf(). A SCSI command is matched to a
 * remote port by its port name and run by the array controller emulator or the end device
 * emulator; the outcome is then turned into a SCSI status, sense data and a library status.
 */
#include "simulator/devices/adapters/FibreFabric.h"

#include <algorithm>
#include <cstring>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/ByteFields.h"
#include "simulator/faults/DeviceFaults.h"
#include "simulator/devices/EndDeviceEmulator.h"
#include "simulator/machine/LogicalDriveLookup.h"

namespace Simulator {

namespace {

namespace Fibre = Kernel::Fibre;

// A handle holds the library number plus 1 in its upper half and the adapter index plus 1 in its
// lower half. Adapter 0 of library 1 is 0x00020001. Because both halves start at 1, no valid
// handle is 0, which openAdapter() uses for failure.
constexpr std::uint32_t handleShift = 16;

// Most significant byte first, the order in which sendScsiCommand() compares names byte by byte
// with the caller's target.
Fibre::WorldWideName nameOf(std::uint64_t value)
{
    Fibre::WorldWideName name{};
    Bytes::putBig64(name.bytes, value);
    return name;
}

std::uint32_t portState(const std::string& state)
{
    if (state == "online")
        return Fibre::PORT_ONLINE;
    // Any text other than "online" and "offline" is reported as a link that is down.
    return state == "offline" ? Fibre::PORT_OFFLINE : Fibre::PORT_LINK_DOWN;
}

// The field size comes from the array type, so this works on true arrays and not on pointers. Text
// is cut to N - 1 characters and the rest is zero: "abcdef" in a field of 4 becomes "abc" and a
// terminator.
template <std::size_t N>
void putName(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N - 1, text.size()));
}

void fillPort(Fibre::PortAttributes& attributes, std::uint64_t node, std::uint64_t port, std::uint32_t fcId,
              const std::string& state, std::uint32_t discovered)
{
    attributes = {};
    attributes.nodeWwn = nameOf(node);
    attributes.portWwn = nameOf(port);
    attributes.portFcId = fcId;
    attributes.portState = portState(state);
    attributes.numberOfDiscoveredPorts = discovered;
}

// The CDB of a command block: all 16 bytes, or the first n when the block marks a short one.
unsigned cdbLengthOf(const Fibre::ScsiCommand& command)
{
    const std::uint8_t marked = command.cdb[Fibre::SHORT_CDB_LENGTH_AT];
    // A marked length counts only from 1 up to the marker's position. With 0 or a larger value the
    // whole CDB area is used, as for an unmarked block.
    if (command.cdb[Fibre::SHORT_CDB_MARKER_AT] == Fibre::SHORT_CDB_MARKER && marked > 0 && marked <= Fibre::SHORT_CDB_MARKER_AT)
        return marked;
    return Fibre::CDB_AREA_SIZE;
}

// The answer of a storage system's controller to a command as the SCSI transport carries it.
// The transport has no room for the controller's own command status, so a command that the
// controller refused, a legacy command or a SCSI one, ends in a check condition (an illegal
// request), as the storage system reports it; an underrun stays the library's underrun, and a
// target status keeps its SCSI status.
CommandOutcome overScsi(CommandOutcome outcome)
{
    const bool refused = outcome.commandStatus != ControllerStatus::COMPLETED &&
                         outcome.commandStatus != ControllerStatus::DATA_UNDERRUN && outcome.scsiStatus == 0;
    return refused ? invalidField() : outcome;
}

// The controller's own LUN address of what a command to a storage system's LUN reaches: the
// storage system itself at LUN 0, its logical drive n at LUN n + 1. The host sends a LUN as
// two words, each its four bytes of the LUN address read little-endian, most significant byte
// first; logical drive n has the LUN address 00 n+1 00 00 00 00 00 00. Any other LUN, or one
// whose logical drive the storage system does not have, holds no logical unit: nullopt.
std::optional<std::string> storageSystemLun(const ControllerDescription& storageSystem, const Fibre::ScsiCommand& command)
{
    // Each word is reversed to undo the host's byte order. For logical drive 2 the words are
    // 0x00000300 and 0, sent as 00 00 03 00 00 00 00 00; the loop yields 00 03 00 00 00 00 00 00,
    // and 3 - 1 gives number 2.
    std::uint8_t address[8];
    for (std::size_t i = 0; i < 4; ++i) {
        address[i] = command.lun[3 - i];
        address[4 + i] = command.lun[7 - i];
    }
    const auto zero = [](std::uint8_t b) { return b == 0; };
    // LUN 0 must be handled before the next test, which rejects a zero in the second byte. The
    // string is built with an explicit length because its eight zero bytes are content and not a
    // terminator.
    if (std::all_of(address, address + 8, zero))
        return std::string(8, '\0');
    // The check that the second byte is not 0 also keeps the subtraction below from wrapping.
    if (address[0] != 0 || address[1] == 0 || !std::all_of(address + 2, address + 8, zero))
        return std::nullopt;
    const unsigned number = address[1] - 1U;
    if (!logicalDriveNumbered(storageSystem, number))
        return std::nullopt;
    return logicalDriveLun(0, number);
}

} // namespace

// The library number is used as an index into FIBRE_LIBRARIES without a check, so it must be below
// FIBRE_LIBRARY_COUNT. The store and the runtime state are held by reference and must outlive the
// fabric.
FibreFabric::FibreFabric(MachineStore& store, RuntimeState& runtime, unsigned library)
    : m_store(store), m_runtime(runtime), m_library(library)
{
}

void FibreFabric::count(const char* entry)
{
    // The key is the library's file name, a space and the entry point, so the same entry point of
    // two libraries is counted separately.
    ++m_runtime.libraryCalls[std::string(FIBRE_LIBRARIES[m_library].file) + " " + entry];
}

const FibreLibraryDescription* fibreLibraryOf(const Machine& machine, unsigned library)
{
    for (const FibreLibraryDescription& described : machine.fibreLibraries) {
        if (described.library == FIBRE_LIBRARIES[library].name)
            return &described;
    }
    return nullptr;
}

const FibreLibraryDescription* FibreFabric::description() const { return fibreLibraryOf(m_store.machine(), m_library); }

bool FibreFabric::loaded() const { return m_runtime.loadedLibraries.count(FIBRE_LIBRARIES[m_library].file) != 0; }

const FibreAdapterDescription* FibreFabric::adapterOf(std::uint32_t handle) const
{
    const FibreLibraryDescription* library = description();
    // A lower half of 0 wraps to the largest 32-bit value and then fails the size check below, so
    // it needs no test of its own.
    const std::uint32_t index = (handle & 0xFFFF) - 1;
    // A handle must carry this library's number and also be open now. A well-formed number is not
    // enough, since handles are predictable and one that was closed has the same value as before.
    if (library == nullptr || !loaded() || handle >> handleShift != m_library + 1 || index >= library->adapters.size() ||
        m_runtime.openAdapterHandles.count(handle) == 0)
        return nullptr;
    return &library->adapters[index];
}

// Returns pointers into the machine description, in its order. Vanished ports are left out and the
// rest move up: when the first of three vanishes, index 0 names what was the second. Both the port
// count and the lookup by index use this list, which keeps them in step.
std::vector<const RemotePortDescription*> FibreFabric::remotePortsOf(const FibrePortDescription& port) const
{
    std::vector<const RemotePortDescription*> remotes;
    for (const RemotePortDescription& remote : port.remotePorts) {
        if (m_runtime.vanishedDevices.count(remote.name) == 0)
            remotes.push_back(&remote);
    }
    return remotes;
}

std::uint32_t FibreFabric::loadLibrary()
{
    const FibreLibraryDescription* library = description();
    if (library == nullptr)
        return Fibre::STATUS_ERROR;
    // A library described with a failing load status is present but is not marked as loaded, so
    // the calls that need it go on failing.
    if (library->loadStatus == Fibre::STATUS_OK)
        m_runtime.loadedLibraries.insert(FIBRE_LIBRARIES[m_library].file);
    return library->loadStatus;
}

std::uint32_t FibreFabric::freeLibrary()
{
    m_runtime.loadedLibraries.erase(FIBRE_LIBRARIES[m_library].file);
    // Handles are dropped together with the library. Otherwise an old handle would work again
    // after the next load without an open. Handles of the other library stay open.
    std::erase_if(m_runtime.openAdapterHandles, [&](std::uint32_t handle) { return handle >> handleShift == m_library + 1; });
    return Fibre::STATUS_OK;
}

std::uint32_t FibreFabric::numberOfAdapters()
{
    const FibreLibraryDescription* library = description();
    if (library == nullptr || !loaded())
        return 0;
    for (const FibreAdapterDescription& adapter : library->adapters) {
        for (const FibrePortDescription& port : adapter.ports) {
            // Goes through the described ports and not remotePortsOf(), so ports that have already
            // vanished are noted too. A call made before the library is loaded returns above and
            // counts as no discovery.
            for (const RemotePortDescription& remote : port.remotePorts)
                noteDeviceDiscovery(m_store.machine(), m_runtime, remote.name);
        }
    }
    return static_cast<std::uint32_t>(library->adapters.size());
}

std::uint32_t FibreFabric::adapterName(std::uint32_t index, char* name)
{
    const FibreLibraryDescription* library = description();
    if (library == nullptr || !loaded() || name == nullptr)
        return Fibre::STATUS_ERROR;
    // A bad index is told apart from other errors only when the library is loaded and the name
    // buffer is given.
    if (index >= library->adapters.size())
        return Fibre::STATUS_ILLEGAL_INDEX;
    const std::string& text = library->adapters[index].name;
    std::memcpy(name, text.data(), std::min(text.size(), Fibre::NAME_SIZE - 1));
    return Fibre::STATUS_OK;
}

std::uint32_t FibreFabric::openAdapter(const char* name)
{
    const FibreLibraryDescription* library = description();
    if (library == nullptr || !loaded() || name == nullptr)
        return 0;
    for (std::size_t a = 0; a < library->adapters.size(); ++a) {
        if (library->adapters[a].name != name)
            continue;
        // The handle depends only on library and position, so opening an adapter twice gives the
        // same value, and one close ends both. When two adapters share a name, the first one
        // listed is opened.
        const std::uint32_t handle = (m_library + 1) << handleShift | static_cast<std::uint32_t>(a + 1);
        m_runtime.openAdapterHandles.insert(handle);
        return handle;
    }
    return 0;
}

void FibreFabric::closeAdapter(std::uint32_t handle)
{
    // Going through adapterOf() means that a handle of another library, or one that is not open,
    // is ignored.
    if (adapterOf(handle) != nullptr)
        m_runtime.openAdapterHandles.erase(handle);
}

std::uint32_t FibreFabric::adapterAttributes(std::uint32_t handle, Fibre::AdapterAttributes* attributes)
{
    const FibreAdapterDescription* adapter = adapterOf(handle);
    if (adapter == nullptr || attributes == nullptr)
        return Fibre::STATUS_ERROR;
    *attributes = {};
    putName(attributes->manufacturer, adapter->manufacturer);
    putName(attributes->serialNumber, adapter->serialNumber);
    putName(attributes->model, adapter->model);
    putName(attributes->modelDescription, adapter->modelDescription);
    attributes->nodeWwn = nameOf(adapter->nodeWwn);
    // Composed from three fields: model "M1", firmware "2.0" and driver "3.1" give "M1 FW:2.0
    // DVR:3.1".
    putName(attributes->nodeSymbolicName, adapter->model + " FW:" + adapter->firmwareVersion + " DVR:" + adapter->driverVersion);
    putName(attributes->hardwareVersion, adapter->hardwareVersion);
    putName(attributes->driverVersion, adapter->driverVersion);
    putName(attributes->optionRomVersion, adapter->optionRomVersion);
    putName(attributes->firmwareVersion, adapter->firmwareVersion);
    attributes->numberOfPorts = static_cast<std::uint32_t>(adapter->ports.size());
    putName(attributes->driverName, adapter->driverName);
    attributes->subsystemVendorId = adapter->subsystemVendorId;
    attributes->subsystemDeviceId = adapter->subsystemDeviceId;
    attributes->pciBus = static_cast<std::uint8_t>(adapter->pci.bus);
    // Packs both numbers into one byte, the function in the low three bits: device 3, function 1
    // gives 3 * 8 + 1 = 25. The function must be below 8 or it would run into the device bits.
    attributes->pciDeviceFunction = static_cast<std::uint8_t>(adapter->pci.device << 3 | adapter->pci.function);
    attributes->pciLocation = static_cast<std::uint8_t>(adapter->pci.domain);
    return Fibre::STATUS_OK;
}

std::uint32_t FibreFabric::portAttributes(std::uint32_t handle, std::uint32_t port, Fibre::PortAttributes* attributes)
{
    const FibreAdapterDescription* adapter = adapterOf(handle);
    if (adapter == nullptr || attributes == nullptr)
        return Fibre::STATUS_ERROR;
    if (port >= adapter->ports.size())
        return Fibre::STATUS_ILLEGAL_INDEX;
    const FibrePortDescription& described = adapter->ports[port];
    fillPort(*attributes, described.nodeWwn, described.portWwn, described.fcId, described.state,
             static_cast<std::uint32_t>(remotePortsOf(described).size()));
    return Fibre::STATUS_OK;
}

std::uint32_t FibreFabric::discoveredPortAttributes(std::uint32_t handle, std::uint32_t port, std::uint32_t discovered,
                                                    Fibre::PortAttributes* attributes)
{
    const FibreAdapterDescription* adapter = adapterOf(handle);
    if (adapter == nullptr || attributes == nullptr)
        return Fibre::STATUS_ERROR;
    if (port >= adapter->ports.size())
        return Fibre::STATUS_ILLEGAL_INDEX;
    const std::vector<const RemotePortDescription*> remotes = remotePortsOf(adapter->ports[port]);
    // The index counts the ports that are still visible, so one that was valid when
    // portAttributes() gave the count can be refused after a port has vanished.
    if (discovered >= remotes.size())
        return Fibre::STATUS_ILLEGAL_INDEX;
    const RemotePortDescription& remote = *remotes[discovered];
    fillPort(*attributes, remote.nodeWwn, remote.portWwn, remote.fcId, remote.state, 0);
    return Fibre::STATUS_OK;
}

// Both length and status->senseLength work in two directions: they give the room on entry and the
// bytes delivered on return. The returns before the outcome is stored, including those for a
// time-out, leave them and the status unchanged.
std::uint32_t FibreFabric::sendScsiCommand(std::uint32_t handle, const Fibre::WorldWideName& target,
                                           const Fibre::ScsiCommand* command, void* data, std::uint32_t* length,
                                           Fibre::ScsiStatus* status)
{
    const FibreAdapterDescription* adapter = adapterOf(handle);
    if (adapter == nullptr || command == nullptr || length == nullptr || status == nullptr || (*length != 0 && data == nullptr))
        return Fibre::STATUS_ERROR;
    const RemotePortDescription* remote = nullptr;
    for (const FibrePortDescription& port : adapter->ports) {
        for (const RemotePortDescription* candidate : remotePortsOf(port)) {
            // The link must be online at both ends, the adapter's port and the remote port. The
            // search does not stop at a match, so the last matching port takes the command if
            // several carry the same name.
            if (port.state == "online" && candidate->state == "online" &&
                std::memcmp(nameOf(candidate->portWwn).bytes, target.bytes, sizeof target.bytes) == 0)
                remote = candidate;
        }
    }
    if (remote == nullptr || (!remote->controller && !remote->device))
        return Fibre::STATUS_TARGET_UNAVAILABLE;
    // An overrun does not stop the command. With 512 bytes asked for and a buffer of 96, it runs
    // with room for 96 and the overrun is reported at the end.
    const bool overrun = command->dataLength > *length;
    const std::uint32_t room = command->direction == Fibre::DIRECTION_NONE ? 0 : std::min(command->dataLength, *length);
    auto* bytes = static_cast<std::uint8_t*>(data);
    const ScsiCommand scsi{command->cdb, cdbLengthOf(*command), bytes, room, command->direction == Fibre::DIRECTION_TO_DEVICE};
    const bool anyLun = std::any_of(command->lun, command->lun + 8, [](std::uint8_t b) { return b != 0; });
    CommandOutcome outcome;
    // A port described with both a controller and a device is served as a controller.
    if (remote->controller) {
        const std::optional<std::string> lun = storageSystemLun(m_store.machine().controllers[*remote->controller], *command);
        if (!lun) {
            // An absent logical unit is the target's answer and not a library error: the caller
            // gets the refusal in the SCSI status and sense data.
            outcome = logicalUnitNotSupported();
        } else {
            ControllerRequest request;
            std::copy(lun->begin(), lun->end(), request.lun);
            request.cdb = scsi.cdb;
            request.cdbLength = scsi.cdbLength;
            request.data = bytes;
            request.length = room;
            request.toDevice = scsi.toDevice;
            bool timedOut = false;
            outcome = overScsi(ArrayControllerEmulator(m_store, *remote->controller).execute(request, timedOut));
            // The outcome is dropped on a time-out, so nothing of it reaches the caller's status
            // or length.
            if (timedOut)
                return Fibre::STATUS_TIMED_OUT;
        }
    } else {
        const std::optional<CommandOutcome> answered =
            runEndDeviceCommand(m_store.machine(), m_runtime, *remote->device, scsi, anyLun);
        if (!answered)
            return Fibre::STATUS_TIMED_OUT;
        outcome = *answered;
    }
    status->scsiStatus = outcome.scsiStatus;
    // The room must be read before the next line overwrites it. With room for 8 bytes and 18 bytes
    // of sense, 8 are copied and reported; SENSE_SIZE limits a caller that claims more room than
    // the field has.
    const auto senseRoom = std::min<std::uint32_t>(status->senseLength, Fibre::SENSE_SIZE);
    status->senseLength = static_cast<std::uint32_t>(std::min<std::size_t>(outcome.sense.size(), senseRoom));
    std::memcpy(status->sense, outcome.sense.data(), status->senseLength);
    *length = outcome.transferred;
    // An overrun takes precedence over an underrun when both apply, though the status, sense and
    // length stored above are valid in either case.
    if (overrun)
        return Fibre::STATUS_BUFFER_OVERRUN;
    return outcome.commandStatus == ControllerStatus::DATA_UNDERRUN ? Fibre::STATUS_BUFFER_UNDERRUN : Fibre::STATUS_OK;
}

} // namespace Simulator
