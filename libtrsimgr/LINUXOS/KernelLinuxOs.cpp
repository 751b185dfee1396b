#include "libtrsimgr/LINUXOS/KernelLinuxOs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <scsi/scsi.h>
#include <scsi/scsi_ioctl.h>
#include <sys/utsname.h>

#include "libtrsimgr/HARDWARE/Grep.h"
#include "libtrsimgr/HARDWARE/LogicalDrive.h"
#include "libtrsimgr/HARDWARE/TimedOutCommands.h"
#include "libtrsimgr/HARDWARE/VpdDeviceIdentifier.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/LINUXOS/ScsiGenericHeader.h"
#include "platform/Host.h"

namespace OperatingSystem {

using namespace ReveVad;

namespace {

constexpr char partitionsFile[] = "/proc/partitions";
constexpr char lastCandidate[] = "sddw";
constexpr unsigned defaultTimeoutMilliseconds = 1800000;
constexpr std::size_t lengthWords = 8;
constexpr std::size_t sendCommandSlack = 3;

bool readSystemName(struct utsname& name)
{
    return Platform::host().uname(&name) == 0;
}

// The SCSI disks a logical drive may be, in the order they are tried: sda to sdz, then sdaa
// to sddw.
std::vector<std::string> candidateDisks()
{
    std::vector<std::string> names;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        names.push_back(std::string("sd") + letter);
    for (char first = 'a'; first <= 'd'; ++first) {
        for (char second = 'a'; second <= 'z'; ++second) {
            names.push_back(std::string("sd") + first + second);
            if (names.back() == lastCandidate)
                return names;
        }
    }
    return names;
}

// A candidate disk of the search that keeps the flags of its last command, so that a disk
// that did not answer is told from one that answered another identifier (or none).
template <class Disk>
class AskedDisk : public Disk {
public:
    using Disk::Disk;
    std::uint32_t funcControlObjInfo(std::uint32_t code, REVEVAD_SCSI_REQUEST* request, REVEVAD_SCSI_REQUEST* out) override
    {
        const std::uint32_t result = Disk::funcControlObjInfo(code, request, out);
        m_flags = unansweredDiskFlags(result, request->scsiStatus);
        return result;
    }
    std::uint16_t unansweredFlags() const { return m_flags; }

private:
    std::uint16_t m_flags = 0;
};

// The disk whose VPD page 0x83 identifier is the drive's unique identifier, asked through a
// `Disk` executor of each candidate that the kernel's partition list mentions. When none is,
// the flags say whether a candidate did not answer (and whether one timed out).
template <class Disk>
std::uint32_t findDisk(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    *info = REVEVAD_DRIVE_INFO{};
    const std::string identifier = drive->uniqueId();
    if (identifier.empty())
        return Result::success;
    const Grep partitions(partitionsFile);
    std::uint16_t unanswered = 0;
    for (const std::string& name : candidateDisks()) {
        if (!partitions(name.c_str()))
            continue;
        const std::string node = "/dev/" + name;
        AskedDisk<Disk> disk(node);
        if (GetVPDDeviceIdentifier()(&disk) == identifier) {
            std::memcpy(info->deviceNode, node.c_str(), std::min(node.size(), sizeof info->deviceNode));
            return Result::success;
        }
        unanswered |= disk.unansweredFlags();
    }
    info->deviceNodeEnd = unanswered;
    return Result::success;
}

// Whether the request's command block and data area are there to be read and written.
bool isComplete(const REVEVAD_SCSI_REQUEST& request)
{
    return (request.cdbLength == 0 || request.cdb != nullptr) && (request.dataLength == 0 || request.dataBuffer != nullptr);
}

// Runs `use` on the node opened with `flags`: false when it does not open.
template <class Use>
bool withNode(const std::string& node, int flags, Use use)
{
    DefaultLinux::OpenLinuxDevice device(node.c_str(), flags);
    if (device.descriptor() < 0)
        return false;
    return use(device.descriptor());
}

} // namespace

std::uint16_t unansweredDiskFlags(std::uint32_t result, std::uint8_t scsiStatus)
{
    if (result == Result::success || scsiStatus != 0)
        return 0;
    return result == Result::timedOut ? driveDiskUnansweredFlag | driveDiskTimedOutFlag : driveDiskUnansweredFlag;
}

std::uint32_t Kernel24LinuxOs::LinuxOsScsiDevice::funcControlObjInfo(std::uint32_t code, REVEVAD_SCSI_REQUEST* request,
                                                                     REVEVAD_SCSI_REQUEST*)
{
    if (!isComplete(*request))
        return Result::commandFailed;
    const std::size_t cdbLength = static_cast<std::uint8_t>(request->cdbLength);
    const std::uint32_t dataLength = request->dataLength;
    // Two length words, the command block, then room for the data.
    std::vector<std::uint8_t> buffer(lengthWords + cdbLength + dataLength + sendCommandSlack, 0);
    const std::uint32_t inLength = code == Direction::toDevice ? dataLength : 0;
    const std::uint32_t outLength = code == Direction::toDevice ? 0 : dataLength;
    std::memcpy(buffer.data(), &inLength, sizeof inLength);
    std::memcpy(buffer.data() + sizeof inLength, &outLength, sizeof outLength);
    if (cdbLength > 0)
        std::memcpy(buffer.data() + lengthWords, request->cdb, cdbLength);
    if (inLength > 0)
        std::memcpy(buffer.data() + lengthWords + cdbLength, request->dataBuffer, inLength);
    return Hardware::TimedOutCommands::sendUnlessTimedOut(Hardware::TimedOutCommands::nodeUnit(node()), *request, [&] {
        int failure = 0;
        const bool sent = withNode(node(), O_RDWR, [&](int fd) {
            const bool done = Platform::host().ioctl(fd, SCSI_IOCTL_SEND_COMMAND, buffer.data()) == 0;
            failure = errno;
            return done;
        });
        if (!sent)
            return Hardware::TimedOutCommands::failedCallResult(failure);
        if (outLength > 0)
            std::memcpy(request->dataBuffer, buffer.data() + lengthWords, outLength);
        return Result::success;
    });
}

std::uint32_t Kernel26LinuxOs::LinuxOsScsiDevice::funcControlObjInfo(std::uint32_t code, REVEVAD_SCSI_REQUEST* request,
                                                                     REVEVAD_SCSI_REQUEST*)
{
    if (!isComplete(*request))
        return Result::commandFailed;
    sg_io_hdr_t header = scsiGenericHeader(code, *request);
    if (request->timeoutSeconds == 0)
        header.timeout = defaultTimeoutMilliseconds;
    return Hardware::TimedOutCommands::sendUnlessTimedOut(Hardware::TimedOutCommands::nodeUnit(node()), *request, [&] {
        bool opened = false;
        int failure = 0;
        const bool sent = withNode(node(), O_RDWR, [&](int fd) {
            opened = true;
            const bool done = Platform::host().ioctl(fd, SG_IO, &header) >= 0;
            failure = errno;
            return done;
        });
        request->scsiStatus = opened ? header.status : 0;
        if (!sent)
            return Hardware::TimedOutCommands::failedCallResult(failure);
        // A request the host adapter or the driver failed delivered nothing the caller may take.
        return header.host_status == 0 && header.driver_status == 0 ? Result::success : Result::commandFailed;
    });
}

std::uint32_t DiskNodeScsiDevice::funcGetObjInfo(std::int32_t, REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*)
{
    return Result::noScsiAddress;
}

Kernel24LinuxOs::Kernel24LinuxOs(bool& ok) : DefaultLinux(ok)
{
    struct utsname name {};
    ok = ok && readSystemName(name) && std::strncmp(name.release, "2.4.", 4) == 0;
}

Kernel24LinuxOs::~Kernel24LinuxOs() = default;

std::uint32_t Kernel24LinuxOs::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    return findDisk<LinuxOsScsiDevice>(drive, info);
}

