#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkScsiSGDriver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/KernelLinuxOs.h"
#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"
#include "libtrsimgr/VTDRIVERS/ScsiGenericIo.h"
#include "platform/kernel/ScsiAttachedControllers.h"
#include "platform/kernel/ScsiSysfs.h"

using namespace ReveVad;
namespace ScsiArray = Kernel::ScsiArray;
using OperatingSystem::LogLine;

namespace {

constexpr std::size_t vendorLength = 8;
constexpr std::size_t identifierPageLength = 96;
constexpr std::size_t identifierStart = 8;
constexpr std::size_t identifierLength = 16;
constexpr std::size_t identifySenseLength = 40;
constexpr std::uint32_t identifyTimeoutSeconds = 2;
constexpr char genericName[] = "scsi_generic";

const std::string scsiDevices = std::string(Kernel::Scsi::DEVICES) + "/";

} // namespace

const ScsiAttached::DriverTraits DefaultLinuxVorkScsiSGDriver::traits = {
    "DefaultLinuxVorkScsiSGDriver",
    "tvork scsiSG ctrl %d",
    {true, false, false},
    DriverKind::vorkScsiSGDriver,
    "Feld/Lx-NADR: dwBoardId = 0x%04X",
    "Feld/LxNADR::TVORK_GETPCIINFO failed. Default info returned",
    false,
    &ScsiAttached::openNode<OpenNADRforLinux_Fd>,
    &ScsiAttached::propertyIn<DefaultLinuxVorkScsiSGDriver>,
    &ScsiAttached::makeProperty<DefaultLinuxVorkScsiSGDriver>,
};

DefaultLinuxVorkScsiSGDriver::DefaultLinuxVorkScsiSGDriver(bool& ok) : DefaultLinuxVorkScsiSGDriver(ok, operatingSystemNode())
{
}

DefaultLinuxVorkScsiSGDriver::DefaultLinuxVorkScsiSGDriver(bool& ok, RequestChainNode::Sp next)
    : ScsiAttachedVorkDriver(ok, traits, std::move(next))
{
}

bool DefaultLinuxVorkScsiSGDriver::isSupportedController(const std::string& entry) const
{
    std::string vendor;
    HostText::firstLine(scsiDevices + entry + "/vendor", vendor);
    vendor.resize(vendorLength, '\0');
    const long long type = HostText::numberIn(scsiDevices + entry + "/type");
    return vendor == ScsiArray::MAKER_VENDOR && type == ScsiArray::STORAGE_ARRAY_CONTROLLER_TYPE;
}

int DefaultLinuxVorkScsiSGDriver::DevSGIndexFromSCSIEntry(const std::string& entry) const
{
    int index = -1;
    for (const std::string& name : HostText::entriesOf(scsiDevices + entry)) {
        if (name.find(genericName) == std::string::npos)
            continue;
        if (name != genericName) {
            std::sscanf(name.c_str(), "scsi_generic:sg%d", &index);
            return index;
        }
        for (const std::string& node : HostText::entriesOf(scsiDevices + entry + "/" + genericName)) {
            if (node.find("sg") != std::string::npos) {
                std::sscanf(node.c_str(), "sg%d", &index);
                return index;
            }
        }
    }
    return index;
}

bool DefaultLinuxVorkScsiSGDriver::listOfScsiControllerDesignators(std::list<int>& out) const
{
    for (const std::string& entry : HostText::entriesOf(Kernel::Scsi::DEVICES)) {
        if (isSupportedController(entry))
            out.push_back(DevSGIndexFromSCSIEntry(entry));
    }
    return !out.empty();
}

void DefaultLinuxVorkScsiSGDriver::listOfSDNodes(std::list<std::string>& out) const
{
    for (std::string name : HostText::entriesOf("/dev")) {
        if (name.rfind("sd", 0) != 0)
            continue;
        name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; }),
                   name.end());
        out.push_back("/dev/" + name);
    }
    out.sort();
    out.unique();
}

