#pragma once

#include <cstdint>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LINUXOS/DefaultLinux.h"

namespace Hardware {
class DefaultLogicalDrive;
} // namespace Hardware

// The kernel parts of the operating-system variants. Each constructor is given the `ok`
// flag that the earlier constructors of the same object have set, and decides whether the
// running kernel fits. A kernel part answers, for a logical drive whose chain has no driver
// that does, which SCSI disk (/dev/sd node) of the host carries it: the disk whose VPD page
// 0x83 identifier equals the drive's unique identifier.
namespace OperatingSystem {

// The drive flags (REVEVAD_DRIVE_INFO::deviceNodeEnd) that a disk whose identification request
// gave `result` and `scsiStatus` adds to a search for a drive's disk that found none: none when
// it went through or the disk answered a SCSI status (such as a check condition for a page it
// has not), else driveDiskUnansweredFlag, with driveDiskTimedOutFlag for a time-out (0x80000006).
std::uint16_t unansweredDiskFlags(std::uint32_t result, std::uint8_t scsiStatus);

// A SCSI executor over one disk node (/dev/sda); the kernel parts send through it in their
// own ways. It has no SCSI address of its own.
class DiskNodeScsiDevice : public ScsiDevice {
public:
    explicit DiskNodeScsiDevice(std::string node) : m_node(std::move(node)) {}
    // Not supported: 0x80000000, nothing written.
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*) override;

protected:
    const std::string& node() const { return m_node; }

private:
    std::string m_node;
};

// A 2.4 kernel: `ok` stays true only when the release begins with "2.4.".
class Kernel24LinuxOs : public virtual DefaultLinux,
                        public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_DRIVE_INFO> {
public:
    // A SCSI executor over one disk node, through the node's send-command ioctl; it writes no
    // status into the request.
    class LinuxOsScsiDevice : public DiskNodeScsiDevice {
    public:
        using DiskNodeScsiDevice::DiskNodeScsiDevice;
        // Code 2 moves data to the device, any other from it: 0, 0x80000006 when the command
        // timed out at the node, now or earlier in the command line (it is then not sent
        // again), or 0x80000009 when the node does not open or the kernel refuses the command
        // (the data area is then left alone).
        std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* request,
                                         ReveVad::REVEVAD_SCSI_REQUEST*) override;
    };

    explicit Kernel24LinuxOs(bool& ok);
    ~Kernel24LinuxOs() override;

    // Zeroes the record and names the disk that carries the drive; when none does, the node
    // stays empty and the flags say whether a disk asked did not answer
    // (driveDiskUnansweredFlag, with driveDiskTimedOutFlag when one timed out); 0.
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DRIVE_INFO* info) override;
};

// A 2.6 or later kernel: when the system's identification can be read, `ok` stays true only
// for a release whose major number is above 2, or is 2 with a minor number above 5; when it
// cannot be read, `ok` is left as it was.
class Kernel26LinuxOs : public virtual DefaultLinux,
                        public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_DRIVE_INFO>,
                        public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO> {
public:
    // A SCSI executor over one disk node, through SCSI generic requests (code 1 data from the
    // device, 2 to it, 3 none; a time-out of 0 gives the kernel 30 minutes).
    class LinuxOsScsiDevice : public DiskNodeScsiDevice {
    public:
        using DiskNodeScsiDevice::DiskNodeScsiDevice;
        // 0, 0x80000006 when the command timed out at the node, now or earlier in the command
        // line (it is then not sent again), or 0x80000009 when the node does not open, the
        // kernel refuses the request or the host adapter or driver reports a failure (a host
        // or driver status); the SCSI status comes back in the request.
        std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* request,
                                         ReveVad::REVEVAD_SCSI_REQUEST*) override;
    };

    explicit Kernel26LinuxOs(bool& ok);
    ~Kernel26LinuxOs() override;

    // Zeroes the record and names the disk that carries the drive; when none does, the node
    // stays empty and the flags say whether a disk asked did not answer
    // (driveDiskUnansweredFlag, with driveDiskTimedOutFlag when one timed out); 0.
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DRIVE_INFO* info) override;
    // The bus, target and LUN the kernel gives the drive's disk: 0, or 0x80000009 with the
    // address left as it was when the disk is not known or does not answer.
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;
};

// The hypervisor's kernel: `ok` becomes whether the system name is exactly "VMkernel",
// whatever the release and whatever `ok` was. Its disks are found as on a 2.6 kernel.
class KernelVMLinuxOs : public virtual Kernel26LinuxOs {
public:
    explicit KernelVMLinuxOs(bool& ok);
    ~KernelVMLinuxOs() override;

    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DRIVE_INFO* info) override;
    using Kernel26LinuxOs::read;
};

} // namespace OperatingSystem
