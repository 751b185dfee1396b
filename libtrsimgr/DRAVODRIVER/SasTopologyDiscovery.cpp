#include "libtrsimgr/DRAVODRIVER/SasTopologyDiscovery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DRAVODRIVER/DefaultCsmiDevice.h"
#include "libtrsimgr/DRAVODRIVER/DefaultDravoDriver.h"
#include "libtrsimgr/DRAVODRIVER/PhysicalDeviceAddress.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/HostBusAdapters.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/kernel/ScsiSysfs.h"

namespace CsmiDriver {

namespace {

namespace Csmi = Kernel::Csmi;
namespace Smp = Kernel::Csmi::Smp;
using OperatingSystem::LogLine;
using ReveVad::REVEVAD_CSMI_DEVICE_INFO;

constexpr std::size_t productIdAt = 16;
constexpr std::size_t productIdLength = 16;
constexpr std::uint8_t typeBits = 0x70;
constexpr std::uint8_t protocolBits = 0x0F;

bool reachesEndDevice(std::uint8_t protocols)
{
    return (protocols & (Csmi::PROTOCOL_SATA | Csmi::PROTOCOL_SSP)) != 0;
}

// The address record of a device: its type, the adapter phy, its SAS address, the expander it
// sits behind and its phy number.
REVEVAD_CSMI_DEVICE_INFO keyFor(const Csmi::PhyEntity& entity, std::uint8_t deviceType, bool behindExpander,
                                const SAS_LL_EXPANDER* parent, std::uint8_t phyNumber)
{
    REVEVAD_CSMI_DEVICE_INFO key{};
    key.deviceType = deviceType;
    key.phyIdentifier = entity.identify.phyIdentifier;
    std::memcpy(key.sasAddress, entity.attached.sasAddress, sizeof key.sasAddress);
    if (behindExpander && parent != nullptr) {
        key.routeByte1 = parent->phyIdentifier;
        std::memcpy(key.routeAddress, parent->sasAddress, sizeof key.routeAddress);
    }
    key.routeByte2 = phyNumber;
    return key;
}

const char* expanderKind(std::uint8_t type)
{
    if (type == Csmi::EDGE_EXPANDER)
        return "Edge";
    return type == Csmi::FANOUT_EXPANDER ? "Fanout" : "Unknown";
}

// An SMP request to the expander, through the adapter phy that reaches it.
Csmi::SmpPassthroughBuffer smpRequest(const SAS_LL_EXPANDER& expander, std::uint8_t function, std::uint32_t length)
{
    Csmi::SmpPassthroughBuffer smp{};
    smp.phyIdentifier = expander.phyIdentifier;
    smp.portIdentifier = expander.portIdentifier;
    std::memcpy(smp.destinationSasAddress, expander.sasAddress, sizeof smp.destinationSasAddress);
    smp.requestLength = length;
    smp.request[Smp::FRAME_TYPE] = Smp::REQUEST_FRAME;
    smp.request[Smp::FUNCTION] = function;
    return smp;
}

} // namespace

std::string byteArrayToString(const std::uint8_t* bytes, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

SasTopologyDiscovery::SasTopologyDiscovery(Driver::DefaultDravoDriver& driver, Hardware::DefaultDravoHba* adapter,
                                           std::list<ManageableDevice*>& out)
    : m_driver(driver), m_adapter(adapter), m_out(out)
{
}

void SasTopologyDiscovery::run()
{
    Csmi::PhyInformationBuffer phys{};
    if (!m_driver.dravoIo(m_adapter, Csmi::GET_PHY_INFORMATION, &phys, sizeof phys, nullptr))
        return;
    const std::size_t count = std::min<std::size_t>(phys.numberOfPhys, Csmi::MAX_PHYS);
    for (std::size_t i = 0; i < count; ++i) {
        const Csmi::PhyEntity& entity = phys.phy[i];
        const std::uint8_t type = entity.attached.deviceType;
        const std::uint8_t protocols = entity.attached.targetProtocols;
        const auto phyNumber = static_cast<std::uint8_t>(i);
        if (type == Csmi::END_DEVICE && reachesEndDevice(protocols))
            ProcessEndDevice(entity, false, nullptr, phyNumber);
        else if ((type == Csmi::EDGE_EXPANDER || type == Csmi::FANOUT_EXPANDER) && (protocols & Csmi::PROTOCOL_SMP) != 0)
            ProcessExpander(entity, false, nullptr, phyNumber);
    }
}

bool SasTopologyDiscovery::isFoundInDeviceList(const REVEVAD_CSMI_DEVICE_INFO& key) const
{
    return std::any_of(m_deviceList.begin(), m_deviceList.end(), [&](const REVEVAD_CSMI_DEVICE_INFO& met) {
        return std::memcmp(met.sasAddress, key.sasAddress, sizeof key.sasAddress) == 0;
    });
}

bool SasTopologyDiscovery::addDevice(const REVEVAD_CSMI_DEVICE_INFO& key, const Csmi::PhyEntity& entity)
{
    if (isFoundInDeviceList(key))
        return false;
    m_deviceList.push_back(key);
    const boost::shared_ptr<MemoryManaged> address(new PhysicalDeviceAddress(key));
    Hardware::Commands::appendChild<Hardware::DefaultCsmiDevice, ReveVad::ObjectType::csmiDevice>(
        m_out, new Hardware::DefaultCsmiDevice(address, m_adapter->self(), entity));
    return true;
}

void SasTopologyDiscovery::ProcessExpander(const Csmi::PhyEntity& entity, bool behindExpander,
                                           const SAS_LL_EXPANDER* parent, std::uint8_t phyNumber)
{
    const std::uint8_t type = entity.attached.deviceType;
    if (!addDevice(keyFor(entity, type, behindExpander, parent, phyNumber), entity))
        return;
    ++m_expanders;
    LogLine(__LINE__) << "Expander found! Type = " << expanderKind(type);
    LogLine(__LINE__) << "Expander SASAddress  = " << byteArrayToString(entity.attached.sasAddress, 8);
    SAS_LL_EXPANDER expander{entity.identify.phyIdentifier, entity.portIdentifier, entity.negotiatedLinkRate,
                             entity.attached.targetProtocols, {}, 0, 0};
    std::memcpy(expander.sasAddress, entity.attached.sasAddress, sizeof expander.sasAddress);
    if (!CsmiSmpReportGeneral(expander) || expander.numberOfPhys == 0)
        return;
    for (unsigned phy = 0; phy < expander.numberOfPhys; ++phy)
        CsmiSmpDiscover(expander, static_cast<std::uint8_t>(phy));
}

void SasTopologyDiscovery::ProcessEndDevice(const Csmi::PhyEntity& entity, bool behindExpander,
                                            const SAS_LL_EXPANDER* parent, std::uint8_t phyNumber)
{
    BUS_INQUIRY_DATA inquiry = {};
    if (m_adapter == nullptr || entity.attached.deviceType != Csmi::END_DEVICE ||
        !m_driver.CsmiIdentifyInfoFrom(m_adapter, &entity, inquiry))
        return;
    const std::string product = Hardware::Commands::textField(inquiry + productIdAt, productIdLength);
    switch (inquiry[0]) {
    case Kernel::Scsi::DIRECT_ACCESS:
        LogLine(__LINE__) << "   DIRECT_ACCESS_DEVICE:  Product Id = " << product;
        if (addDevice(keyFor(entity, Csmi::END_DEVICE, behindExpander, parent, phyNumber), entity))
            ++m_drives;
        break;
    case Kernel::Scsi::SEQUENTIAL_ACCESS:
        LogLine(__LINE__) << "   SEQUENTIAL_ACCESS_DEVICE: " << product;
        break;
    case Kernel::Scsi::ENCLOSURE_SERVICES:
        LogLine(__LINE__) << "   SES_DEVICE:   Product Id = " << product;
        if (addDevice(keyFor(entity, Kernel::Scsi::ENCLOSURE_SERVICES, behindExpander, parent, phyNumber), entity))
            ++m_seps;
        break;
    default:
        LogLine(__LINE__) << "   UNKNOWN DEVICE";
    }
}

bool SasTopologyDiscovery::sendSmp(Csmi::SmpPassthroughBuffer& smp)
{
    return m_driver.dravoIo(m_adapter, Csmi::SMP_PASSTHROUGH, &smp, sizeof smp, nullptr);
}

bool SasTopologyDiscovery::CsmiSmpReportGeneral(SAS_LL_EXPANDER& expander)
{
    Csmi::SmpPassthroughBuffer smp = smpRequest(expander, Smp::REPORT_GENERAL, Smp::REPORT_GENERAL_REQUEST_LENGTH);
    if (!sendSmp(smp) || smp.responseBytes == 0)
        return false;
    expander.numberOfPhys = smp.response[Smp::NUMBER_OF_PHYS];
    return true;
}

int SasTopologyDiscovery::CsmiSmpDiscover(SAS_LL_EXPANDER& expander, std::uint8_t phy)
{
    Csmi::SmpPassthroughBuffer smp = smpRequest(expander, Smp::DISCOVER, Smp::DISCOVER_REQUEST_LENGTH);
    smp.request[Smp::DISCOVER_PHY] = phy;
    if (!sendSmp(smp))
        return 0;
    const std::uint8_t* response = smp.response;
    const std::uint8_t* attached = response + Smp::ATTACHED_SAS_ADDRESS;
    if (std::memcmp(attached, expander.sasAddress, sizeof expander.sasAddress) == 0)
        return 0;
    const std::uint8_t type = (response[Smp::ATTACHED_DEVICE_TYPE] & typeBits) >> 4;
    Csmi::PhyEntity entity{};
    if (type != 0) {
        std::memcpy(entity.identify.sasAddress, response + Smp::SAS_ADDRESS, sizeof entity.identify.sasAddress);
        std::memcpy(entity.attached.sasAddress, attached, sizeof entity.attached.sasAddress);
        entity.identify.phyIdentifier = expander.phyIdentifier;
        entity.portIdentifier = expander.portIdentifier;
        entity.attached.deviceType = response[Smp::ATTACHED_DEVICE_TYPE] & typeBits;
        entity.attached.targetProtocols = response[Smp::ATTACHED_TARGET_PROTOCOLS] & protocolBits;
    }
    const std::string address = byteArrayToString(attached, 8);
    if (type >= Smp::ATTACHED_EDGE_EXPANDER) {
        LogLine(__LINE__) << "   Expander behind current expander";
        LogLine(__LINE__) << "      Phy.Attached.bSasAddress = " << address;
        ProcessExpander(entity, true, &expander, phy);
        return 1;
    }
    if (type != Smp::ATTACHED_END_DEVICE)
        return 0;
    if ((response[Smp::VIRTUAL_PHY] & Smp::VIRTUAL_PHY_BIT) != 0) {
        LogLine(__LINE__) << "   SEP found behind current expander";
    } else {
        if (!reachesEndDevice(entity.attached.targetProtocols))
            return 0;
        LogLine(__LINE__) << "   Drive found behind virtual phy on expander";
    }
    LogLine(__LINE__) << "   Phy.Attached.bSasAddress = " << address;
    ProcessEndDevice(entity, true, &expander, phy);
    return 1;
}

} // namespace CsmiDriver
