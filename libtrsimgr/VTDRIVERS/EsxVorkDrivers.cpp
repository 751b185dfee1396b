#include "libtrsimgr/VTDRIVERS/EsxVorkDrivers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/VTDRIVERS/HostTextFiles.h"
#include "platform/Host.h"
#include "platform/kernel/HypervisorTools.h"
#include "platform/kernel/ScsiAttachedControllers.h"

using namespace ReveVad;
namespace ScsiArray = Kernel::ScsiArray;
namespace Hypervisor = Kernel::Hypervisor;
using OperatingSystem::LogLine;

namespace {

constexpr std::size_t procLineRoom = 128; // lines of at most 127 characters
constexpr std::size_t textLimit = 79;
constexpr std::size_t recordedNameLength = 16;
constexpr char devicePrefix[] = "/dev/";
constexpr char unknownNode[] = "unknown ";
constexpr char nodeNameCharacters[] = ":_./-";

bool holds(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The recorded form of a node name: 16 characters at most, line feeds as blanks, the blanks
// at the end of a full 16 dropped.
std::string recordedForm(std::string name)
{
    name = name.substr(0, std::min(recordedNameLength, name.find('\0')));
    std::replace(name.begin(), name.end(), '\n', ' ');
    if (name.size() == recordedNameLength)
        name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool isPlainDeviceNode(const std::string& name)
{
    const std::size_t prefix = sizeof devicePrefix - 1;
    if (name.size() <= prefix || name.compare(0, prefix, devicePrefix) != 0 || holds(name, ".."))
        return false;
    return std::all_of(name.begin() + prefix, name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr(nodeNameCharacters, c) != nullptr;
    });
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

const EsxArray::Names nadrNames = {ScsiArray::NADR_PROC_DIRECTORY, ScsiArray::NADR_NAME, "nadr%d", "NADR", "Esx-NADR",
                                   "NADR", true};
const EsxArray::Names ormelNames = {ScsiArray::ORMEL_PROC_DIRECTORY, ScsiArray::ORMEL_NAME, "ormel%d", "ORMEL",
                                    "Esx-ORMEL", "OMREL", false};

} // namespace

const ScsiAttached::DriverTraits DefaultLinuxVorkScsiSDDriver::traits = {
    "DefaultLinuxVorkScsiSDDriver",
    "tvork ScsiSD ctrl %d",
    {false, true, false},
    DriverKind::vorkScsiSDDriver,
    "Esx-NADR: dwBoardId = 0x%04X",
    "Esx-NADR::TVORK_GETPCIINFO failed. Default info returned",
    true,
    &ScsiAttached::openNode<OpenNADRforESX_Fd>,
    &ScsiAttached::propertyIn<DefaultLinuxVorkScsiSDDriver>,
    &ScsiAttached::makeProperty<DefaultLinuxVorkScsiSDDriver>,
};

const ScsiAttached::DriverTraits DefaultOrmelEsxDriver::traits = {
    "DefaultOrmelEsxDriver",
    "tvork ScsiSD ctrl %d",
    {false, true, true},
    DriverKind::ormelEsxDriver,
    "Esx-ORMEL: dwBoardId = 0x%04X",
    "Esx-ORMEL::TVORK_GETPCIINFO failed. Default info returned",
    true,
    &ScsiAttached::openNode<OpenORMELforESX_Fd>,
    &ScsiAttached::propertyIn<DefaultOrmelEsxDriver>,
    &ScsiAttached::makeProperty<DefaultOrmelEsxDriver>,
};

EsxVorkDriver::EsxVorkDriver(bool& ok, const ScsiAttached::DriverTraits& traits, const EsxArray::Names& names,
                             RequestChainNode::Sp next)
    : ScsiAttachedVorkDriver(ok, traits, std::move(next)), m_names(names)
{
}

std::string EsxVorkDriver::label(const char* text) const
{
    return std::string(m_names.nodeLabel) + text;
}

std::string EsxVorkDriver::acceptedNodeName(const std::string& answer)
{
    const std::string name = recordedForm(answer);
    return isPlainDeviceNode(name) ? name : std::string();
}

void EsxVorkDriver::makeNode(const std::string& text) const
{
    const std::string line = text.substr(0, std::min(text.empty() ? 0 : text.size() - 1, textLimit));
    int major = 0;
    char name[textLimit + 1] = {};
    if (std::sscanf(line.c_str(), "%d %79s", &major, name) < 1)
        major = 0;
    if (major <= 0)
        return;
    Platform::HostIo& host = Platform::host();
    const std::string path = devicePrefix + std::string(name);
    const dev_t wanted = makedev(static_cast<unsigned>(major), 0);
    struct stat status {};
    if (host.lstat(path.c_str(), &status) != 0) {
        LogLine(__LINE__) << label(" node not found. Creating...");
    } else if (!S_ISCHR(status.st_mode)) {
        LogLine(__LINE__) << label(" node found but is not a character device. Left alone.");
        return;
    } else if (status.st_rdev == wanted) {
        LogLine(__LINE__) << label(" node found and is identical.");
        return;
    } else {
        LogLine(__LINE__) << label(" node found but id's mismatched. Deleting original node.");
        host.unlink(path.c_str());
    }
    if (host.mknod(path.c_str(), S_IFCHR | ScsiArray::NODE_MODE, wanted) != 0) {
        if (errno == EEXIST)
            LogLine(__LINE__) << "mknod return val indicates " << m_names.nodeLabel << " node already exists";
        else
            LogLine(__LINE__) << "Errno = " << errno;
        return;
    }
    LogLine(__LINE__) << label(" Node created successfully");
}

void EsxVorkDriver::makeControllerNodes(std::list<int>& indexes) const
{
    std::vector<std::string> texts;
    if (std::FILE* devices = Platform::host().fopen(ScsiArray::PROC_DEVICES, "r")) {
        char line[procLineRoom];
        while (std::fgets(line, sizeof line, devices) != nullptr) {
            if (std::strstr(line, m_names.name) != nullptr)
                texts.emplace_back(line);
        }
        std::fclose(devices);
    } else {
        for (const std::string& entry : HostText::entriesOf(m_names.procDirectory)) {
            if (holds(entry, m_names.name))
                texts.push_back(entry);
        }
    }
    for (const std::string& text : texts) {
        makeNode(text);
        int index = -1;
        if (std::sscanf(text.c_str() + text.find(m_names.name), m_names.indexFormat, &index) == 1) {
            indexes.push_back(index);
            LogLine(__LINE__) << label(" index pushed onto list. Index = ") << index;
        } else {
            LogLine(__LINE__) << "Potential discovery issue - " << "sscanf failed to obtain index from "
                              << m_names.name << " node";
        }
    }
}

std::uint32_t EsxVorkDriver::numberOfCtrlsFromSystem() const
{
    const std::vector<std::string> entries = HostText::entriesOf(m_names.procDirectory);
    return static_cast<std::uint32_t>(
        std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) { return holds(entry, m_names.name); }));
}

