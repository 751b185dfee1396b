#include "libtrsimgr/VTDRIVERS/DefaultLinuxNonVantis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/HARDWARE/ControllerCommands.h"
#include "libtrsimgr/HARDWARE/DefaultHostController.h"
#include "libtrsimgr/HARDWARE/DefaultSasHostController.h"
#include "libtrsimgr/HARDWARE/HostControllerFactory.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"
#include "libtrsimgr/VTDRIVERS/ScsiGenericIo.h"
#include "platform/Host.h"
#include "platform/kernel/ScsiAttachedControllers.h"
#include "platform/kernel/ScsiSysfs.h"

using namespace ReveVad;
using OperatingSystem::LogLine;
namespace Scsi = Kernel::Scsi;
using NonVantisDriver::DBDF_DATA;
using AdapterProperty = NonVantisDriver::HostCtrlProperty;
using NonVantisDriver::PhysicalDriveProperty;

namespace {

constexpr std::uint32_t nonVantisClass = ObjectType::nonVantisClass;
constexpr std::size_t linkRoom = 1024;     // a link of at most 1023 bytes
constexpr std::size_t pciAddressLength = 13; // "0000:05:00.0/"
constexpr std::uint32_t probeTimeoutSeconds = 2;
constexpr std::size_t probeSenseLength = 40;
constexpr std::size_t ownSenseLength = 32;
constexpr std::size_t supportedPagesLength = 96;
constexpr std::size_t pageListStart = 4;
constexpr std::size_t pageLengthByte = 3;
constexpr std::size_t identifyLength = 512;
constexpr std::size_t ataCdbLength = 16;
// Where the caller's CDB carries an ATA command for a SATA disk.
constexpr std::size_t ataFeatures = 8;
constexpr std::size_t ataLbaLow = 10;
constexpr std::size_t ataLbaMid = 11;
constexpr std::size_t ataLbaHigh = 12;
constexpr std::size_t ataDevice = 13;
constexpr std::size_t ataCommand = 14;
// ATA PASS-THROUGH (16) bytes 1 and 2: PIO data-in, PIO data-out or non-data (with EXTEND),
// and CK_COND, BYT_BLOK and T_LENGTH in the sector count, with T_DIR for data from the device.
constexpr std::uint8_t pioDataIn = 9;
constexpr std::uint8_t pioDataOut = 11;
constexpr std::uint8_t nonData = 7;
constexpr std::uint8_t identifyProtocol = 8; // PIO data-in without EXTEND
constexpr std::uint8_t lengthFromDevice = 0x2E;
constexpr std::uint8_t lengthToDevice = 0x26;

const std::string hostClass = std::string(Scsi::HOST_CLASS) + "/";
const std::string scsiDevices = std::string(Scsi::DEVICES) + "/";

// Copies a text into a record field without terminator; the zeroed record ends it when it is
// shorter than the field.
template <std::size_t N>
void putText(char (&field)[N], const std::string& text)
{
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Sends one probing command to a disk node: 2 seconds, data from the device, 40 bytes of sense.
bool probe(const std::string& node, std::uint8_t* cdb, std::uint8_t cdbLength, std::uint8_t* data, std::size_t length)
{
    std::uint8_t sense[probeSenseLength] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = cdbLength;
    request.dataBuffer = data;
    request.dataLength = static_cast<std::uint32_t>(length);
    request.timeoutSeconds = probeTimeoutSeconds;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
    ScsiRequestStruct scsi{Direction::fromDevice, &request};
    return sendCmdIoctl(node, &scsi) == Result::success;
}

bool isSAS(const std::string& node)
{
    std::uint8_t cdb[6] = {0x12, 0x01, 0x00, 0x00, supportedPagesLength, 0x00};
    std::uint8_t pages[supportedPagesLength] = {};
    if (!probe(node, cdb, sizeof cdb, pages, sizeof pages))
        return false;
    const std::size_t end = std::min<std::size_t>(pageListStart + pages[pageLengthByte], sizeof pages);
    return std::find(pages + pageListStart, pages + end, Scsi::EXTENDED_INQUIRY_PAGE) != pages + end;
}

bool isSATA(const std::string& node)
{
    std::uint8_t cdb[ataCdbLength] = {Scsi::ATA_PASS_THROUGH_16, identifyProtocol, lengthFromDevice};
    cdb[6] = 1;
    cdb[ataCommand] = Scsi::ATA_IDENTIFY_DEVICE;
    std::uint8_t identify[identifyLength] = {};
    return probe(node, cdb, sizeof cdb, identify, sizeof identify);
}

// The request with the caller's ATA command (its CDB's bytes 8 to 14; bytes the CDB does not
// have count as 0) as ATA PASS-THROUGH (16) in `cdb`.
REVEVAD_SCSI_REQUEST ataRequest(const ScsiRequestStruct& scsi, std::uint8_t (&cdb)[ataCdbLength])
{
    const REVEVAD_SCSI_REQUEST& caller = *scsi.request;
    std::uint8_t ata[ataCdbLength] = {};
    if (caller.cdb != nullptr)
        std::memcpy(ata, caller.cdb, std::min<std::size_t>(static_cast<std::uint8_t>(caller.cdbLength), sizeof ata));
    const std::uint32_t direction = scsi.direction & Direction::mask;
    std::fill(std::begin(cdb), std::end(cdb), 0);
    cdb[0] = Scsi::ATA_PASS_THROUGH_16;
    cdb[1] = direction == Direction::fromDevice ? pioDataIn : direction == Direction::toDevice ? pioDataOut : nonData;
    cdb[2] = direction == Direction::fromDevice ? lengthFromDevice : lengthToDevice;
    cdb[4] = ata[ataFeatures];
    cdb[6] = static_cast<std::uint8_t>(caller.dataLength / Scsi::ATA_SECTOR_BYTES);
    cdb[8] = ata[ataLbaLow];
    cdb[10] = ata[ataLbaMid];
    cdb[12] = ata[ataLbaHigh];
    cdb[13] = ata[ataDevice];
    cdb[14] = ata[ataCommand];
    REVEVAD_SCSI_REQUEST request = caller;
    request.cdb = cdb;
    request.cdbLength = ataCdbLength;
    return request;
}

} // namespace

namespace NonVantisDriver {

PhysicalDriveProperty::PhysicalDriveProperty(std::uint16_t driveNumber, std::string deviceNode, const int (&address)[4])
    : NonVantisDriveDescription(driveNumber, std::move(deviceNode)), host(static_cast<std::uint8_t>(address[0])),
      channel(static_cast<std::uint8_t>(address[1])), target(static_cast<std::uint8_t>(address[2])),
      lun(static_cast<std::uint8_t>(address[3]))
{
}

} // namespace NonVantisDriver

DefaultLinuxNonVantis::DefaultLinuxNonVantis(bool& ok) : DefaultLinuxVorkDriver(ok) {}

DefaultLinuxNonVantis::DefaultLinuxNonVantis(bool& ok, RequestChainNode::Sp next)
    : DefaultLinuxVorkDriver(ok, {}, std::move(next))
{
}

std::uint32_t DefaultLinuxNonVantis::read(void*, std::string* name)
{
    *name = "DefaultLinuxNonVantis";
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::read(void*, ClassTypeStruct* value)
{
    value->classType = nonVantisClass;
    return Result::success;
}

int DefaultLinuxNonVantis::HostIndexFrom(const std::string& name) const
{
    int number = -1;
    return std::sscanf(name.c_str(), Scsi::HOST_NAME_FORMAT, &number) == 1 ? number : -1;
}

void DefaultLinuxNonVantis::ProcNameAndUniqueIdFor(const std::string& hostName, std::string& driverName,
                                                   std::uint8_t& uniqueId) const
{
    std::string line;
    HostText::firstLine(hostClass + hostName + "/proc_name", line);
    driverName = HostText::withoutLineEnds(line);
    const long long id = HostText::numberIn(hostClass + hostName + "/unique_id");
    uniqueId = id < 0 ? 255 : static_cast<std::uint8_t>(id);
}

bool DefaultLinuxNonVantis::isSupportedController(const std::string& hostName) const
{
    std::string driver;
    std::uint8_t uniqueId = 0;
    ProcNameAndUniqueIdFor(hostName, driver, uniqueId);
    for (const char* arrayDriver : {Kernel::ScsiArray::AHCI_RAID_NAME, Kernel::ScsiArray::NADR_NAME,
                                    Kernel::ScsiArray::ORMEL_NAME}) {
        if (driver.find(arrayDriver) != std::string::npos)
            return false;
    }
    return true;
}

bool DefaultLinuxNonVantis::listOfNonVantisHosts(std::vector<int>& hosts) const
{
    for (const std::string& name : HostText::entriesOf(Scsi::HOST_CLASS)) {
        if (isSupportedController(name))
            hosts.push_back(HostIndexFrom(name));
    }
    return !hosts.empty();
}

bool DefaultLinuxNonVantis::SubSystemIDFor(const std::string& hostName, std::uint32_t& subsystemId,
                                           DBDF_DATA& address) const
{
    subsystemId = 0;
    Platform::HostIo& host = Platform::host();
    const std::string path = hostClass + hostName;
    char text[linkRoom];
    ssize_t count = host.readlink(path.c_str(), text, sizeof text - 1);
    if (count <= 0)
        count = host.readlink((path + "/device").c_str(), text, sizeof text - 1);
    if (count <= 0)
        return false;
    const std::string link(text, static_cast<std::size_t>(count));
    const std::size_t at = link.find(hostName);
    if (at == std::string::npos || at < pciAddressLength)
        return false;
    unsigned domain = 0, bus = 0, device = 0, function = 0;
    if (std::sscanf(link.c_str() + at - pciAddressLength, "%04x:%02x:%02X.%01x/", &domain, &bus, &device, &function) != 4)
        return false;
    address = {static_cast<std::uint16_t>(domain), static_cast<std::uint8_t>(bus), static_cast<std::uint8_t>(device),
               static_cast<std::uint8_t>(function)};
    const std::size_t devices = link.find("device");
    if (devices == std::string::npos || devices > at)
        return false;
    const std::string directory = "/sys/" + link.substr(devices, at - devices);
    std::string vendor, subsystem;
    if (!HostText::firstLine(directory + "subsystem_vendor", vendor) ||
        !HostText::firstLine(directory + "subsystem_device", subsystem))
        return false;
    const unsigned long vendorId = std::strtoul(vendor.c_str(), nullptr, 16);
    const unsigned long deviceId = std::strtoul(subsystem.c_str(), nullptr, 16);
    subsystemId = static_cast<std::uint32_t>(vendorId * 65536 + (deviceId & 0xFFFF));
    return true;
}

bool DefaultLinuxNonVantis::listOfPhysDrivesOnTarget(int hostNumber, std::vector<std::string>& names) const
{
    int address[4] = {-1, -1, -1, -1};
    for (const std::string& name : HostText::entriesOf(Scsi::DEVICES)) {
        std::sscanf(name.c_str(), "%d:%d:%d:%d", &address[0], &address[1], &address[2], &address[3]);
        const long long type = HostText::numberIn(scsiDevices + name + "/type");
        if (address[0] == hostNumber && (type & 0xFF) == Scsi::DIRECT_ACCESS)
            names.push_back(name);
    }
    return !names.empty();
}

std::string DefaultLinuxNonVantis::deviceNodeFrom(const std::string& name) const
{
    constexpr char blockLink[] = "block:";
    const std::string entry = scsiDevices + name;
    for (const std::string& item : HostText::entriesOf(entry)) {
        if (item == "block") {
            for (const std::string& disk : HostText::entriesOf(entry + "/block")) {
                if (disk[0] != '.')
                    return "/dev/" + disk;
            }
            return {};
        }
        if (item.find("block:sd") != std::string::npos) {
            const std::string disk = item.substr(item.find(blockLink) + sizeof blockLink - 1);
            return "/dev/" + disk.substr(0, disk.find_first_of(" \t\n"));
        }
    }
    return {};
}

std::uint32_t DefaultLinuxNonVantis::discoverDriveType(const std::string& deviceNode)
{
    if (isSAS(deviceNode))
        return sasDrive;
    return isSATA(deviceNode) ? sataDrive : undeterminedDrive;
}

std::uint32_t DefaultLinuxNonVantis::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    unsigned found = 0;
    std::vector<int> hosts;
    if (childType == ObjectType::nonVantisController) {
        OperatingSystem::OsInterface::log() << std::endl;
        LogLine(__LINE__) << "--- Discovering Non-Vantis controllers ---";
        listOfNonVantisHosts(hosts);
    }
    for (const int hostNumber : hosts) {
        if (hostNumber < 0)
            continue;
        const boost::shared_ptr<MemoryManaged> property(hostPropertyFor(hostNumber));
        auto* controller = new Hardware::DefaultNonVantisController(property, self(), static_cast<std::uint16_t>(hostNumber));
        const RequestChainNode::Sp node(controller);
        std::vector<std::string> names;
        listOfPhysDrivesOnTarget(hostNumber, names);
        for (std::size_t position = 0; position < names.size(); ++position) {
            int address[4] = {-1, -1, -1, -1};
            std::sscanf(names[position].c_str(), "%d:%d:%d:%d", &address[0], &address[1], &address[2], &address[3]);
            controller->addDriveDescription(boost::shared_ptr<Hardware::NonVantisDriveDescription>(
                new PhysicalDriveProperty(static_cast<std::uint16_t>(position), deviceNodeFrom(names[position]), address)));
        }
        ManageableDevice* device = Hardware::HostControllerFactory::instance().createHba(node);
        if (device == nullptr) {
            LogLine(__LINE__) << "...descriptor did not pass host ctrl checks. No device added.";
            continue;
        }
        out.push_back(device);
        ++found;
        LogLine(__LINE__) << "...descriptor is a valid host ctrl. Device added!";
    }
    LogLine(__LINE__) << "Non-Vantis Controllers found: " << found;
    LogLine(__LINE__) << "--- Discovery Complete for Non-Vantis controllers ---";
    return Result::success;
}

NonVantisDriver::HostCtrlProperty* DefaultLinuxNonVantis::hostPropertyFor(int hostNumber) const
{
    auto* property = new AdapterProperty;
    property->hostNumber = static_cast<std::uint8_t>(hostNumber);
    property->hostName = HostText::formatted(Scsi::HOST_NAME_FORMAT, hostNumber);
    ProcNameAndUniqueIdFor(property->hostName, property->driverName, property->uniqueId);
    DBDF_DATA address;
    if (!SubSystemIDFor(property->hostName, property->subsystemId, address))
        address = {};
    property->pciDomain = address.domain;
    property->pciBus = address.bus;
    property->pciDevice = address.device;
    property->pciFunction = address.function;
    return property;
}

std::uint32_t DefaultLinuxNonVantis::controllerName(RequestChainNode* controller, std::string* name) const
{
    const auto* property = controller != nullptr ? controller->tryGetExternalPropertyInChain<AdapterProperty>() : nullptr;
    if (property == nullptr)
        return Result::notInitialised;
    *name = Hardware::Commands::formatText("tvork scsiSG ctrl %d", property->hostNumber);
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::read(Hardware::DefaultHostController* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t DefaultLinuxNonVantis::read(Hardware::DefaultSasHostController* controller, std::string* name)
{
    return controllerName(controller, name);
}

std::uint32_t DefaultLinuxNonVantis::write(Hardware::DefaultHostController*, REVEVAD_REG_NEW_DISK*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::write(Hardware::DefaultSasHostController*, REVEVAD_REG_NEW_DISK*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::write(Hardware::DefaultSasRemoteController*, REVEVAD_REG_NEW_DISK*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::write(Hardware::DefaultRemoteController*, REVEVAD_REG_NEW_DISK*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::write(Hardware::DefaultLogicalDrive*, REVEVAD_REG_NEW_DISK*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::read(RequestChainNode*, REVEVAD_HOST_DEVICE_INFO*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::read(Hardware::DefaultLogicalDrive*, REVEVAD_DRIVE_INFO*)
{
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::read(Hardware::DefaultNonVantisPhysicalDrive* drive, REVEVAD_NONVT_PHYS_DRV_INFO* info)
{
    const auto* property = drive->tryGetExternalPropertyInChain<PhysicalDriveProperty>();
    if (property == nullptr)
        return Result::notInitialised;
    std::memset(info, 0, sizeof *info);
    info->scsiHost = property->host;
    info->scsiChannel = property->channel;
    info->scsiTarget = property->target;
    info->scsiLun = property->lun;
    if (drive->driveType() == undeterminedDrive)
        drive->driveTypeIs(discoverDriveType(property->deviceNode));
    info->driveType = static_cast<std::uint8_t>(drive->driveType());
    putText(info->deviceName, property->deviceNode);
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::read(Hardware::DefaultNonVantisController* controller,
                                          REVEVAD_NONVT_HOST_DEVICE_INFO* info)
{
    const auto* property = controller->tryGetExternalPropertyInChain<AdapterProperty>();
    if (property == nullptr)
        return Result::notInitialised;
    std::memset(info, 0, sizeof *info);
    info->pciBus = property->pciBus;
    info->pciDevice = property->pciDevice;
    info->pciFunction = property->pciFunction;
    info->scsiHost = property->hostNumber;
    info->hostFlags = property->uniqueId;
    putText(info->deviceName, property->driverName);
    putText(info->description, property->hostName);
    info->adapterFlags = controller->hasDrives();
    info->boardId = property->subsystemId;
    return Result::success;
}

std::uint32_t DefaultLinuxNonVantis::write(Hardware::NonVTPhysicalDriveDetails* drive, ScsiRequestStruct* scsi)
{
    if (scsi == nullptr || scsi->request == nullptr)
        return Result::success;
    std::uint32_t sent = Result::commandFailed;
    bool answeredAsSata = false;
    if (drive->driveType == sataDrive) {
        std::uint8_t cdb[ataCdbLength];
        std::uint8_t ownSense[ownSenseLength] = {};
        REVEVAD_SCSI_REQUEST request = ataRequest(*scsi, cdb);
        if (request.senseLength == 0) {
            request.senseBuffer = ownSense;
            request.senseLength = sizeof ownSense;
        }
        ScsiRequestStruct ata{scsi->direction, &request};
        sent = sendCmdIoctl(drive->deviceNode, &ata);
        // A pass-through that went through may end in the status that carries the ATA
        // registers; one that failed gives its status to the caller. The caller learns how
        // many bytes came either way.
        if (sent != Result::success)
            scsi->request->scsiStatus = request.scsiStatus;
        scsi->request->dataLength = request.dataLength;
        answeredAsSata = ataStatusIn(request.senseBuffer, std::min<std::size_t>(request.senseLength, ownSenseLength)).has_value();
    } else {
        sent = sendCmdIoctl(drive->deviceNode, scsi);
    }
    // A SATA disk that refused an ATA command with its ATA registers answered as the SATA disk
    // it is: its type stands, so that its next ATA command goes out as ATA PASS-THROUGH again.
    if (sent != Result::success && drive->driveType != undeterminedDrive && !answeredAsSata)
        drive->driveType = undeterminedDrive;
    // A command that timed out, or found no drive, is no reply; nor is one that the host adapter
    // or the driver failed, which leaves the SCSI status good. Any other outcome is in the
    // request's SCSI status.
    const bool failedOnTheWay = sent == Result::commandFailed && scsi->request->scsiStatus == 0;
    return sent == Result::timedOut || sent == Result::objectVanished || failedOnTheWay ? sent : Result::success;
}
