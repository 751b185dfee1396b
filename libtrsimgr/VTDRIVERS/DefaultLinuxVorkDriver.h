#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/VTDRIVERS/VorkNodeIndex.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "libtrsimgr/VTDRIVERS/VorkDevice.h"

namespace Hardware {
class DefaultHostController;
class DefaultRemoteController;
class DefaultLogicalDrive;
class DefaultPhysicalDrive;
class DefaultSasHostController;
class DefaultSasRemoteController;
class UnidentifiedDevice;
} // namespace Hardware

namespace VorkBlockDriver {

// What the block driver's discovery attaches to each controller it finds: the controller's
// passthrough device (controller index N, the controller's own LUN address, the block
// driver's node), whose index every other operation of the driver uses. Destroying it
// closes the node.
class HostCtrlProperty : public MemoryManaged, public VorkDevice {
public:
    explicit HostCtrlProperty(std::uint32_t ctrlIndex);
};

} // namespace VorkBlockDriver

// The request-chain node of the classic Linux block driver of the array controllers: the
// controllers are /proc/driver/tvork/tvork<N> with nodes under /dev/tvork/, their logical
// drives the block devices /dev/tvork/c<N>d<M> (/sys/block/tvork!c<N>d<M>). Its discovery
// makes the host controllers (through the host controller factory) with this node as their
// next node; it answers what the controllers, their logical drives and their LUNs do not
// answer themselves: open and close, the controller's name, object and host-device (PCI)
// information, SCSI requests to a LUN, the operating-system view of a logical drive, and the
// registration of new or deleted logical drives with the kernel driver. It is also the base
// of the drivers of the SCSI-attached controllers. It takes no lock of its own.
class DefaultLinuxVorkDriver
    : public RequestChainNode,
      public ReadOp<void, ClassTypeStruct>,
      public ReadOp<void, std::string>,
      public ReadOp<Hardware::DefaultHostController, ReveVad::REVEVAD_OBJECT_INFO>,
      public ReadOp<Hardware::DefaultRemoteController, ReveVad::REVEVAD_OBJECT_INFO>,
      public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_OBJECT_INFO>,
      public ReadOp<Hardware::DefaultPhysicalDrive, ReveVad::REVEVAD_OBJECT_INFO>,
      public ReadOp<Hardware::DefaultSasHostController, ReveVad::REVEVAD_OBJECT_INFO>,
      public ReadOp<Hardware::DefaultSasRemoteController, ReveVad::REVEVAD_OBJECT_INFO>,
      public DiscoveryOp<void, std::list<ManageableDevice*>>,
      public ReadOp<RequestChainNode, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
      public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_DRIVE_INFO>,
      public ReadOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_LVMNODE_INFO>,
      public ReadOp<Hardware::DefaultHostController, std::string>,
      public ReadOp<Hardware::DefaultSasHostController, std::string>,
      public ReadOp<Hardware::UnidentifiedDevice, std::string>,
      public WriteOp<Hardware::DefaultHostController, ReveVad::OpenDumbStruct>,
      public WriteOp<Hardware::DefaultHostController, ReveVad::CloseDumbStruct>,
      public WriteOp<Hardware::DefaultSasHostController, ReveVad::OpenDumbStruct>,
      public WriteOp<Hardware::DefaultSasHostController, ReveVad::CloseDumbStruct>,
      public WriteOp<Hardware::DefaultHostController, ReveVad::REVEVAD_REG_NEW_DISK>,
      public WriteOp<Hardware::DefaultSasHostController, ReveVad::REVEVAD_REG_NEW_DISK>,
      public WriteOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_REG_NEW_DISK>,
      public WriteOp<Hardware::DefaultRemoteController, ReveVad::REVEVAD_REG_NEW_DISK>,
      public WriteOp<Hardware::DefaultSasRemoteController, ReveVad::REVEVAD_REG_NEW_DISK>,
      public WriteOp<Hardware::VorkLun, ReveVad::ScsiRequestStruct>,
      public WriteOp<Hardware::DefaultLogicalDrive, ReveVad::REVEVAD_DEREG_NEW_DISK> {
public:
    using HostCtrlProperty = VorkBlockDriver::HostCtrlProperty;

    // The operating-system node's self reference (empty when there is none).
    static RequestChainNode::Sp operatingSystemNode();

    // Chained to the operating-system node; `ok` is always set.
    explicit DefaultLinuxVorkDriver(bool& ok);
    DefaultLinuxVorkDriver(bool& ok, boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
    ~DefaultLinuxVorkDriver() override;

    // "DefaultLinuxVorkDriver".
    std::uint32_t read(void*, std::string* name) override;
    // 2, the class of host array controllers.
    std::uint32_t read(void*, ClassTypeStruct* value) override;
    // Host controllers (0x8000) of controller indexes 0 to 16; any other type finds nothing.
    // Always 0.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    // "tvork ctrl <index>", also for a controller the factory could not identify.
    std::uint32_t read(Hardware::DefaultHostController* controller, std::string* name) override;
    std::uint32_t read(Hardware::DefaultSasHostController* controller, std::string* name) override;
    std::uint32_t read(Hardware::UnidentifiedDevice* controller, std::string* name) override;
    // The capabilities word: 7 host controllers, 5 remote controllers, 1 drives.
    std::uint32_t read(Hardware::DefaultHostController*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultRemoteController*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultLogicalDrive*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultPhysicalDrive*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultSasHostController*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    std::uint32_t read(Hardware::DefaultSasRemoteController*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    // Keep the controller's node open until the close (0 or 0x80000009), and close it (0).
    std::uint32_t write(Hardware::DefaultHostController* controller, ReveVad::OpenDumbStruct*) override;
    std::uint32_t write(Hardware::DefaultHostController* controller, ReveVad::CloseDumbStruct*) override;
    std::uint32_t write(Hardware::DefaultSasHostController* controller, ReveVad::OpenDumbStruct*) override;
    std::uint32_t write(Hardware::DefaultSasHostController* controller, ReveVad::CloseDumbStruct*) override;
    // After a logical drive was made: asks the kernel driver once for every logical drive the
    // operating system shows for the controller to register new disks (stopping at the first
    // refusal), then waits 500 ms; 0 even when no request could be made.
    std::uint32_t write(Hardware::DefaultHostController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultSasHostController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultSasRemoteController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultRemoteController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    // The controller's PCI location and identity, completed by the operating-system node's
    // slot lookup: 0, or 0x80000009 when the driver does not tell the PCI location.
    std::uint32_t read(RequestChainNode* controller, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    // The operating-system node of a logical drive and its identifiers; 0 also when no node
    // matches (the log tells it).
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DRIVE_INFO* info) override;
    // The volume-manager node of the drive information.
    std::uint32_t read(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_LVMNODE_INFO* info) override;
    // Registers one logical drive with the kernel driver: 0, or 0x80000009.
    std::uint32_t write(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    // Releases a deleted logical drive's node, for drivers of version 2.4.x or from 2.6.6 on:
    // 0, or 0x80000009.
    std::uint32_t write(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_DEREG_NEW_DISK*) override;
    // One SCSI request to the LUN, through a passthrough device of its own for the request.
    std::uint32_t write(Hardware::VorkLun* lun, ReveVad::ScsiRequestStruct* request) override;

    // The number of logical drives the operating system shows for the controller (0 when it
    // cannot tell).
    std::uint32_t numberOfLUNsFromSystem(std::uint32_t ctrlIndex) const;
    // The node names (c0d1) of the controller's logical drives in the order they are tried;
    // true when there is one. The count is not used.
    bool listOfLUNsFromSystem(std::uint32_t ctrlIndex, std::uint32_t count, std::vector<std::string>& names) const;
    // Whether the open node belongs to the LUN (its LUN id); fills the node path and use flags.
    bool isMatchingLogDrvFound(int descriptor, const std::string& path, const Hardware::VorkLun& lun,
                               ReveVad::REVEVAD_DRIVE_INFO* info) const;
    // Whether the sysfs entry of the node name belongs to the LUN (its unique id or LUN id);
    // fills the node path and use flags.
    bool isMatchingLogDrvFoundInSysFS(const std::string& name, const Hardware::VorkLun& lun,
                                      const std::string& uniqueId, ReveVad::REVEVAD_DRIVE_INFO* info) const;
    // The volume-manager node of a device: none known to this driver.
    std::string lvmNodeFrom(const std::string& devicePath) const;

protected:
    // Which fields of a helper program's output line a query takes: the whole line (no
    // separator), or field `field` (from 0) of the line split at each `separator`, and of that,
    // when `subSeparator` is set, field `subField` split at it. A line without the separator is
    // its own first field; a missing field is empty.
    struct FieldRule {
        char separator = '\0';
        int field = 0;
        char subSeparator = '\0';
        int subField = 0;
    };

    // The passthrough device of the controller that `controller` heads (its driver's property),
    // which open and close keep open; null when it carries none.
    virtual VorkDevice* controllerDevice(const RequestChainNode* controller) const;
    // The logical drive's LUN from its chain; false when no node gives one.
    static bool lunOf(Hardware::DefaultLogicalDrive* drive, Hardware::VorkLun& lun);
    // Runs the helper program at its absolute path with one argument (no shell, error output
    // dropped) and answers the rule's field of the first output line that holds `key`: at most
    // 79 characters, line ends turned into blanks, trailing blanks removed; empty when the
    // program cannot run or no line holds the key.
    static std::string stringFromCommandLine(const char* program, const char* argument, const std::string& key,
                                             const FieldRule& rule);

    // The kernel driver's version (0x20606 is 2.6.6); 0 until a discovery has read it.
    std::atomic<std::uint32_t> m_version;

private:
    // The controller's nodes of the sysfs listing, each with its sysfs identifiers.
    VorkNodeIndex::Listing unitsOf(std::uint32_t ctrlIndex) const;
    // Picks the drive's node from the controller's listing by its sysfs identifiers and tests
    // that node live, reading the listing again once when the one kept does not hold it; on a
    // miss `names` holds the names of the listing as read now.
    bool searchListing(std::uint32_t ctrlIndex, Hardware::DefaultLogicalDrive* drive, const Hardware::VorkLun& lun,
                       const std::string& uniqueId, ReveVad::REVEVAD_DRIVE_INFO* info,
                       std::vector<std::string>& names) const;
    // Finds the drive among the controller's nodes, by their sysfs identifiers and then by
    // opening each, and records it in the drive.
    bool searchNodes(std::uint32_t ctrlIndex, Hardware::DefaultLogicalDrive* drive, const Hardware::VorkLun& lun,
                     const std::string& uniqueId, ReveVad::REVEVAD_DRIVE_INFO* info) const;
    void reportMissingNode(std::uint32_t ctrlIndex, Hardware::DefaultLogicalDrive* drive,
                           ReveVad::REVEVAD_DRIVE_INFO* info) const;
    std::uint32_t controllerName(RequestChainNode* controller, std::string* name);
    std::uint32_t openController(RequestChainNode* controller);
    std::uint32_t closeController(RequestChainNode* controller);
    std::uint32_t registerNewDisks(HostCtrlProperty* property);
    void readDriverVersion(int descriptor);

    mutable VorkNodeIndex m_nodeIndex;
};
