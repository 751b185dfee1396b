/*
 * Carries the operations that drivers of SCSI-attached controllers have in common, reading what
 * differs between drivers from m_traits. An operation on a controller first looks along its chain
 * for this driver's property, a VorkDevice, and takes the controller index from it; without one it
 * fails before any node is touched. Registration and PCI queries then open the controller's node
 * for that one call and issue an ioctl, while SCSI requests go through a temporary VorkDevice for
 * the LUN. The name and new-disk overloads for the controller types only forward to controllerName
 * and registerNewDisks.
 */
#include "libtrsimgr/VTDRIVERS/ScsiAttachedVorkDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "libtrsimgr/DATA/Clock.h"
#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/HARDWARE/DefaultRemoteController.h"
#include "libtrsimgr/HARDWARE/DefaultSasHostController.h"
#include "libtrsimgr/HARDWARE/HostControllerFactory.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/HARDWARE/UnidentifiedDevice.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/X86LinuxOs.h"
#include "libtrsimgr/VTDRIVERS/VorkDriverLog.h"
#include "platform/Host.h"
#include "platform/kernel/ScsiAttachedControllers.h"

using namespace ReveVad;
namespace ScsiArray = Kernel::ScsiArray;
using OperatingSystem::LogLine;

namespace {

constexpr std::uint64_t registrationPauseMicroseconds = 500000;
constexpr std::uint32_t makerVendorId = 0x103C;
constexpr std::uint32_t notInBlade = 0xFF;

void pauseAfterRegistration()
{
    OperatingSystem::clock().wait(registrationPauseMicroseconds, nullptr);
}

} // namespace

// The traits are kept by reference, not copied, so they must outlive the driver.
ScsiAttachedVorkDriver::ScsiAttachedVorkDriver(bool& ok, const ScsiAttached::DriverTraits& traits, RequestChainNode::Sp next)
    : DefaultLinuxVorkDriver(ok, {}, std::move(next)), m_traits(traits)
{
}

std::uint32_t ScsiAttachedVorkDriver::read(void*, std::string* name)
{
    *name = m_traits.driverName;
    return Result::success;
}

VorkDevice* ScsiAttachedVorkDriver::controllerDevice(const RequestChainNode* controller) const
{
    return m_traits.propertyIn(controller);
}

// Takes ownership of the holder that the traits' opener allocates, so the node closes when the
// caller's pointer goes out of scope. A holder comes back even when nothing opened, hence the
// isValid() tests in the callers.
std::unique_ptr<OpenVorkFd> ScsiAttachedVorkDriver::openNode(std::uint32_t ctrlIndex) const
{
    return std::unique_ptr<OpenVorkFd>(m_traits.openNode(ctrlIndex));
}

// Leaves *name untouched when the controller carries no property of this driver. The index is
// passed as an int, so the format in the traits must use an int conversion.
std::uint32_t ScsiAttachedVorkDriver::controllerName(RequestChainNode* controller, std::string* name) const
{
    const VorkDevice* device = controllerDevice(controller);
    if (device == nullptr)
        return Result::notInitialised;
    *name = Hardware::Commands::formatText(m_traits.controllerNameFormat, static_cast<int>(device->ctrlIndex));
    return Result::success;
}

