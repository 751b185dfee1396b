#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>

#include "libtrsimgr/DATA/Clock.h"
#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/OsInterface.h"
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
#include "platform/kernel/VorkDriverInterface.h"

using namespace ReveVad;
namespace Vork = Kernel::Vork;
using OperatingSystem::LogLine;

namespace {

constexpr std::uint32_t controllerIndexes = 17;
constexpr std::uint32_t hostControllerCapabilities = 7;
constexpr std::uint32_t remoteControllerCapabilities = 5;
constexpr std::uint32_t driveCapabilities = 1;
constexpr std::uint32_t notInBlade = 255;
constexpr std::uint64_t registrationPauseMicroseconds = 500000;

VorkBlockDriver::HostCtrlProperty* propertyOf(const RequestChainNode* node)
{
    return node != nullptr ? node->tryGetExternalPropertyInChain<VorkBlockDriver::HostCtrlProperty>() : nullptr;
}

std::uint32_t setCapabilities(REVEVAD_OBJECT_INFO* info, std::uint32_t capabilities)
{
    info->capabilities = capabilities;
    return Result::success;
}

void pauseAfterRegistration()
{
    OperatingSystem::clock().wait(registrationPauseMicroseconds, nullptr);
}

// Whether deleted logical drives can be released with this driver version: 2.4.x, or 2.6.6
// and later.
bool canDeregister(std::uint32_t version)
{
    constexpr std::uint32_t release24 = 0x20400;
    constexpr std::uint32_t firstReleasing26 = 0x20606;
    return (version & ~0xFFU) == release24 || version >= firstReleasing26;
}

} // namespace

namespace VorkBlockDriver {

HostCtrlProperty::HostCtrlProperty(std::uint32_t ctrlIndex) : VorkDevice(ctrlIndex, HOST_CTRL_LUN_ADDR, false, false, false)
{
}

} // namespace VorkBlockDriver

RequestChainNode::Sp DefaultLinuxVorkDriver::operatingSystemNode()
{
    OperatingSystem::OsInterface* os = OperatingSystem::OsInterface::instance();
    return os != nullptr ? os->self() : RequestChainNode::Sp();
}

DefaultLinuxVorkDriver::DefaultLinuxVorkDriver(bool& ok) : DefaultLinuxVorkDriver(ok, {}, operatingSystemNode()) {}

DefaultLinuxVorkDriver::DefaultLinuxVorkDriver(bool& ok, boost::shared_ptr<MemoryManaged> property,
                                               RequestChainNode::Sp next)
    : RequestChainNode(std::move(property), std::move(next)), m_version(0)
{
    ok = true;
}

DefaultLinuxVorkDriver::~DefaultLinuxVorkDriver() = default;

std::uint32_t DefaultLinuxVorkDriver::read(void*, std::string* name)
{
    *name = "DefaultLinuxVorkDriver";
    return Result::success;
}

std::uint32_t DefaultLinuxVorkDriver::read(void*, ClassTypeStruct* value)
{
    value->classType = ObjectType::hostArray;
    return Result::success;
}

void DefaultLinuxVorkDriver::readDriverVersion(int descriptor)
{
    std::uint32_t version = 0;
    if (Platform::host().ioctl(descriptor, Vork::GET_DRIVER_VERSION, &version) < 0) {
        m_version = 0;
        LogLine(__LINE__) << "VORK driver version undetermined.";
        return;
    }
    m_version = version;
    if (version != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%X", version);
        LogLine(__LINE__) << "VORK driver version = " << text;
    }
}

std::uint32_t DefaultLinuxVorkDriver::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType != ObjectType::hostController)
        return Result::success;
    m_version = 0;
    OperatingSystem::OsInterface::log() << std::endl;
    LogLine(__LINE__) << "--- Discovering VORK controllers ---";
    unsigned found = 0;
    for (std::uint32_t index = 0; index < controllerIndexes; ++index) {
        const OpenVorkFd node(index);
        if (!node.isValid())
            continue;
        auto* property = new HostCtrlProperty(index);
        const boost::shared_ptr<MemoryManaged> held(property);
        const RequestChainNode::Sp driver = self();
        ManageableDevice* controller = Hardware::HostControllerFactory::instance().create(property, held, driver);
        if (controller != nullptr) {
            out.push_back(controller);
            ++found;
            LogLine(__LINE__) << "...descriptor is a valid host ctrl. Device added!";
        } else {
            LogLine(__LINE__) << "...descriptor did not pass host ctrl checks. No device added.";
        }
        if (m_version == 0)
            readDriverVersion(node.descriptor());
    }
    LogLine(__LINE__) << "VORK controllers found: " << found;
    LogLine(__LINE__) << "--- VORK Discovery Complete ---";
    OperatingSystem::OsInterface::log() << std::endl;
    return Result::success;
}

std::uint32_t DefaultLinuxVorkDriver::controllerName(RequestChainNode* controller, std::string* name)
{
    const HostCtrlProperty* property = propertyOf(controller);
    if (property == nullptr)
        return Result::notInitialised;
    *name = "tvork ctrl " + std::to_string(property->ctrlIndex);
    return Result::success;
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultHostController* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultSasHostController* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::UnidentifiedDevice* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultHostController*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, hostControllerCapabilities);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultRemoteController*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, remoteControllerCapabilities);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultLogicalDrive*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, driveCapabilities);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultPhysicalDrive*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, driveCapabilities);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultSasHostController*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, hostControllerCapabilities);
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultSasRemoteController*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, remoteControllerCapabilities);
}

VorkDevice* DefaultLinuxVorkDriver::controllerDevice(const RequestChainNode* controller) const
{
    return propertyOf(controller);
}

