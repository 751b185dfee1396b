// The block driver's matching of a logical drive to its operating-system node: the
// controller numbers its logical drives its own way and the kernel names their nodes
// (c<N>d<M>) in its own order, so each node's unique id or LUN id is compared with the
// drive's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"
#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"
#include "platform/Host.h"
#include "platform/kernel/VorkDriverInterface.h"

using namespace ReveVad;
namespace Vork = Kernel::Vork;
using OperatingSystem::LogLine;

namespace {

constexpr std::size_t lineLimit = 80; // the first line, at most 79 characters
constexpr std::size_t sysfsPrefixLength = 6; // "tvork!"
constexpr char noIdentifier[] = "00000000000000000000000000000000";
constexpr char logicalDriveCountLine[] = "Logical drives:";
constexpr char nodeLinePrefix[] = "tvork/";

std::string unitFile(const std::string& name, const char* file)
{
    return std::string(Vork::SYSFS_BLOCK_PREFIX) + name + "/device/" + file;
}

std::uint32_t lunIdOf(const Hardware::VorkLun& lun)
{
    return static_cast<std::uint32_t>(lun.address[0]) | static_cast<std::uint32_t>(lun.address[1]) << 8 |
           static_cast<std::uint32_t>(lun.address[2]) << 16 | static_cast<std::uint32_t>(lun.address[3]) << 24;
}

// "0x" and the LUN's eight bytes as upper-case hexadecimal pairs, byte 0 first.
std::string lunText(const Hardware::VorkLun& lun)
{
    std::string text = "0x";
    for (const std::uint8_t byte : lun.address) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

bool isHexText(const std::string& text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool sameIgnoringCase(const std::string& one, const std::string& other)
{
    return one.size() == other.size() && std::equal(one.begin(), one.end(), other.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

// Whether a unit's lunid line names the LUN: a decimal LUN id, or "0x" and its eight bytes.
bool lunIdLineNames(const std::string& line, const Hardware::VorkLun& lun)
{
    const std::string text = HostText::withoutLineEnds(line);
    if (isHexText(text))
        return sameIgnoringCase(text, lunText(lun));
    long long value = -1;
    return std::sscanf(text.c_str(), "%lld", &value) == 1 &&
           static_cast<std::int32_t>(value) == static_cast<std::int32_t>(lunIdOf(lun));
}

bool lunIdNames(const std::string& name, const Hardware::VorkLun& lun)
{
    std::string line;
    return HostText::firstLine(unitFile(name, "lunid"), line) && lunIdLineNames(line, lun);
}

bool uniqueIdLineNames(const std::string& line, const std::string& uniqueId)
{
    return uniqueId != noIdentifier && HostText::withoutLineEnds(line) == uniqueId;
}

// Whether a unit's sysfs lines, as listed, name the logical drive: its unique id, else its LUN.
bool unitNames(const VorkNodeIndex::Unit& unit, const Hardware::VorkLun& lun, const std::string& uniqueId)
{
    return (unit.hasUniqueId && uniqueIdLineNames(unit.uniqueIdLine, uniqueId)) ||
           (unit.hasLunId && lunIdLineNames(unit.lunIdLine, lun));
}

// The node path at offset 0, at most 24 bytes with its terminator. The 16-bit field after it
// holds the use flags.
void putNodePath(const std::string& path, REVEVAD_DRIVE_INFO* info)
{
    std::memset(info->deviceNode, 0, sizeof info->deviceNode);
    std::memcpy(info->deviceNode, path.c_str(), std::min(path.size() + 1, sizeof info->deviceNode));
}

std::vector<std::string> procLines(std::uint32_t ctrlIndex)
{
    std::vector<std::string> lines;
    std::FILE* file = Platform::host().fopen(HostText::formatted(Vork::OLD_PROC_ENTRY_FORMAT, ctrlIndex).c_str(), "r");
    if (file == nullptr)
        return lines;
    char line[lineLimit];
    while (std::fgets(line, sizeof line, file) != nullptr)
        lines.emplace_back(line);
    std::fclose(file);
    return lines;
}

std::string sysfsPattern(std::uint32_t ctrlIndex)
{
    return HostText::formatted("tvork!c%dd", ctrlIndex);
}

} // namespace

std::uint32_t DefaultLinuxVorkDriver::numberOfLUNsFromSystem(std::uint32_t ctrlIndex) const
{
    if (m_version >= Vork::SYSFS_VERSION) {
        const std::string pattern = sysfsPattern(ctrlIndex);
        const std::vector<std::string> names = HostText::entriesOf("/sys/block");
        return static_cast<std::uint32_t>(std::count_if(names.begin(), names.end(), [&](const std::string& name) {
            return name.find(pattern) != std::string::npos;
        }));
    }
    for (const std::string& line : procLines(ctrlIndex)) {
        if (line.rfind(logicalDriveCountLine, 0) != 0)
            continue;
        int count = 0;
        return std::sscanf(line.c_str(), "Logical drives: %d", &count) == 1 && count > 0 ? static_cast<std::uint32_t>(count)
                                                                                       : 0;
    }
    return 0;
}

bool DefaultLinuxVorkDriver::listOfLUNsFromSystem(std::uint32_t ctrlIndex, std::uint32_t,
                                                  std::vector<std::string>& names) const
{
    names.clear();
    if (m_version >= Vork::SYSFS_VERSION) {
        const std::string pattern = sysfsPattern(ctrlIndex);
        for (const std::string& name : HostText::entriesOf("/sys/block")) {
            if (name.find(pattern) != std::string::npos)
                names.push_back(name.substr(std::min(sysfsPrefixLength, name.size())));
        }
        std::stable_sort(names.begin(), names.end(),
                         [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        return !names.empty();
    }
    for (const std::string& line : procLines(ctrlIndex)) {
        char name[lineLimit] = {};
        if (line.rfind(nodeLinePrefix, 0) != 0 || std::sscanf(line.c_str(), "tvork/%79s", name) != 1)
            continue;
        names.emplace_back(name, std::strcspn(name, ":"));
    }
    return !names.empty();
}

bool DefaultLinuxVorkDriver::isMatchingLogDrvFound(int descriptor, const std::string& path, const Hardware::VorkLun& lun,
                                                   REVEVAD_DRIVE_INFO* info) const
{
    Vork::LunInformation unit{};
    if (Platform::host().ioctl(descriptor, Vork::GET_LUN_INFORMATION, &unit) < 0 || unit.lunId != lunIdOf(lun))
        return false;
    putNodePath(path, info);
    std::uint16_t flags = 0;
    if (unit.openCount > 1)
        flags |= driveInUseFlag;
    if (unit.partitionCount != 0)
        flags |= drivePartitionedFlag;
    info->deviceNodeEnd = flags;
    return true;
}

bool DefaultLinuxVorkDriver::isMatchingLogDrvFoundInSysFS(const std::string& name, const Hardware::VorkLun& lun,
                                                          const std::string& uniqueId, REVEVAD_DRIVE_INFO* info) const
{
    std::string line;
    const bool sameId = HostText::firstLine(unitFile(name, "unique_id"), line) && uniqueIdLineNames(line, uniqueId);
    if (!sameId && !lunIdNames(name, lun))
        return false;
    putNodePath(Vork::NODE_DIRECTORY + name, info);
    const long long users = HostText::numberIn(unitFile(name, "usage_count"));
    if (users != 0 && users != -1)
        info->deviceNodeEnd = driveInUseFlag;
    return true;
}

std::string DefaultLinuxVorkDriver::lvmNodeFrom(const std::string&) const
{
    return {};
}

bool DefaultLinuxVorkDriver::lunOf(Hardware::DefaultLogicalDrive* drive, Hardware::VorkLun& lun)
{
    using Op = ReadOp<Hardware::DefaultLogicalDrive, Hardware::VorkLun>;
    Op* op = findInChain<Op>(drive);
    return op != nullptr && op->read(drive, &lun) == Result::success;
}

VorkNodeIndex::Listing DefaultLinuxVorkDriver::unitsOf(std::uint32_t ctrlIndex) const
{
    std::vector<std::string> names;
    listOfLUNsFromSystem(ctrlIndex, 0, names);
    VorkNodeIndex::Listing units;
    for (const std::string& name : names) {
        VorkNodeIndex::Unit unit;
        unit.name = name;
        unit.hasUniqueId = HostText::firstLine(unitFile(name, "unique_id"), unit.uniqueIdLine);
        unit.hasLunId = HostText::firstLine(unitFile(name, "lunid"), unit.lunIdLine);
        units.push_back(std::move(unit));
    }
    return units;
}

bool DefaultLinuxVorkDriver::searchListing(std::uint32_t ctrlIndex, Hardware::DefaultLogicalDrive* drive,
                                           const Hardware::VorkLun& lun, const std::string& uniqueId,
                                           REVEVAD_DRIVE_INFO* info, std::vector<std::string>& names) const
{
    for (bool again = false;; again = true) {
        bool fresh = false;
        const auto listing = m_nodeIndex.listing(ctrlIndex, again, [&] { return unitsOf(ctrlIndex); }, fresh);
        const auto unit = std::find_if(listing->begin(), listing->end(),
                                       [&](const VorkNodeIndex::Unit& u) { return unitNames(u, lun, uniqueId); });
        if (unit != listing->end() && isMatchingLogDrvFoundInSysFS(unit->name, lun, uniqueId, info)) {
            drive->deviceNodeIs(unit->name);
            return true;
        }
        if (!fresh)
            continue;
        for (const VorkNodeIndex::Unit& listed : *listing)
            names.push_back(listed.name);
        return false;
    }
}

bool DefaultLinuxVorkDriver::searchNodes(std::uint32_t ctrlIndex, Hardware::DefaultLogicalDrive* drive,
                                         const Hardware::VorkLun& lun, const std::string& uniqueId,
                                         REVEVAD_DRIVE_INFO* info) const
{
    std::vector<std::string> names;
    if (m_version >= Vork::SYSFS_VERSION) {
        if (searchListing(ctrlIndex, drive, lun, uniqueId, info, names))
            return true;
    } else {
        const std::uint32_t count = numberOfLUNsFromSystem(ctrlIndex);
        if (count == 0 || !listOfLUNsFromSystem(ctrlIndex, count, names))
            return false;
    }
    for (const std::string& name : names) {
        const OpenVorkFd node(name);
        if (node.isValid() && isMatchingLogDrvFound(node.descriptor(), node.path(), lun, info)) {
            drive->deviceNodeIs(name);
            return true;
        }
    }
    return false;
}

void DefaultLinuxVorkDriver::reportMissingNode(std::uint32_t ctrlIndex, Hardware::DefaultLogicalDrive* drive,
                                               REVEVAD_DRIVE_INFO* info) const
{
    const std::string hypervisorNode = HostText::formatted(Vork::HYPERVISOR_NODE_FORMAT, ctrlIndex, drive->driveNumber());
    if (Platform::host().access(hypervisorNode.c_str(), F_OK) == 0) {
        putNodePath(hypervisorNode, info);
        LogLine(__LINE__) << "LD for this controller under ESXI. Osname is " << hypervisorNode;
        return;
    }
    LogLine(__LINE__) << "WARNING!!! Potential VORK Driver problem. No match was found for a logical drive. "
                      << "Target node was: " << Vork::NODE_DIRECTORY << drive->deviceNode();
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    Hardware::VorkLun lun;
    if (!lunOf(drive, lun))
        return Result::commandFailed;
    const HostCtrlProperty* property =
        lun.owner != nullptr ? lun.owner->tryGetExternalPropertyInChain<HostCtrlProperty>() : nullptr;
    if (property == nullptr)
        return Result::notInitialised;
    const std::uint32_t ctrlIndex = property->ctrlIndex;
    const std::string uniqueId = drive->uniqueId();
    bool found = false;
    if (drive->hasDeviceNode()) {
        const std::string name = drive->deviceNode();
        found = isMatchingLogDrvFoundInSysFS(name, lun, uniqueId, info);
        if (!found) {
            const OpenVorkFd node(name);
            found = node.isValid() && isMatchingLogDrvFound(node.descriptor(), node.path(), lun, info);
        }
    }
    if (!found)
        found = searchNodes(ctrlIndex, drive, lun, uniqueId, info);
    if (!found) {
        reportMissingNode(ctrlIndex, drive, info);
        return Result::success;
    }
    info->deviceNodeEnd = static_cast<std::uint16_t>(info->deviceNodeEnd | driveNamedByPlaceFlag);
    // A drive found again under another node (the kernel renumbered it) gets its identifiers
    // too, so that no reader takes the zeros of a fresh record for its identifier.
    drive->getVPD83Identifier(info->vpd83Id);
    drive->getEnclosureProdId(info->enclosureProductId);
    drive->getEnclosureWWID(info->enclosureWwid);
    info->externalFlag = drive->external() ? 1 : 0;
    const std::string lvmNode = lvmNodeFrom("/dev/" + drive->deviceNode());
    if (!lvmNode.empty()) {
        std::memcpy(info->lvmNode, lvmNode.c_str(), std::min(lvmNode.size(), sizeof info->lvmNode));
        drive->lvmNodeIs(lvmNode);
    }
    return Result::success;
}

std::uint32_t DefaultLinuxVorkDriver::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_LVMNODE_INFO* info)
{
    REVEVAD_DRIVE_INFO record{};
    const std::uint32_t result = read(drive, &record);
    if (result == Result::success)
        std::memcpy(info->lvmNode, record.lvmNode, sizeof info->lvmNode);
    return result;
}
