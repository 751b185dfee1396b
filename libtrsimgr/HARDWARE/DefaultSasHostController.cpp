#include "libtrsimgr/HARDWARE/DefaultSasHostController.h"

#include <algorithm>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/ControllerInformation.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/ProductCatalog.h"

namespace Hardware {

namespace {

using namespace Commands;
using ReveVad::ScsiRequestStruct;
namespace Result = ReveVad::Result;
namespace ObjectType = ReveVad::ObjectType;

constexpr std::uint8_t sasFamilyBit = 0x20;
constexpr std::uint8_t extendedFlagsBit = 0x10; // bit 28 of the 32-bit word at bytes 184 to 187
constexpr std::uint8_t controllersOnly = 0x40;

constexpr Information::HostDeviceLog hostDeviceLog{
    "---- [DefaultSasHostController::read HOST_DEVICE_INFO] ----",
    "DefaultSasHostController::read: SW Raid Controller set to slot 0",
    "DefaultSasHostController::read: Option ROM failed to return value, default of 255 used.",
    "DefaultSasHostController::read: PCI Option ROM Field says slot = ",
};

// The remote controllers this unit discovers carry their address in a property of its own.
struct SasFamilyHost;
using RemoteControllerProperty = RemoteLunProperty<SasFamilyHost>;

const std::uint8_t* remoteLunAbove(const RequestChainNode* node)
{
    return Commands::remoteLunAbove<SasFamilyHost>(node);
}

// Whether the firmware can list controllers only: bit 28 of the 32-bit word at bytes 184 to 187.
bool isFirmwareFixedForUsingExtendedFlags(const LegacyReply& identify)
{
    return (identify.data[IdentifyField::softwareRaidFlags] & extendedFlagsBit) != 0;
}

// A controller's LUN in a report that lists more than controllers: bytes 0 to 2 not all 0,
// bus bits of byte 3 set, and no device number in bytes 6 and 7.
bool looksLikeController(const std::uint8_t* lun)
{
    const bool addressed = (lun[0] | lun[1] | lun[2]) != 0;
    const unsigned device = (lun[6] + 256U * lun[7]) & 0x3FFF;
    return addressed && (lun[3] & 0x3F) != 0 && device == 0;
}

bool isExcludedStorageSystem(const std::string& productId)
{
    const auto& excluded = ProductCatalog::excludedSasStorageSystems;
    return std::find(excluded.begin(), excluded.end(), productId) != excluded.end();
}

// The LUN of a physical or tape drive: R or zeros, then the drive number's low byte and its
// high byte + 1; a physical drive's also has the two top bits of byte 3 set.
std::uint32_t driveLun(RequestChainNode* controller, const NumberedDriveNode& drive, bool physical, VorkLun& lun)
{
    lun.owner = controller;
    std::fill(std::begin(lun.address), std::end(lun.address), 0);
    if (const std::uint8_t* remote = remoteLunAbove(&drive))
        std::copy(remote, remote + VorkLun::addressLength, lun.address);
    if (physical)
        lun.address[3] |= 0xC0;
    lun.address[6] = static_cast<std::uint8_t>(drive.number());
    lun.address[7] = static_cast<std::uint8_t>((drive.number() >> 8) + 1);
    return Result::success;
}

template <class Drive>
std::uint32_t lunInformation(DefaultSasHostController& controller, Drive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO& info)
{
    VorkLun lun;
    const std::uint32_t result = controller.read(drive, &lun);
    std::copy(std::begin(lun.address), std::end(lun.address), info.lunAddress);
    return result;
}

} // namespace

DefaultSasHostController::DefaultSasHostController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : DefaultSasTolkController(std::move(property), std::move(next))
{
}

std::uint32_t DefaultSasHostController::discover(void* target, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType == ObjectType::remoteDevice) {
        discoverRemoteDevice(out);
        return Result::success;
    }
    // Only a walk that gave its controller up says so (0x80000006), so that the children it
    // had stay as they were; anything else answers 0.
    const std::uint32_t result = DefaultSasTolkController::discover(target, childType, out);
    return result == Result::timedOut ? result : Result::success;
}

bool DefaultSasHostController::isSasHostController()
{
    const LegacyReply identify = identifyController(*this);
    return identify.good && (identify.data[IdentifyField::moreControllerFlags] & sasFamilyBit) != 0;
}

std::uint32_t DefaultSasHostController::discoverRemoteDevice(std::list<ManageableDevice*>& out)
{
    const LegacyReply identify = identifyController(*this);
    if (!identify.good)
        return Result::success;
    const auto examine = [&](const ScsiReply& report, bool everyEntry) {
        const std::size_t entries = std::min(listedLuns(report), LunReport::largestEntries);
        for (std::size_t i = 0; i < entries; ++i) {
            const VorkLun lun(this, report.at(LunReport::header + i * LunReport::entry));
            if (everyEntry || looksLikeController(lun.address))
                addRemoteController(out, lun);
        }
    };
    const bool extendedFlags = isFirmwareFixedForUsingExtendedFlags(identify);
    OperatingSystem::LogLine(__LINE__) << (extendedFlags ? "     ...FW supports extflags for VORK Report Phys Luns"
                                                         : "     ...FW does not support extflags for VORK Report Phys Luns");
    if (extendedFlags) {
        OperatingSystem::LogLine(__LINE__) << "     ...Now sending the VORK Report Phys Luns using extflag=0x40";
        const ScsiReply report = reportPhysicalLuns(*this, controllersOnly);
        if (report.goodReport()) {
            const std::uint8_t flag = report.data[LunReport::responseFlag];
            OperatingSystem::LogLine(__LINE__) << "     ...Status is acceptable";
            OperatingSystem::LogLine(__LINE__) << "        Response flag is  = " << unsigned{flag};
            OperatingSystem::LogLine(__LINE__)
                << "        isControllersOnly = " << (flag == controllersOnly ? "TRUE" : "FALSE, using bit analysis method");
            OperatingSystem::LogLine(__LINE__) << "        Num records       = " << listedLuns(report);
            examine(report, flag == controllersOnly);
            return Result::success;
        }
    }
    OperatingSystem::LogLine(__LINE__) << "     ...Now sending the VORK Report Phys Luns without extflag";
    const ScsiReply report = reportPhysicalLuns(*this, 0);
    if (!report.goodReport())
        return Result::success;
    OperatingSystem::LogLine(__LINE__) << "        Num records = " << listedLuns(report);
    examine(report, false);
    return Result::success;
}

