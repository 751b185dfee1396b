#include "libtrsimgr/HARDWARE/NonVantisController.h"

#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

namespace {

using ReveVad::ScsiRequestStruct;
namespace Result = ReveVad::Result;

// The host-device record of every non-array adapter.
constexpr std::uint16_t placeholderVendor = 0xD00D;
constexpr std::uint16_t placeholderDevice = 0xDEAD;
constexpr std::uint32_t placeholderBoard = 0xD00DDEAD;
constexpr std::uint32_t massStorageOther = 0x018000;
constexpr std::uint8_t unknownPci = 0xFF;
constexpr std::uint32_t notABlade = 255;

} // namespace

DefaultNonVantisPhysicalDrive::DefaultNonVantisPhysicalDrive(boost::shared_ptr<NonVantisDriveDescription> description,
                                                             RequestChainNode::Sp next)
    : DefaultPhysicalDrive(description->driveIndex, description, std::move(next)), m_deviceNode(description->deviceNode)
{
}

DefaultNonVantisController::DefaultNonVantisController(boost::shared_ptr<MemoryManaged> property,
                                                       RequestChainNode::Sp next, std::uint16_t hostNumber)
    : DefaultSasTolkController(std::move(property), std::move(next)), m_hostNumber(hostNumber)
{
}

void DefaultNonVantisController::addDriveDescription(boost::shared_ptr<NonVantisDriveDescription> description)
{
    m_drives.push_back(std::move(description));
    m_hasDrives = 1;
}

std::uint32_t DefaultNonVantisController::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType != ReveVad::ObjectType::nonVantisPhysicalDisk)
        return Result::notSupported;
    return discoverPhysicalDrive(out);
}

std::uint32_t DefaultNonVantisController::discoverPhysicalDrive(std::list<ManageableDevice*>& out)
{
    Commands::logPlain("Entering DefaultNonVantisController::discoverPhysicalDrive");
    for (const boost::shared_ptr<NonVantisDriveDescription>& description : m_drives) {
        OperatingSystem::LogLine(__LINE__) << "Adding drive number -> " << description->driveIndex;
        Commands::appendChild<DefaultNonVantisPhysicalDrive, ReveVad::ObjectType::nonVantisPhysicalDisk>(
            out, new DefaultNonVantisPhysicalDrive(description, self()));
    }
    OperatingSystem::LogLine(__LINE__) << "# of drives added = " << m_drives.size();
    Commands::logPlain("Leaving DefaultNonVantisController::discoverPhysicalDrive");
    return Result::success;
}

std::uint32_t DefaultNonVantisController::read(void*, std::string* identifier)
{
    *identifier = Commands::formatText("Non Vantis Ctrl: SCSI%d", m_hostNumber);
    return Result::success;
}

std::uint32_t DefaultNonVantisController::read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info)
{
    std::memset(info, 0, sizeof *info);
    info->busType = ReveVad::BusType::pci;
    info->slotKind = 1;
    info->slotNumber = 0;
    info->vendorId = placeholderVendor;
    info->deviceId = placeholderDevice;
    info->classCode = massStorageOther;
    info->boardId = placeholderBoard;
    info->pciBus = unknownPci;
    info->pciDevice = unknownPci;
    info->pciFunction = unknownPci;
    info->bladeSlot = notABlade;
    return Result::success;
}

std::uint32_t DefaultNonVantisController::write(DefaultNonVantisPhysicalDrive* drive, ScsiRequestStruct* request)
{
    NonVTPhysicalDriveDetails details{drive->driveType(), drive->deviceNode()};
    auto* driver = findInChain<WriteOp<NonVTPhysicalDriveDetails, ScsiRequestStruct>>(this);
    if (driver == nullptr)
        return Result::notSupported;
    const std::uint32_t result = driver->write(&details, request);
    if (details.driveType != drive->driveType())
        drive->driveTypeIs(details.driveType);
    return result;
}

std::uint32_t DefaultNonVantisController::write(DefaultPhysicalDrive*, ScsiRequestStruct*)
{
    return Result::notSupported;
}

std::uint32_t DefaultNonVantisController::funcControlObjInfo(std::uint32_t, ReveVad::REVEVAD_SCSI_REQUEST*,
                                                             ReveVad::REVEVAD_SCSI_REQUEST*)
{
    return Result::notSupported;
}

} // namespace Hardware