std::uint32_t ScsiAttachedVorkDriver::read(Hardware::DefaultHostController* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t ScsiAttachedVorkDriver::read(Hardware::DefaultSasHostController* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t ScsiAttachedVorkDriver::read(Hardware::UnidentifiedDevice* controller, std::string* name)
{
    return controllerName(controller, name);
}

ManageableDevice* ScsiAttachedVorkDriver::controllerOn(std::uint32_t ctrlIndex)
{
    // makeProperty sets `device` to the passthrough device inside the property it returns, so it
    // must run before create, and `device` is valid only as long as something holds the property.
    VorkDevice* device = nullptr;
    const boost::shared_ptr<MemoryManaged> property = m_traits.makeProperty(ctrlIndex, device);
    return Hardware::HostControllerFactory::instance().create(device, property, self());
}

std::uint32_t ScsiAttachedVorkDriver::registerNewDisks(const RequestChainNode* controller) const
{
    const VorkDevice* device = controllerDevice(controller);
    if (device == nullptr)
        return Result::notInitialised;
    const std::unique_ptr<OpenVorkFd> node = openNode(device->ctrlIndex);
    if (!node->isValid()) {
        VorkDriverLog::debug(__LINE__, "addr->ctrlIndex", device->ctrlIndex);
        return Result::success;
    }
    // The result is not examined: success from here on means that the request was issued, not that
    // a drive was found. The node stays open through the pause and closes on return.
    Platform::host().ioctl(node->descriptor(), ScsiArray::REGISTER_NEW_DISKS, nullptr);
    pauseAfterRegistration();
    return Result::success;
}

std::uint32_t ScsiAttachedVorkDriver::write(Hardware::DefaultHostController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(controller);
}

std::uint32_t ScsiAttachedVorkDriver::write(Hardware::DefaultSasHostController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(controller);
}

std::uint32_t ScsiAttachedVorkDriver::write(Hardware::DefaultSasRemoteController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(controller);
}

std::uint32_t ScsiAttachedVorkDriver::write(Hardware::DefaultRemoteController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(controller);
}

std::uint32_t ScsiAttachedVorkDriver::write(Hardware::DefaultLogicalDrive* drive, REVEVAD_REG_NEW_DISK*)
{
    // lunOf supplies both the controller that owns the drive and the drive's LUN address. Unlike
    // registerNewDisks, a missing property is reported here as commandFailed, not notInitialised.
    Hardware::VorkLun lun;
    if (!lunOf(drive, lun))
        return Result::commandFailed;
    const VorkDevice* device = controllerDevice(lun.owner);
    if (device == nullptr)
        return Result::commandFailed;
    const std::unique_ptr<OpenVorkFd> node = openNode(device->ctrlIndex);
    Kernel::Vork::LunAddress address{};
    std::memcpy(address.bytes, lun.address, sizeof address.bytes);
    const bool registered =
        node->isValid() && Platform::host().ioctl(node->descriptor(), ScsiArray::REGISTER_DISK, &address) == 0;
    // The pause also runs when the node did not open or the ioctl failed, so a call that gets this
    // far takes half a second either way.
    pauseAfterRegistration();
    return registered ? Result::success : Result::commandFailed;
}

std::uint32_t ScsiAttachedVorkDriver::read(RequestChainNode* controller, REVEVAD_HOST_DEVICE_INFO* info)
{
    const VorkDevice* device = controllerDevice(controller);
    if (device == nullptr)
        return Result::notInitialised;
    ScsiArray::PciInformation pci{};
    bool answered = false;
    {
        // The inner scope closes the node before the slot lookup and the logging below.
        const std::unique_ptr<OpenVorkFd> node = openNode(device->ctrlIndex);
        answered = node->isValid() && Platform::host().ioctl(node->descriptor(), ScsiArray::GET_PCI_INFORMATION, &pci) >= 0;
    }
    // Drops whatever a failed ioctl may have left in the record, so the log line and the lookup
    // see zeros. The lookup still runs then, and may fill `info` although the call ends in
    // commandFailed.
    if (!answered)
        pci = {};
    char boardText[64];
    std::snprintf(boardText, sizeof boardText, m_traits.boardIdLog, pci.boardId);
    LogLine(__LINE__) << boardText;
    OperatingSystem::LinuxOsPciAddress address{pci.domain, pci.bus, pci.deviceFunction};
    using SlotLookup = ReadOp<OperatingSystem::LinuxOsPciAddress, REVEVAD_HOST_DEVICE_INFO>;
    if (SlotLookup* lookup = findInChain<SlotLookup>(this))
        lookup->read(&address, info);
    if (!answered) {
        LogLine(__LINE__) << m_traits.pciFailureLog;
        return Result::commandFailed;
    }
    // The ioctl's board id holds the vendor in its low half and the subsystem in its high half;
    // the record wants them the other way round. 0x3241103C gives vendor 0x103C, subsystem 0x3241
    // and info->boardId 0x103C3241. Under the hypervisor's rule a bare 0x3241 has a high half of
    // 0, gets makerVendorId and ends as the same 0x103C3241.
    const std::uint32_t high = pci.boardId >> 16;
    const std::uint32_t low = pci.boardId & 0xFFFF;
    std::uint32_t vendor = low;
    std::uint32_t subsystem = high;
    if (m_traits.hypervisorBoardId && high == 0) {
        vendor = makerVendorId;
        subsystem = pci.boardId;
    }
    info->vendorId = static_cast<std::uint16_t>(vendor);
    info->deviceId = static_cast<std::uint16_t>(subsystem);
    info->boardId = vendor << 16 | (subsystem & 0xFFFF);
    // Set after the lookup, so it replaces any blade slot the lookup stored.
    info->bladeSlot = notInBlade;
    info->driverKind = m_traits.driverKind;
    if (m_traits.hypervisorBoardId && info->slotKind == 0)
        info->slotKind = 1;
    return Result::success;
}

std::uint32_t ScsiAttachedVorkDriver::write(Hardware::VorkLun* lun, ScsiRequestStruct* request)
{
    const VorkDevice* device = controllerDevice(lun->owner);
    if (device == nullptr)
        return Result::notInitialised;
    const ScsiAttached::NodeKind& kind = m_traits.nodeKind;
    // The copy takes the controller's index but the LUN's own address. It is never opened
    // explicitly, so funcControlObjInfo opens a node for this one request and closes it again.
    VorkDevice unit(*device, lun->address, kind.sgNode, kind.controllerNode, kind.softwareRaid);
    return unit.funcControlObjInfo(request->direction, request->request, nullptr);
}

void ScsiAttachedVorkDriver::putDeviceNode(const std::string& name, bool mountTest, REVEVAD_DRIVE_INFO* info) const
{
    // Clearing first leaves zeros after a short name. A name that fills the field has no
    // terminating zero, so readers must bound it by the field size.
    std::memset(info->deviceNode, 0, sizeof info->deviceNode);
    std::memcpy(info->deviceNode, name.data(), std::min(name.size(), sizeof info->deviceNode));
    if (!mountTest)
        return;
    // This is the retried read-write open: a node that does not open can cost three waits of 100
    // ms, which callers avoid by passing mountTest as false.
    const OpenVorkFd node(name, true);
    if (node.isMounted())
        info->deviceNodeEnd = driveInUseFlag;
}

void ScsiAttachedVorkDriver::putIdentifiers(const Hardware::DefaultLogicalDrive& drive, REVEVAD_DRIVE_INFO* info)
{
    drive.getVPD83Identifier(info->vpd83Id);
    drive.getEnclosureProdId(info->enclosureProductId);
    drive.getEnclosureWWID(info->enclosureWwid);
    info->externalFlag = drive.external() ? 1 : 0;
}
