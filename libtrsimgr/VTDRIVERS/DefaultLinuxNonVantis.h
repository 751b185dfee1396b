#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "libtrsimgr/HARDWARE/NonVantisController.h"
#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"

namespace NonVantisDriver {

// What the plain-adapter driver attaches to each adapter it finds: the SCSI host's number
// and unique id, its kernel driver and name, its PCI subsystem id and address.
class HostCtrlProperty : public MemoryManaged {
public:
    std::uint8_t hostNumber = 0;
    std::uint8_t uniqueId = 255;
    std::string driverName;
    std::string hostName;
    std::uint32_t subsystemId = 0;
    std::uint16_t pciDomain = 0;
    std::uint8_t pciBus = 0;
    std::uint8_t pciDevice = 0;
    std::uint8_t pciFunction = 0;
};

// One disk of an adapter: its SCSI address, and (in the description the adapter shares) its
// place in the adapter's disk list and its block-device node.
class PhysicalDriveProperty : public Hardware::NonVantisDriveDescription {
public:
    PhysicalDriveProperty(std::uint16_t driveNumber, std::string deviceNode, const int (&address)[4]);

    std::uint8_t host;
    std::uint8_t channel;
    std::uint8_t target;
    std::uint8_t lun;
};

// The PCI address of a SCSI host's device.
struct DBDF_DATA {
    std::uint16_t domain = 0;
    std::uint8_t bus = 0;
    std::uint8_t device = 0;
    std::uint8_t function = 0;
};

} // namespace NonVantisDriver

// The driver of the SAS and SATA host adapters that are not array controllers (the log calls
// them Non-Vantis controllers). It finds them in the SCSI midlayer's sysfs tree: every SCSI
// host whose kernel driver is not an array-controller or software-RAID driver becomes a
// plain-adapter controller (through the host controller factory) with this node as its next
// node, and every direct-access device of the host one of its disks. SCSI requests to a disk
// go out as SG_IO on the disk's block node; a SATA disk's ATA command (carried in the CDB's
// bytes 8 to 14) as ATA PASS-THROUGH (16). It keeps nothing between requests.
class DefaultLinuxNonVantis
    : public DefaultLinuxVorkDriver,
      public WriteOp<Hardware::NonVTPhysicalDriveDetails, ReveVad::ScsiRequestStruct>,
      public ReadOp<Hardware::DefaultNonVantisPhysicalDrive, ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO>,
      public ReadOp<Hardware::DefaultNonVantisController, ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO> {
public:
    using DefaultLinuxVorkDriver::read;
    using DefaultLinuxVorkDriver::write;

    // Drive types of a disk.
    static constexpr std::uint32_t undeterminedDrive = 0;
    static constexpr std::uint32_t sasDrive = 1;
    static constexpr std::uint32_t sataDrive = 2;

    // Chained to the operating-system node (or `next`); `ok` is always set.
    explicit DefaultLinuxNonVantis(bool& ok);
    DefaultLinuxNonVantis(bool& ok, RequestChainNode::Sp next);

    // "DefaultLinuxNonVantis".
    std::uint32_t read(void*, std::string* name) override;
    // 5, the class of the non-array adapters.
    std::uint32_t read(void*, ClassTypeStruct* value) override;
    // The adapters (0x800C); any other type finds nothing. Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    // "tvork scsiSG ctrl <host number>" from this driver's adapter property; 0x80000003 without.
    std::uint32_t read(Hardware::DefaultHostController* controller, std::string* name) override;
    std::uint32_t read(Hardware::DefaultSasHostController* controller, std::string* name) override;
    // Registrations, the host-device and the drive information: nothing to do here; 0.
    std::uint32_t write(Hardware::DefaultHostController*, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultSasHostController*, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultSasRemoteController*, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultRemoteController*, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultLogicalDrive*, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t read(RequestChainNode*, ReveVad::REVEVAD_HOST_DEVICE_INFO*) override;
    std::uint32_t read(Hardware::DefaultLogicalDrive*, ReveVad::REVEVAD_DRIVE_INFO*) override;
    // The disk's SCSI address, type and node; the type is worked out (and kept in the disk)
    // while it is undetermined. 0, or 0x80000003 for a disk without the driver's property.
    std::uint32_t read(Hardware::DefaultNonVantisPhysicalDrive* drive, ReveVad::REVEVAD_NONVT_PHYS_DRV_INFO* info) override;
    // The adapter's PCI address, host number, unique id, driver and host names, disks flag and
    // subsystem id. 0, or 0x80000003 for an adapter without the driver's property.
    std::uint32_t read(Hardware::DefaultNonVantisController* controller,
                       ReveVad::REVEVAD_NONVT_HOST_DEVICE_INFO* info) override;
    // One SCSI request to the disk; a failure makes a known drive type undetermined again, but
    // for an ATA command that a SATA disk refused with its ATA registers. The request's data
    // length comes back as the bytes the transfer moved.
    // 0: the outcome is in the request's status fields and data; 0x80000006 when the command
    // timed out at the disk, now or earlier in the command line; 0x80000007 when the disk's node
    // has no disk behind it.
    std::uint32_t write(Hardware::NonVTPhysicalDriveDetails* drive, ReveVad::ScsiRequestStruct* request) override;

    // The numbers of the supported SCSI hosts, in name order; true when there is one.
    bool listOfNonVantisHosts(std::vector<int>& hosts) const;
    // Whether the host's kernel driver is none of the array-controller drivers.
    bool isSupportedController(const std::string& hostName) const;
    void ProcNameAndUniqueIdFor(const std::string& hostName, std::string& driverName, std::uint8_t& uniqueId) const;
    // The host's PCI subsystem id and address from its sysfs link; false when they cannot be
    // read (the id is then 0).
    bool SubSystemIDFor(const std::string& hostName, std::uint32_t& subsystemId, NonVantisDriver::DBDF_DATA& address) const;
    // N of "hostN"; -1 when the name does not read so.
    int HostIndexFrom(const std::string& name) const;
    // The host's direct-access devices ("1:0:10:0"), in name order; true when there is one.
    bool listOfPhysDrivesOnTarget(int hostNumber, std::vector<std::string>& names) const;
    // The block-device node ("/dev/sdb") of a SCSI device; empty when it has none.
    std::string deviceNodeFrom(const std::string& name) const;
    // 1 SAS (it lists VPD page 0x86), 2 SATA (it answers ATA IDENTIFY DEVICE), else 0.
    static std::uint32_t discoverDriveType(const std::string& deviceNode);

private:
    NonVantisDriver::HostCtrlProperty* hostPropertyFor(int hostNumber) const;
    std::uint32_t controllerName(RequestChainNode* controller, std::string* name) const;
};
