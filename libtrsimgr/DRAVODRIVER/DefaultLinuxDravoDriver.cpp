#include "libtrsimgr/DRAVODRIVER/DefaultLinuxDravoDriver.h"

#include <cstring>

#include <fcntl.h>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/HARDWARE/HostControllerFactory.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/Host.h"

using namespace ReveVad;
namespace Csmi = Kernel::Csmi;
using OperatingSystem::LogLine;

namespace {

constexpr std::uint32_t controllerNumbers = 256;
constexpr std::size_t sspFlagsAt = offsetof(Csmi::SspPassthroughBuffer, flags);

// What the driver attaches to each adapter it finds: the adapter's CSMI controller number and
// its controller configuration as the kernel driver returned it.
class HostCtrlProperty : public MemoryManaged {
public:
    HostCtrlProperty(std::uint32_t controllerNumber, const Csmi::ControllerConfigurationBuffer& configuration)
        : controllerNumber(controllerNumber), configuration(configuration)
    {
    }

    std::uint32_t controllerNumber;
    Csmi::ControllerConfigurationBuffer configuration;
};

const HostCtrlProperty* propertyOf(const Hardware::DefaultDravoHba* adapter)
{
    return adapter != nullptr ? adapter->tryGetExternalPropertyInChain<HostCtrlProperty>() : nullptr;
}

RequestChainNode::Sp operatingSystemNode()
{
    OperatingSystem::OsInterface* os = OperatingSystem::OsInterface::instance();
    return os != nullptr ? os->self() : RequestChainNode::Sp();
}

void fillHeader(Csmi::IoctlHeader& header, std::uint32_t controllerNumber, std::uint32_t length)
{
    header.controllerNumber = controllerNumber;
    header.length = length;
    header.timeout = Csmi::TIMEOUT_SECONDS;
    header.direction = Csmi::DIRECTION_NONE;
}

// Whether the controller number names a host bus adapter: the configuration came back with
// return code 0, class 5 and controller flags above 8.
bool isAdapter(int descriptor, std::uint32_t number, Csmi::ControllerConfigurationBuffer& configuration)
{
    configuration = {};
    fillHeader(configuration.header, number, sizeof configuration);
    return descriptor >= 0 &&
           Platform::host().ioctl(descriptor, Csmi::GET_CONTROLLER_CONFIGURATION, &configuration) >= 0 &&
           configuration.header.returnCode == Csmi::SUCCESS &&
           configuration.controllerClass == Csmi::CLASS_HOST_BUS_ADAPTER &&
           configuration.controllerFlags > Csmi::ADAPTER_FLAGS_ABOVE;
}

} // namespace

namespace Driver {

DefaultLinuxDravoDriver::DefaultLinuxDravoDriver(const char* path, bool& ok, RequestChainNode::Sp next)
    : DefaultDravoDriver(std::move(next))
{
    AttemptNodeOpen(path, ok);
    if (!ok)
        AttemptNodeOpen(Csmi::OLD_NODE_PATH, ok);
}

void DefaultLinuxDravoDriver::AttemptNodeOpen(const char* path, bool& ok)
{
    m_descriptor = Platform::host().open(path, O_RDONLY);
    ok = m_descriptor >= 0;
}

bool DefaultLinuxDravoDriver::dravoIo(Hardware::DefaultDravoHba* adapter, std::uint32_t controlCode, void* buffer,
                                      std::uint32_t length, std::uint32_t* returnCode)
{
    if (buffer == nullptr || length < sizeof(Csmi::IoctlHeader))
        return false;
    auto* header = static_cast<Csmi::IoctlHeader*>(buffer);
    const HostCtrlProperty* property = propertyOf(adapter);
    if (property == nullptr) {
        if (returnCode != nullptr)
            *returnCode = header->returnCode;
        return false;
    }
    fillHeader(*header, property->controllerNumber, length);
    std::uint32_t flags = 0;
    if (controlCode == Csmi::SSP_PASSTHROUGH && length >= sspFlagsAt + sizeof flags) {
        std::memcpy(&flags, static_cast<const std::uint8_t*>(buffer) + sspFlagsAt, sizeof flags);
        if (flags == Csmi::SSP_WRITE)
            header->direction = Csmi::DIRECTION_WRITE;
    }
    const int result = Platform::host().ioctl(m_descriptor, controlCode, buffer);
    if (returnCode != nullptr)
        *returnCode = header->returnCode;
    return result >= 0;
}

std::uint32_t DefaultLinuxDravoDriver::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType != ObjectType::hostController)
        return Result::success;
    LogLine(__LINE__) << "\n--- Discovering Dravo-based HBAs ---";
    unsigned found = 0;
    for (std::uint32_t number = 0; number < controllerNumbers; ++number) {
        Csmi::ControllerConfigurationBuffer configuration;
        if (!isAdapter(m_descriptor, number, configuration))
            continue;
        const boost::shared_ptr<MemoryManaged> property(new HostCtrlProperty(number, configuration));
        ManageableDevice* adapter = Hardware::HostControllerFactory::instance().createDravoHba(property, self());
        if (adapter == nullptr)
            continue;
        out.push_back(adapter);
        LogLine(__LINE__) << "  Dravo HBA Added";
        ++found;
    }
    LogLine(__LINE__) << "Dravo HBAs found: " << found;
    LogLine(__LINE__) << "--- Dravo HBA Discovery Complete ---\n";
    return Result::success;
}

std::uint32_t DefaultLinuxDravoDriver::read(Hardware::DefaultDravoHba* adapter, std::string* name)
{
    const HostCtrlProperty* property = propertyOf(adapter);
    if (property == nullptr)
        return Result::commandFailed;
    *name = Hardware::Commands::formatText("Dravo HBA %d %d", m_descriptor, static_cast<int>(property->controllerNumber));
    return Result::success;
}

LsiLinuxDravoDriver::LsiLinuxDravoDriver(bool& ok) : LsiLinuxDravoDriver(ok, operatingSystemNode()) {}

LsiLinuxDravoDriver::LsiLinuxDravoDriver(bool& ok, RequestChainNode::Sp next)
    : DefaultLinuxDravoDriver(Csmi::NODE_PATH, ok, std::move(next))
{
}

} // namespace Driver
