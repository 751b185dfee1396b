#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriver.h"

#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/HARDWARE/DefaultFibreRemoteController.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriverImpl.h"
#include "platform/kernel/FibreChannelLibrary.h"

using namespace ReveVad;

namespace {

constexpr std::uint32_t remoteControllerCapabilities = 5;
constexpr std::uint32_t deviceCapabilities = 1;

RequestChainNode::Sp operatingSystemNode()
{
    OperatingSystem::OsInterface* os = OperatingSystem::OsInterface::instance();
    return os != nullptr ? os->self() : RequestChainNode::Sp();
}

std::uint32_t setCapabilities(REVEVAD_OBJECT_INFO* info, std::uint32_t capabilities)
{
    info->capabilities = capabilities;
    return Result::success;
}

} // namespace

namespace Driver {

DefaultLinuxPelskDriver::DefaultLinuxPelskDriver(const char* directory, const char* libraryFileName, bool& ok)
    : DefaultLinuxPelskDriver(directory, libraryFileName, ok, operatingSystemNode())
{
}

DefaultLinuxPelskDriver::DefaultLinuxPelskDriver(const char* directory, const char* libraryFileName, bool& ok,
                                                 RequestChainNode::Sp next)
    : RequestChainNode({}, std::move(next)),
      m_impl(std::make_unique<DefaultLinuxPelskDriverImpl>(this, directory, libraryFileName, ok))
{
}

DefaultLinuxPelskDriver::~DefaultLinuxPelskDriver() = default;

std::uint32_t DefaultLinuxPelskDriver::read(void*, std::string* name)
{
    *name = m_impl->libraryName();
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriver::read(void*, ClassTypeStruct* value)
{
    value->classType = ObjectType::fibreChannel;
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriver::discover(void* target, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    return m_impl->discover(target, childType, out);
}

std::uint32_t DefaultLinuxPelskDriver::discover(Hardware::DefaultPelskHba* port, std::uint32_t childType,
                                                std::list<ManageableDevice*>& out)
{
    return m_impl->discover(port, childType, out);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultPelskHba* port, std::string* name)
{
    return m_impl->read(port, name);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultFibreRemoteController* remote, std::string* name)
{
    return m_impl->read(remote, name);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultFibreSwitch* device, std::string* name)
{
    return m_impl->read(device, name);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::UnidentifiedDevice* device, std::string* name)
{
    return m_impl->read(device, name);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultFibreRemoteController*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, remoteControllerCapabilities);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultFibreSwitch*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, deviceCapabilities);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultLogicalDrive*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, deviceCapabilities);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultPhysicalDrive*, REVEVAD_OBJECT_INFO* info)
{
    return setCapabilities(info, deviceCapabilities);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultPelskHba* port, REVEVAD_HOST_DEVICE_INFO* info)
{
    return m_impl->read(port, info);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultPelskHba* port, REVEVAD_FIBRE_HBA_INFO* info)
{
    return m_impl->read(port, info);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultFibreRemoteController* remote, REVEVAD_FIBRE_DEVICE_INFO* info)
{
    return m_impl->read(remote, info);
}

std::uint32_t DefaultLinuxPelskDriver::read(Hardware::DefaultPelskHba* port, REVEVAD_FIBRE_DEVICE_INFO* info)
{
    return m_impl->read(port, info);
}

std::uint32_t DefaultLinuxPelskDriver::write(Hardware::FibreLun* lun, ScsiRequestStruct* request)
{
    return m_impl->write(lun, request);
}

std::uint32_t DefaultLinuxPelskDriver::write(Hardware::DefaultFibreRemoteController* remote, ScsiRequestStruct* request)
{
    return m_impl->write(remote, request);
}

std::uint32_t DefaultLinuxPelskDriver::write(Hardware::DefaultFibreSwitch* device, ScsiRequestStruct* request)
{
    return m_impl->write(device, request);
}

EmulexPelskDriver::EmulexPelskDriver(bool& ok)
    : DefaultLinuxPelskDriver(Kernel::Fibre::LIBRARY_DIRECTORY, Kernel::Fibre::EMULEX_LIBRARY, ok)
{
}

QlogicPelskDriver::QlogicPelskDriver(bool& ok)
    : DefaultLinuxPelskDriver(Kernel::Fibre::LIBRARY_DIRECTORY, Kernel::Fibre::QLOGIC_LIBRARY, ok)
{
}

} // namespace Driver
