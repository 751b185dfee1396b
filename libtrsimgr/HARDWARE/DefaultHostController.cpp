#include "libtrsimgr/HARDWARE/DefaultHostController.h"

#include <algorithm>

#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/ControllerInformation.h"
#include "libtrsimgr/HARDWARE/DefaultRemoteController.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

namespace Hardware {

namespace {

using namespace Commands;
using ReveVad::REVEVAD_SCSI_ADDRESSING_INFO;
using ReveVad::ScsiRequestStruct;
namespace Result = ReveVad::Result;
namespace ObjectType = ReveVad::ObjectType;

constexpr Information::HostDeviceLog hostDeviceLog{
    "---- [DefaultHostController::read HOST_DEVICE_INFO] ----",
    "DefaultHostController::read: SW Raid Controller set to slot 0",
    "DefaultHostController::read: Option ROM failed to return value, default of 255 used.",
    "DefaultHostController::read: PCI Option ROM Field says slot = ",
};

// The remote controllers this unit discovers carry their address in a property of its own.
struct OlderFamilyHost;
using RemoteControllerProperty = RemoteLunProperty<OlderFamilyHost>;

const std::uint8_t* remoteLunAbove(const RequestChainNode* node)
{
    return Commands::remoteLunAbove<OlderFamilyHost>(node);
}

// The drive's SCSI address, asked of the first node along this controller's chain that
// answers it for a drive of its kind; false when none does or the read fails.
template <class Drive>
bool driveAddress(RequestChainNode* controller, Drive* drive, REVEVAD_SCSI_ADDRESSING_INFO& address)
{
    using Op = ReadOp<Drive, REVEVAD_SCSI_ADDRESSING_INFO>;
    Op* op = findInChain<Op>(controller);
    return op != nullptr && op->read(drive, &address) == Result::success;
}

// The LUN of a physical or tape drive: R or zeros, then its target and bus + 1; a physical
// drive's also has the two top bits of byte 3 set.
template <class Drive>
std::uint32_t driveLun(RequestChainNode* controller, Drive* drive, bool physical, VorkLun& lun)
{
    lun.owner = controller;
    std::fill(std::begin(lun.address), std::end(lun.address), 0);
    REVEVAD_SCSI_ADDRESSING_INFO address{};
    if (!driveAddress(controller, drive, address))
        return Result::notInitialised;
    if (const std::uint8_t* remote = remoteLunAbove(drive))
        std::copy(remote, remote + VorkLun::addressLength, lun.address);
    if (physical)
        lun.address[3] |= 0xC0;
    lun.address[6] = address.target;
    lun.address[7] = static_cast<std::uint8_t>(address.bus + 1);
    return Result::success;
}

} // namespace

DefaultHostController::DefaultHostController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next)
    : DefaultTolkController(std::move(property), std::move(next), 0)
{
}

std::uint32_t DefaultHostController::discover(void* target, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType == ObjectType::remoteDevice) {
        discoverRemoteDevice(out);
        return Result::success;
    }
    // Only a walk that gave its controller up says so (0x80000006), so that the children it
    // had stay as they were; anything else answers 0.
    const std::uint32_t result = DefaultTolkController::discover(target, childType, out);
    return result == Result::timedOut ? result : Result::success;
}

bool DefaultHostController::isTOLK()
{
    return identifyController(*this).good;
}

std::uint32_t DefaultHostController::discoverRemoteDevice(std::list<ManageableDevice*>& out)
{
    const ScsiReply report = reportPhysicalLuns(*this, 0);
    if (!report.goodReport())
        return Result::success;
    const std::size_t entries = std::min(listedLuns(report), LunReport::largestEntries);
    for (std::size_t i = 0; i < entries; ++i) {
        VorkLun lun(this, report.at(LunReport::header + i * LunReport::entry));
        const ScsiReply identity = inquiry(lun);
        if (!identity.good() || peripheralTypeOf(identity) != storageArrayController)
            continue;
        const boost::shared_ptr<MemoryManaged> property(new RemoteControllerProperty(lun));
        appendChild<DefaultRemoteController, ObjectType::remoteDevice>(out, new DefaultRemoteController(property, self()));
    }
    return Result::success;
}

std::uint32_t DefaultHostController::read(void*, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    *address = {0, 0, 0};
    return Result::success;
}

std::uint32_t DefaultHostController::read(DefaultRemoteController* remote, std::string* identifier)
{
    return Information::readRemoteIdentifier(remoteLunAbove(remote), *identifier);
}

std::uint32_t DefaultHostController::read(DefaultRemoteController* remote, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    const std::uint8_t* lun = remoteLunAbove(remote);
    if (lun == nullptr)
        return Result::notSupported;
    *address = {0, lun[6], static_cast<std::uint8_t>(lun[7] - 1)};
    return Result::success;
}

std::uint32_t DefaultHostController::read(DefaultRemoteController* remote, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info)
{
    return Information::readRemoteAddressPart(remoteLunAbove(remote), *info);
}

std::uint32_t DefaultHostController::read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info)
{
    return Information::readHostDevice(*this, *this, hostDeviceLog, *info);
}

std::uint32_t DefaultHostController::read(DefaultPhysicalDrive* drive, VorkLun* lun)
{
    return driveLun(this, drive, true, *lun);
}

std::uint32_t DefaultHostController::read(DefaultTapeDrive* drive, VorkLun* lun)
{
    return driveLun(this, drive, false, *lun);
}

std::uint32_t DefaultHostController::read(DefaultLogicalDrive* drive, VorkLun* lun)
{
    lun->owner = this;
    std::fill(std::begin(lun->address), std::end(lun->address), 0);
    const std::uint8_t* remote = remoteLunAbove(drive);
    if (remote != nullptr)
        std::copy(remote, remote + VorkLun::addressLength, lun->address);
    const std::uint32_t number = drive->driveNumber();
    lun->address[0] = static_cast<std::uint8_t>(number);
    lun->address[1] = static_cast<std::uint8_t>(number >> 8);
    lun->address[2] = remote != nullptr ? static_cast<std::uint8_t>(remote[3] & 0x3F) : 0;
    lun->address[3] = 0x40;
    return Result::success;
}

std::uint32_t DefaultHostController::write(void*, ScsiRequestStruct* request)
{
    return sendToController(this, *request);
}

std::uint32_t DefaultHostController::funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                                        ReveVad::REVEVAD_SCSI_REQUEST*)
{
    return sendToController(this, {code, in});
}

std::uint32_t DefaultHostController::write(void*, ReveVad::PassthruRequestStruct* request)
{
    return sendPassthrough(this, *request);
}

std::uint32_t DefaultHostController::write(DefaultRemoteController* remote, ScsiRequestStruct* request)
{
    return sendToRemote(this, remoteLunAbove(remote), *request);
}

std::uint32_t DefaultHostController::write(DefaultLogicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToDrive(*this, drive, *request);
}

std::uint32_t DefaultHostController::write(DefaultPhysicalDrive* drive, ScsiRequestStruct* request)
{
    return sendToDrive(*this, drive, *request);
}

std::uint32_t DefaultHostController::write(DefaultTapeDrive* drive, ScsiRequestStruct* request)
{
    return sendToDrive(*this, drive, *request);
}

} // namespace Hardware