Kernel26LinuxOs::Kernel26LinuxOs(bool& ok) : DefaultLinux(ok)
{
    struct utsname name {};
    if (!readSystemName(name))
        return;
    int major = 0;
    int minor = 0;
    std::sscanf(name.release, "%d.%d", &major, &minor);
    ok = ok && (major > 2 || (major == 2 && minor > 5));
}

Kernel26LinuxOs::~Kernel26LinuxOs() = default;

std::uint32_t Kernel26LinuxOs::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    return findDisk<LinuxOsScsiDevice>(drive, info);
}

std::uint32_t Kernel26LinuxOs::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_SCSI_ADDRESSING_INFO* address)
{
    REVEVAD_DRIVE_INFO info{};
    read(drive, &info);
    const std::string node(info.deviceNode, strnlen(info.deviceNode, sizeof info.deviceNode));
    std::uint32_t idLun[2] = {};
    const bool answered = !node.empty() && withNode(node, O_RDONLY | O_NONBLOCK, [&](int fd) {
        return Platform::host().ioctl(fd, SCSI_IOCTL_GET_IDLUN, idLun) == 0;
    });
    if (!answered)
        return Result::commandFailed;
    address->bus = static_cast<std::uint8_t>(idLun[0] >> 16);
    address->target = static_cast<std::uint8_t>(idLun[0]);
    address->lun = static_cast<std::uint8_t>(idLun[0] >> 8);
    return Result::success;
}

KernelVMLinuxOs::KernelVMLinuxOs(bool& ok) : DefaultLinux(ok), Kernel26LinuxOs(ok)
{
    struct utsname name {};
    ok = readSystemName(name) && std::strcmp(name.sysname, "VMkernel") == 0;
}

KernelVMLinuxOs::~KernelVMLinuxOs() = default;

std::uint32_t KernelVMLinuxOs::read(Hardware::DefaultLogicalDrive* drive, REVEVAD_DRIVE_INFO* info)
{
    return Kernel26LinuxOs::read(drive, info);
}

} // namespace OperatingSystem
