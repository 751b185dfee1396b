#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriverImpl.h"

#include <cstring>

#include <dlfcn.h>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/HARDWARE/HostControllerFactory.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/X86LinuxOs.h"
#include "libtrsimgr/PELSKDRIVER/DefaultLinuxPelskDriver.h"
#include "platform/Host.h"
#include "platform/kernel/ScsiSysfs.h"

using namespace ReveVad;
namespace Fibre = Kernel::Fibre;
using OperatingSystem::LogLine;
using PelskDriver::HbaProperty;

namespace {

constexpr std::uint32_t fibreClassCode = 0x000C0400;
constexpr std::uint16_t noSlot = 0x00FF;
constexpr std::uint32_t adapterPortKind = 2;

const HbaProperty* hbaPropertyOf(const RequestChainNode* node)
{
    return node != nullptr ? node->tryGetExternalPropertyInChain<HbaProperty>() : nullptr;
}

template <std::size_t N, std::size_t M>
void copyText(char (&to)[N], const char (&from)[M])
{
    static_assert(N <= M);
    std::memcpy(to, from, N);
}

} // namespace

namespace PelskDriver {

void getFibreInfo(const Fibre::PortAttributes& port, REVEVAD_FIBRE_DEVICE_INFO* info)
{
    std::memcpy(info->nodeWwn, port.nodeWwn.bytes, sizeof info->nodeWwn);
    std::memcpy(info->portWwn, port.portWwn.bytes, sizeof info->portWwn);
    const auto* address = reinterpret_cast<const std::uint8_t*>(&port.portFcId);
    info->fcAddressMid = address[1];
    info->fcAddressHigh = address[2];
    info->fcAddressLow = address[0];
    info->portState = port.portState;
}

} // namespace PelskDriver

DefaultLinuxPelskDriverImpl::DefaultLinuxPelskDriverImpl(Driver::DefaultLinuxPelskDriver* driver, const char* directory,
                                                         const char* libraryFileName, bool& ok)
    : m_driver(driver), m_libraryName(libraryFileName)
{
    const std::string folder = directory != nullptr ? directory : Fibre::LIBRARY_DIRECTORY;
    ok = !folder.empty() && folder[0] == '/' && bind(folder + "/" + m_libraryName);
}

DefaultLinuxPelskDriverImpl::~DefaultLinuxPelskDriverImpl() = default;

bool DefaultLinuxPelskDriverImpl::bind(const std::string& path)
{
    Platform::HostIo& host = Platform::host();
    void* library = host.dlopen(path.c_str(), RTLD_NOW);
    if (library == nullptr)
        return false;
    const char* names[slotCount] = {Fibre::GET_VERSION,
                                    Fibre::LOAD_LIBRARY,
                                    Fibre::FREE_LIBRARY,
                                    Fibre::GET_NUMBER_OF_ADAPTERS,
                                    Fibre::GET_ADAPTER_NAME,
                                    Fibre::OPEN_ADAPTER,
                                    Fibre::CLOSE_ADAPTER,
                                    Fibre::GET_ADAPTER_ATTRIBUTES_2,
                                    Fibre::GET_ADAPTER_PORT_ATTRIBUTES,
                                    Fibre::GET_DISCOVERED_PORT_ATTRIBUTES,
                                    Fibre::SEND_SCSI_COMMAND};
    bool complete = true;
    for (int slot = 0; slot < slotCount && complete; ++slot) {
        m_entries[slot] = host.dlsym(library, names[slot]);
        if (m_entries[slot] == nullptr && slot == getAdapterAttributes)
            m_entries[slot] = host.dlsym(library, Fibre::GET_ADAPTER_ATTRIBUTES);
        complete = m_entries[slot] != nullptr;
    }
    if (complete && entry<Fibre::LoadLibraryEntry>(loadLibrary)() == Fibre::STATUS_OK) {
        m_loaded = true;
        return true;
    }
    if (m_entries[freeLibrary] != nullptr) {
        LogLine(__LINE__) << "  Performing FreeLibrary";
        entry<Fibre::FreeLibraryEntry>(freeLibrary)();
    }
    LogLine(__LINE__) << "  Performing dlclose";
    host.dlclose(library);
    std::fill(std::begin(m_entries), std::end(m_entries), nullptr);
    return false;
}

bool DefaultLinuxPelskDriverImpl::ifFilterIn(const Fibre::PortAttributes&)
{
    return true;
}

bool DefaultLinuxPelskDriverImpl::ifFilterIn(const PelskDriver::INQUIRYDATA& inquiry)
{
    constexpr std::size_t vendorAt = 8;
    const std::uint8_t type = inquiry.bytes[0] & 0x1F;
    const char* vendor = reinterpret_cast<const char*>(inquiry.bytes + vendorAt);
    const bool maker = std::memcmp(vendor, "TARSEL", 6) == 0 || std::memcmp(vendor, "QV ", 3) == 0;
    return (type == Hardware::Commands::storageArrayController && maker) || type == Kernel::Scsi::ENCLOSURE_SERVICES;
}

std::uint32_t DefaultLinuxPelskDriverImpl::handleOf(const std::string& name)
{
    const auto known = m_handles.find(name);
    if (known != m_handles.end())
        return known->second;
    const std::uint32_t handle = entry<Fibre::OpenAdapterEntry>(openAdapter)(name.c_str());
    if (handle != 0)
        m_handles[name] = handle;
    return handle;
}