std::uint32_t EsxVorkDriver::discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out)
{
    OperatingSystem::OsInterface::log() << std::endl;
    LogLine(__LINE__) << "--- Discovering " << m_names.driverLabel << " controllers ---";
    std::list<int> indexes;
    makeControllerNodes(indexes);
    if (childType != ObjectType::hostController)
        return Result::success;
    LogLine(__LINE__) << "Potential " << m_names.driverLabel << " supported controllers = " << numberOfCtrlsFromSystem();
    unsigned found = 0;
    for (const int index : indexes) {
        const std::unique_ptr<OpenVorkFd> node = index < 0 ? nullptr : openNode(static_cast<std::uint32_t>(index));
        if (node == nullptr || !node->isValid()) {
            LogLine(__LINE__) << m_names.missingLabel << ": Valid descriptor NOT found at index " << index;
            continue;
        }
        LogLine(__LINE__) << m_names.nodeLabel << ": Valid descriptor found at index " << index;
        ManageableDevice* controller = controllerOn(static_cast<std::uint32_t>(index));
        if (controller == nullptr) {
            LogLine(__LINE__) << "...descriptor did not pass host ctrl checks. No device added.";
            continue;
        }
        out.push_back(controller);
        ++found;
        LogLine(__LINE__) << "...descriptor is a valid host ctrl. Device added!";
    }
    LogLine(__LINE__) << m_names.driverLabel << " controllers found: " << found;
    LogLine(__LINE__) << "--- " << m_names.driverLabel << " Discovery Complete ---";
    OperatingSystem::OsInterface::log() << std::endl;
    return Result::success;
}

std::string EsxVorkDriver::nodeFromTools(const std::string& key) const
{
    const std::string brief = stringFromCommandLine(Hypervisor::PATHS_PROGRAM, Hypervisor::PATHS_BRIEF, key, {' ', 2});
    const bool briefKept = !brief.empty() && holds(brief, "sd");
    const std::string candidate =
        briefKept ? brief : stringFromCommandLine(Hypervisor::PATHS_PROGRAM, Hypervisor::PATHS_MAP, key, {});
    if (holds(candidate, "vmhba") || (!candidate.empty() && holds(candidate, "sd"))) {
        const std::string accepted = acceptedNodeName(candidate);
        if (!accepted.empty())
            return accepted;
    }
    const std::string device =
        stringFromCommandLine(Hypervisor::DEVICES_PROGRAM, Hypervisor::DEVICES_COMPACT, key, {'/', 2, ' ', 0});
    if (!device.empty() && holds(device, "sd")) {
        const std::string accepted = acceptedNodeName(devicePrefix + device);
        if (!accepted.empty())
            return accepted;
    }
    return unknownNode;
}

std::uint32_t EsxVorkDriver::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    std::string name = drive->hasDeviceNode() ? drive->deviceNode() : std::string();
    if (name.empty()) {
        name = nodeFromTools(lowerCase(drive->uniqueId()));
        drive->deviceNodeIs(name);
    }
    putDeviceNode(name, m_names.mountTest && isPlainDeviceNode(name), info);
    putIdentifiers(*drive, info);
    if (!m_names.mountTest)
        info->deviceNodeEnd = 0;
    return Result::success;
}

DefaultLinuxVorkScsiSDDriver::DefaultLinuxVorkScsiSDDriver(bool& ok) : DefaultLinuxVorkScsiSDDriver(ok, operatingSystemNode())
{
}

DefaultLinuxVorkScsiSDDriver::DefaultLinuxVorkScsiSDDriver(bool& ok, RequestChainNode::Sp next)
    : EsxVorkDriver(ok, traits, nadrNames, std::move(next))
{
}

DefaultOrmelEsxDriver::DefaultOrmelEsxDriver(bool& ok) : DefaultOrmelEsxDriver(ok, operatingSystemNode()) {}

DefaultOrmelEsxDriver::DefaultOrmelEsxDriver(bool& ok, RequestChainNode::Sp next)
    : EsxVorkDriver(ok, traits, ormelNames, std::move(next))
{
}
