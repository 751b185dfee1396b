#include "libtrsimgr/DRAVODRIVER/DefaultDravoDriver.h"

#include <cstdio>
#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DRAVODRIVER/DefaultCsmiDevice.h"
#include "libtrsimgr/DRAVODRIVER/SasTopologyDiscovery.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/HARDWARE/NumberedDrives.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;
namespace Csmi = Kernel::Csmi;
using OperatingSystem::LogLine;

namespace {

constexpr std::uint32_t adapterCapabilities = 9;
constexpr std::uint16_t noDomain = 0xFFFF;
constexpr std::uint32_t notInBlade = 0xFF;
constexpr std::uint32_t hostSlotKind = 1;

const CsmiDriver::PhysicalDeviceAddress* addressOf(const RequestChainNode* node)
{
    return node != nullptr ? node->tryGetExternalPropertyInChain<CsmiDriver::PhysicalDeviceAddress>() : nullptr;
}

// "%d.%d-%d.%d" of a revision's major, minor, build and release.
template <std::size_t N>
void putRevision(char (&field)[N], const std::uint16_t (&revision)[4])
{
    std::snprintf(field, N, "%d.%d-%d.%d", revision[0], revision[1], revision[2], revision[3]);
}

} // namespace

namespace Driver {

DefaultDravoDriver::DefaultDravoDriver(RequestChainNode::Sp next) : RequestChainNode({}, std::move(next)) {}

DefaultDravoDriver::~DefaultDravoDriver() = default;

std::uint32_t DefaultDravoDriver::read(void*, std::string* name)
{
    *name = "DefaultDravoDriver";
    return Result::success;
}

std::uint32_t DefaultDravoDriver::read(void*, ClassTypeStruct* value)
{
    value->classType = ObjectType::hostScsi;
    return Result::success;
}

std::uint32_t DefaultDravoDriver::discover(Hardware::DefaultDravoHba* adapter, std::uint32_t childType,
                                           std::list<ManageableDevice*>& out)
{
    CsmiDriver::SasTopologyDiscovery walk(*this, adapter, out);
    std::uint32_t result = Result::notSupported;
    if (childType == ObjectType::csmiDevice) {
        char handle[32];
        std::snprintf(handle, sizeof handle, "%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(adapter)));
        LogLine(__LINE__) << "Enumerating phys devices on handle 0x" << handle;
        walk.run();
        result = Result::success;
    }
    LogLine(__LINE__) << Hardware::Commands::formatText("Phys Drvs found: %d, Expanders found: %d, SEPs found: %d",
                                                        walk.drives(), walk.expanders(), walk.seps());
    return result;
}

std::uint32_t DefaultDravoDriver::read(Hardware::DefaultDravoHba*, REVEVAD_OBJECT_INFO* info)
{
    info->capabilities = adapterCapabilities;
    return Result::success;
}

std::uint32_t DefaultDravoDriver::read(Hardware::DefaultDravoHba* adapter, REVEVAD_HOST_DEVICE_INFO* info)
{
    Csmi::ControllerConfigurationBuffer configuration{};
    if (!dravoIo(adapter, Csmi::GET_CONTROLLER_CONFIGURATION, &configuration, sizeof configuration, nullptr))
        return Result::commandFailed;
    const std::uint32_t board = configuration.boardId;
    info->vendorId = static_cast<std::uint16_t>(board & 0xFFFF);
    info->deviceId = static_cast<std::uint16_t>(board >> 16);
    info->boardId = board << 16 | board >> 16;
    info->pciDomain = noDomain;
    info->pciBus = configuration.pciBus;
    info->pciDevice = configuration.pciDevice;
    info->pciFunction = configuration.pciFunction;
    info->busType = BusType::pci;
    info->slotKind = hostSlotKind;
    info->driverKind = DriverKind::dravoDriver;
    info->bladeSlot = notInBlade;
    info->slotNumber = configuration.slotNumber;
    LogLine(__LINE__) << "DefaultDravoDriver:read has reassigned slot";
    std::memcpy(info->serialNumber, configuration.serialNumber, sizeof info->serialNumber);
    putRevision(info->firmwareVersion, configuration.firmwareRevision);
    putRevision(info->optionRomVersion, configuration.biosRevision);
    return Result::success;
}

std::uint32_t DefaultDravoDriver::read(Hardware::DefaultDravoHba* adapter, REVEVAD_PRESENCE_INFO* presence)
{
    Csmi::ControllerStatusBuffer status{};
    const bool inService = dravoIo(adapter, Csmi::GET_CONTROLLER_STATUS, &status, sizeof status, nullptr) && status.status == 0;
    *presence = Hardware::Commands::presenceOf(inService);
    return Result::success;
}

std::uint32_t DefaultDravoDriver::write(Hardware::DefaultDravoHba* adapter, CsmiRequestStruct* request)
{
    REVEVAD_CSMI_REQUEST& csmi = *request->request;
    const bool sent = dravoIo(adapter, request->controlCode, csmi.buffer, csmi.bufferLength, &csmi.returnCode);
    return sent ? Result::success : Result::commandFailed;
}

std::uint32_t DefaultDravoDriver::read(Hardware::DefaultPhysicalDrive* drive, std::string* identifier)
{
    const CsmiDriver::PhysicalDeviceAddress* property = addressOf(drive);
    if (property == nullptr)
        return Result::commandFailed;
    const std::uint8_t* sas = property->address.sasAddress;
    *identifier = Hardware::Commands::formatText("sas pdrv %X %X", Hardware::Commands::le32(sas),
                                                 Hardware::Commands::le32(sas + 4));
    return Result::success;
}

std::uint32_t DefaultDravoDriver::sendToDevice(RequestChainNode* head, ScsiRequestStruct* request)
{
    const CsmiDriver::PhysicalDeviceAddress* property = addressOf(head);
    if (property == nullptr)
        return Result::commandFailed;
    Hardware::DefaultDravoHba* adapter = nullptr;
    for (RequestChainNode* node = head; node != nullptr && adapter == nullptr; node = node->nextNode())
        adapter = dynamic_cast<Hardware::DefaultDravoHba*>(node);
    return CsmiSSPPassthru(adapter, request, property->address.phyIdentifier, property->address.sasAddress);
}

std::uint32_t DefaultDravoDriver::read(Hardware::DefaultPhysicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToDevice(drive, request);
}

std::uint32_t DefaultDravoDriver::write(Hardware::DefaultPhysicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToDevice(drive, request);
}

std::uint32_t DefaultDravoDriver::read(Hardware::DefaultCsmiDevice* device, REVEVAD_CSMI_DEVICE_INFO* info)
{
    const CsmiDriver::PhysicalDeviceAddress* property = addressOf(device);
    if (property == nullptr)
        return Result::commandFailed;
    *info = property->address;
    return Result::success;
}

std::uint32_t DefaultDravoDriver::write(Hardware::DefaultCsmiDevice* device, PassthruRequestStruct* request)
{
    ScsiRequestStruct scsi{request->direction, &request->request->scsiRequest};
    return sendToDevice(device, &scsi);
}

} // namespace Driver