std::uint32_t DefaultLinuxVorkDriver::openController(RequestChainNode* controller)
{
    VorkDevice* device = controllerDevice(controller);
    return device != nullptr ? device->open() : Result::notInitialised;
}

std::uint32_t DefaultLinuxVorkDriver::closeController(RequestChainNode* controller)
{
    VorkDevice* device = controllerDevice(controller);
    return device != nullptr ? device->close() : Result::notInitialised;
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultHostController* controller, OpenDumbStruct*)
{
    return openController(controller);
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultHostController* controller, CloseDumbStruct*)
{
    return closeController(controller);
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultSasHostController* controller, OpenDumbStruct*)
{
    return openController(controller);
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultSasHostController* controller, CloseDumbStruct*)
{
    return closeController(controller);
}

std::uint32_t DefaultLinuxVorkDriver::registerNewDisks(HostCtrlProperty* property)
{
    if (property == nullptr)
        return Result::notInitialised;
    const OpenVorkFd node(property->ctrlIndex);
    if (!node.isValid()) {
        VorkDriverLog::debug(__LINE__, "addr->ctrlIndex", property->ctrlIndex);
        return Result::success;
    }
    const std::uint32_t count = numberOfLUNsFromSystem(property->ctrlIndex);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (Platform::host().ioctl(node.descriptor(), Vork::REGISTER_NEW_DISKS, nullptr) < 0)
            break;
    }
    pauseAfterRegistration();
    return Result::success;
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultHostController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(propertyOf(controller));
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultSasHostController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(propertyOf(controller));
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultSasRemoteController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(propertyOf(controller));
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultRemoteController* controller, REVEVAD_REG_NEW_DISK*)
{
    return registerNewDisks(propertyOf(controller));
}

std::uint32_t DefaultLinuxVorkDriver::read(RequestChainNode* controller, REVEVAD_HOST_DEVICE_INFO* info)
{
    const HostCtrlProperty* property = propertyOf(controller);
    if (property == nullptr)
        return Result::notInitialised;
    const OpenVorkFd node(property->ctrlIndex);
    Vork::PciInformation pci{};
    const bool answered =
        node.isValid() && Platform::host().ioctl(node.descriptor(), Vork::GET_PCI_INFORMATION, &pci) >= 0;
    if (answered) {
        info->deviceId = static_cast<std::uint16_t>(pci.boardId >> 16);
        info->vendorId = static_cast<std::uint16_t>(pci.boardId);
        info->boardId = pci.boardId << 16 | pci.boardId >> 16;
        info->bladeSlot = notInBlade;
        info->driverKind = DriverKind::vorkDriver;
    } else {
        pci = {};
        VorkDriverLog::debug(__LINE__, "address->ctrlIndex", property->ctrlIndex);
    }
    OperatingSystem::LinuxOsPciAddress address{pci.domain, pci.bus, pci.deviceFunction};
    using SlotLookup = ReadOp<OperatingSystem::LinuxOsPciAddress, REVEVAD_HOST_DEVICE_INFO>;
    if (SlotLookup* lookup = findInChain<SlotLookup>(this))
        lookup->read(&address, info);
    if (!answered)
        return Result::commandFailed;
    if (info->slotKind == 0)
        info->slotKind = 1;
    return Result::success;
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultLogicalDrive* drive, REVEVAD_REG_NEW_DISK*)
{
    Hardware::VorkLun lun;
    if (!lunOf(drive, lun))
        return Result::commandFailed;
    const HostCtrlProperty* property = propertyOf(lun.owner);
    if (property == nullptr)
        return Result::notInitialised;
    const OpenVorkFd node(property->ctrlIndex);
    Vork::LunAddress address{};
    std::memcpy(address.bytes, lun.address, sizeof address.bytes);
    const bool registered =
        node.isValid() && Platform::host().ioctl(node.descriptor(), Vork::REGISTER_DISK, &address) == 0;
    pauseAfterRegistration();
    return registered ? Result::success : Result::commandFailed;
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::DefaultLogicalDrive* drive, REVEVAD_DEREG_NEW_DISK*)
{
    const std::uint32_t version = m_version;
    const bool isVersionOk = canDeregister(version);
    VorkDriverLog::debug(__LINE__, "isVersionOk", isVersionOk);
    VorkDriverLog::debug(__LINE__, "m_version", version);
    if (!isVersionOk) {
        VorkDriverLog::debug(__LINE__, "isOk", 0);
        return Result::commandFailed;
    }
    REVEVAD_DRIVE_INFO info{};
    if (read(drive, &info) != Result::success)
        return Result::commandFailed;
    VorkDriverLog::debug(__LINE__, "isOk", 1);
    const std::string path(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
    const OperatingSystem::DefaultLinux::OpenLinuxDevice node(path.c_str());
    VorkDriverLog::debug(__LINE__, "(const char*)fdDevice", path);
    VorkDriverLog::debug(__LINE__, "isOk", node.descriptor() >= 0);
    if (node.descriptor() < 0)
        return Result::commandFailed;
    const bool isIoctlOk = Platform::host().ioctl(node.descriptor(), Vork::DEREGISTER_DISK, nullptr) >= 0;
    VorkDriverLog::debug(__LINE__, "isIoctlOk", isIoctlOk);
    return isIoctlOk ? Result::success : Result::commandFailed;
}

std::uint32_t DefaultLinuxVorkDriver::write(Hardware::VorkLun* lun, ScsiRequestStruct* request)
{
    const HostCtrlProperty* property = propertyOf(lun->owner);
    if (property == nullptr)
        return Result::notInitialised;
    VorkDevice device(*property, lun->address, false, false, false);
    return device.funcControlObjInfo(request->direction, request->request, nullptr);
}