namespace {

// The disk's identifier as UniqueIdFrom gives it, and the flags of a disk that did not answer
// (OperatingSystem::unansweredDiskFlags) or whose answer ended before its identifier.
std::pair<std::string, std::uint16_t> identityOf(const char* node)
{
    std::uint8_t cdb[6] = {0x12, 0x01, 0x83, 0x00, identifierPageLength, 0x00};
    std::uint8_t page[identifierPageLength] = {};
    std::uint8_t sense[identifySenseLength] = {};
    REVEVAD_SCSI_REQUEST request{};
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.dataBuffer = page;
    request.dataLength = sizeof page;
    request.timeoutSeconds = identifyTimeoutSeconds;
    request.senseBuffer = sense;
    request.senseLength = sizeof sense;
    ScsiRequestStruct scsi{Direction::fromDevice, &request};
    const std::uint32_t result = sendCmdIoctl(node, &scsi);
    if (result != Result::success)
        return {std::string(), OperatingSystem::unansweredDiskFlags(result, request.scsiStatus)};
    // The request's length is what the transfer moved: a page that ended before the identifier
    // tells nothing of which disk this is.
    if (request.dataLength < identifierStart + identifierLength)
        return {std::string(), driveDiskUnansweredFlag | driveDiskCutShortFlag};
    std::string identifier;
    for (std::size_t i = identifierStart; i < identifierStart + identifierLength; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", page[i]);
        identifier += pair;
    }
    return {identifier, 0};
}

} // namespace

std::string UniqueIdFrom(const char* node)
{
    return identityOf(node).first;
}

std::uint32_t DefaultLinuxVorkScsiSGDriver::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    if (childType != ObjectType::hostController)
        return Result::success;
    OperatingSystem::OsInterface::log() << std::endl;
    LogLine(__LINE__) << "--- Discovering SW-Raid/LxNADR controllers ---";
    std::list<int> indexes;
    listOfScsiControllerDesignators(indexes);
    unsigned found = 0;
    for (const int index : indexes) {
        if (index < 0 || !openNode(static_cast<std::uint32_t>(index))->isValid())
            continue;
        ManageableDevice* controller = controllerOn(static_cast<std::uint32_t>(index));
        if (controller == nullptr) {
            LogLine(__LINE__) << "...descriptor did not pass host ctrl checks. No device added.";
            continue;
        }
        out.push_back(controller);
        ++found;
        LogLine(__LINE__) << "...descriptor is a valid host ctrl. Device added!";
    }
    LogLine(__LINE__) << "SW-RAID/Lx-NADR controllers found: " << found;
    LogLine(__LINE__) << "--- SW-Raid/LxNADR Discovery Complete ---";
    OperatingSystem::OsInterface::log() << std::endl;
    return Result::success;
}

std::string DefaultLinuxVorkScsiSGDriver::diskOf(const std::string& key, std::uint16_t& unanswered) const
{
    const std::lock_guard<std::mutex> hold(m_disksMutex);
    for (bool again = !m_disksAsked;; again = true) {
        if (again) {
            std::list<std::string> nodes;
            listOfSDNodes(nodes);
            m_disks.clear();
            for (const std::string& node : nodes) {
                const auto [identifier, flags] = identityOf(node.c_str());
                m_disks.push_back({node, identifier, flags});
            }
            m_disksAsked = true;
        }
        const auto disk = std::find_if(m_disks.begin(), m_disks.end(), [&](const AskedDisk& asked) { return asked.identifier == key; });
        if (disk != m_disks.end() && (again || UniqueIdFrom(disk->node.c_str()) == key))
            return disk->node;
        if (again) {
            for (const AskedDisk& asked : m_disks)
                unanswered |= asked.unansweredFlags;
            return {};
        }
    }
}

std::uint32_t DefaultLinuxVorkScsiSGDriver::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    const std::string key = drive->uniqueId();
    std::uint16_t unanswered = 0;
    const std::string node = key.empty() ? std::string() : diskOf(key, unanswered);
    if (node.empty()) {
        LogLine(__LINE__) << "Error: no matching /dev/sd# node found";
        info->deviceNodeEnd = static_cast<std::uint16_t>(info->deviceNodeEnd | unanswered);
        return Result::success;
    }
    putIdentifiers(*drive, info);
    drive->deviceNodeIs(node);
    putDeviceNode(node, true, info);
    return Result::success;
}