bool DefaultLinuxPelskDriverImpl::addPorts(std::uint32_t handle, const std::string& name, std::list<ManageableDevice*>& out)
{
    Fibre::AdapterAttributes adapter{};
    if (entry<Fibre::GetAdapterAttributesEntry>(getAdapterAttributes)(handle, &adapter) != Fibre::STATUS_OK)
        return false;
    for (std::uint32_t index = 0; index < adapter.numberOfPorts; ++index) {
        Fibre::PortAttributes port{};
        if (entry<Fibre::GetAdapterPortAttributesEntry>(getAdapterPortAttributes)(handle, index, &port) != Fibre::STATUS_OK)
            return false;
        const boost::shared_ptr<MemoryManaged> property(new HbaProperty(handle, name, index, port, adapter));
        if (ManageableDevice* device = Hardware::HostControllerFactory::instance().createPelskHba(property, m_driver->self()))
            out.push_back(device);
    }
    return true;
}

std::uint32_t DefaultLinuxPelskDriverImpl::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType != ObjectType::hostController || !m_loaded)
        return Result::success;
    const std::lock_guard<std::mutex> oneAtATime(m_discovery);
    const std::uint32_t adapters = entry<Fibre::GetNumberOfAdaptersEntry>(getNumberOfAdapters)();
    for (std::uint32_t index = 0; index < adapters; ++index) {
        char text[Fibre::NAME_SIZE] = {};
        if (entry<Fibre::GetAdapterNameEntry>(getAdapterName)(index, text) != Fibre::STATUS_OK)
            break;
        const std::string name(text, strnlen(text, sizeof text));
        const std::uint32_t handle = handleOf(name);
        if (handle == 0 || !addPorts(handle, name, out))
            break;
    }
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultPelskHba* port, std::string* name)
{
    const HbaProperty* property = hbaPropertyOf(port);
    if (property == nullptr)
        return Result::commandFailed;
    *name = Hardware::Commands::formatText("pelsk Hba %d", static_cast<int>(property->portIndex));
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultPelskHba* port, REVEVAD_FIBRE_DEVICE_INFO* info)
{
    LogLine(__LINE__) << "\nDefaultLinuxPelskDriver::read HBA";
    const HbaProperty* property = hbaPropertyOf(port);
    if (property == nullptr)
        return Result::commandFailed;
    info->portOwner = adapterPortKind;
    Fibre::PortAttributes fresh{};
    if (entry<Fibre::GetAdapterPortAttributesEntry>(getAdapterPortAttributes)(property->handle, property->portIndex,
                                                                               &fresh) == Fibre::STATUS_OK) {
        LogLine(__LINE__) << "   ---using updated info";
        PelskDriver::getFibreInfo(fresh, info);
    } else {
        LogLine(__LINE__) << "   ---using cached info";
        PelskDriver::getFibreInfo(property->port, info);
    }
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultPelskHba* port, REVEVAD_FIBRE_HBA_INFO* info)
{
    const HbaProperty* property = hbaPropertyOf(port);
    if (property == nullptr)
        return Result::commandFailed;
    const Fibre::AdapterAttributes& adapter = property->adapter;
    copyText(info->manufacturer, adapter.manufacturer);
    copyText(info->model, adapter.model);
    copyText(info->modelDescription, adapter.modelDescription);
    copyText(info->nodeSymbolicName, adapter.nodeSymbolicName);
    copyText(info->hardwareVersion, adapter.hardwareVersion);
    copyText(info->driverVersion, adapter.driverVersion);
    copyText(info->driverName, adapter.driverName);
    info->vendorSpecificId = adapter.vendorSpecificId;
    info->numberOfPorts = adapter.numberOfPorts;
    return Result::success;
}

std::uint32_t DefaultLinuxPelskDriverImpl::read(Hardware::DefaultPelskHba* port, REVEVAD_HOST_DEVICE_INFO* info)
{
    std::memset(info, 0, sizeof *info);
    const HbaProperty* property = hbaPropertyOf(port);
    Fibre::AdapterAttributes adapter{};
    const bool read = property != nullptr &&
                      entry<Fibre::GetAdapterAttributesEntry>(getAdapterAttributes)(property->handle, &adapter) ==
                          Fibre::STATUS_OK;
    if (!read)
        adapter = {};
    else {
        info->boardId = static_cast<std::uint32_t>(adapter.subsystemVendorId) << 16 | adapter.subsystemDeviceId;
        info->pciDomain = adapter.pciLocation;
        info->pciBus = adapter.pciBus;
        info->pciDevice = static_cast<std::uint8_t>(adapter.pciDeviceFunction >> 3);
        info->pciFunction = static_cast<std::uint8_t>(adapter.pciDeviceFunction & 0x07);
        copyText(info->serialNumber, adapter.serialNumber);
        copyText(info->firmwareVersion, adapter.firmwareVersion);
        copyText(info->optionRomVersion, adapter.optionRomVersion);
    }
    info->busType = BusType::pci;
    info->slotKind = 1;
    info->slotNumber = noSlot;
    info->classCode = fibreClassCode;
    OperatingSystem::LinuxOsPciAddress address{adapter.pciLocation, adapter.pciBus, adapter.pciDeviceFunction};
    using SlotLookup = ReadOp<OperatingSystem::LinuxOsPciAddress, REVEVAD_HOST_DEVICE_INFO>;
    if (SlotLookup* lookup = findInChain<SlotLookup>(m_driver))
        lookup->read(&address, info);
    return read ? Result::success : Result::commandFailed;
}