void DefaultSasHostController::addRemoteController(std::list<ManageableDevice*>& out, const VorkLun& lun)
{
    VorkLun carrier = lun;
    if (isExcludedStorageSystem(productIdOf(inquiry(carrier))))
        return;
    const boost::shared_ptr<MemoryManaged> property(new RemoteControllerProperty(lun));
    appendChild<DefaultSasRemoteController, ObjectType::remoteDevice>(out, new DefaultSasRemoteController(property, self()));
}

std::uint32_t DefaultSasHostController::read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info)
{
    return Information::readHostDevice(*this, *this, hostDeviceLog, *info);
}

std::uint32_t DefaultSasHostController::read(DefaultSasRemoteController* remote, std::string* identifier)
{
    return Information::readRemoteIdentifier(remoteLunAbove(remote), *identifier);
}

std::uint32_t DefaultSasHostController::read(DefaultSasRemoteController* remote, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info)
{
    return Information::readRemoteAddressPart(remoteLunAbove(remote), *info);
}

std::uint32_t DefaultSasHostController::read(DefaultPhysicalDrive* drive, VorkLun* lun)
{
    return driveLun(this, *drive, true, *lun);
}

std::uint32_t DefaultSasHostController::read(DefaultTapeDrive* drive, VorkLun* lun)
{
    return driveLun(this, *drive, false, *lun);
}

std::uint32_t DefaultSasHostController::read(DefaultLogicalDrive* drive, VorkLun* lun)
{
    lun->owner = this;
    std::fill(std::begin(lun->address), std::end(lun->address), 0);
    const std::uint8_t* remote = remoteLunAbove(drive);
    if (remote == nullptr && drive->external()) {
        std::copy(drive->lunAddress(), drive->lunAddress() + VorkLun::addressLength, lun->address);
        return Result::success;
    }
    std::uint32_t number = drive->driveNumber();
    if (remote != nullptr) {
        std::copy(remote, remote + VorkLun::addressLength, lun->address);
        ++number;
    }
    lun->address[0] = static_cast<std::uint8_t>(number);
    lun->address[1] = static_cast<std::uint8_t>(number >> 8);
    lun->address[2] = remote != nullptr ? static_cast<std::uint8_t>(remote[3] & 0x3F) : 0;
    lun->address[3] = 0x40;
    return Result::success;
}

std::uint32_t DefaultSasHostController::read(DefaultPhysicalDrive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO* info)
{
    return lunInformation(*this, drive, *info);
}

std::uint32_t DefaultSasHostController::read(DefaultLogicalDrive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO* info)
{
    return lunInformation(*this, drive, *info);
}

std::uint32_t DefaultSasHostController::read(DefaultTapeDrive* drive, ReveVad::REVEVAD_SCSI_LUN_INFO* info)
{
    return lunInformation(*this, drive, *info);
}

std::uint32_t DefaultSasHostController::write(void*, ScsiRequestStruct* request)
{
    return sendToController(this, *request);
}

std::uint32_t DefaultSasHostController::funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                                           ReveVad::REVEVAD_SCSI_REQUEST*)
{
    return sendToController(this, {code, in});
}

std::uint32_t DefaultSasHostController::write(void*, ReveVad::PassthruRequestStruct* request)
{
    return sendPassthrough(this, *request);
}

std::uint32_t DefaultSasHostController::write(DefaultSasRemoteController* remote, ScsiRequestStruct* request)
{
    return sendToRemote(this, remoteLunAbove(remote), *request);
}

std::uint32_t DefaultSasHostController::write(DefaultLogicalDrive* drive, ScsiRequestStruct* request)
{
    if (drive->external())
        return Result::notSupported;
    return sendToDrive(*this, drive, *request);
}

std::uint32_t DefaultSasHostController::write(DefaultPhysicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToDrive(*this, drive, *request);
}

std::uint32_t DefaultSasHostController::write(DefaultTapeDrive* drive, ScsiRequestStruct* request)
{
    return sendToDrive(*this, drive, *request);
}

DefaultSasRemoteController::DefaultSasRemoteController(boost::shared_ptr<MemoryManaged> property,
                                                       RequestChainNode::Sp next)
    : DefaultSasTolkController(std::move(property), std::move(next))
{
}

std::uint32_t DefaultSasRemoteController::read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info)
{
    return Information::readRemoteDevice(*this, true, *info);
}

std::uint32_t DefaultSasRemoteController::funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                                             ReveVad::REVEVAD_SCSI_REQUEST*)
{
    return sendThroughParent(this, code, in);
}

} // namespace Hardware
