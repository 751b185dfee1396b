#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/VTDRIVERS/DefaultLinuxVorkDriver.h"
#include "libtrsimgr/VTDRIVERS/OpenVorkFd.h"

namespace ScsiAttached {

// Which node a driver's passthrough devices open (VorkDevice's node-kind flags).
struct NodeKind {
    bool sgNode;
    bool controllerNode;
    bool softwareRaid;
};

// What a driver of the SCSI-attached controllers attaches to each controller it finds: the
// controller's passthrough device (controller index N of its node, the controller's own LUN
// address, the driver's node kind). Each driver has a type of its own (its Driver tag), so that
// no lookup takes another driver's property. Destroying it closes the node.
template <class Driver>
class ScsiHostCtrlProperty : public MemoryManaged, public VorkDevice {
public:
    ScsiHostCtrlProperty(std::uint32_t ctrlIndex, const NodeKind& kind)
        : VorkDevice(ctrlIndex, HOST_CTRL_LUN_ADDR, kind.sgNode, kind.controllerNode, kind.softwareRaid)
    {
    }
};

// The names, codes and texts by which the drivers of the SCSI-attached controllers differ.
struct DriverTraits {
    const char* driverName;
    const char* controllerNameFormat; // with the controller index
    NodeKind nodeKind;
    std::uint32_t driverKind;
    const char* boardIdLog;    // with the board id
    const char* pciFailureLog; // the PCI-information ioctl failed
    // The hypervisor's rule: a 16-bit board id is the maker's, and a slot kind of 0 becomes 1.
    bool hypervisorBoardId;
    // The controller node of index N (read-write, when it exists).
    OpenVorkFd* (*openNode)(std::uint32_t ctrlIndex);
    // The driver's own property along a chain, and a new one for index N (`device` is its
    // passthrough device).
    VorkDevice* (*propertyIn)(const RequestChainNode* node);
    boost::shared_ptr<MemoryManaged> (*makeProperty)(std::uint32_t ctrlIndex, VorkDevice*& device);
};

// The traits entries of a driver whose property is ScsiHostCtrlProperty<Driver>.
template <class Driver>
VorkDevice* propertyIn(const RequestChainNode* node)
{
    return node != nullptr ? node->tryGetExternalPropertyInChain<ScsiHostCtrlProperty<Driver>>() : nullptr;
}

template <class Driver>
boost::shared_ptr<MemoryManaged> makeProperty(std::uint32_t ctrlIndex, VorkDevice*& device)
{
    auto* property = new ScsiHostCtrlProperty<Driver>(ctrlIndex, Driver::traits.nodeKind);
    device = property;
    return boost::shared_ptr<MemoryManaged>(property);
}

template <class Opener>
OpenVorkFd* openNode(std::uint32_t ctrlIndex)
{
    return new Opener(ctrlIndex);
}

} // namespace ScsiAttached

// What the drivers of the SCSI-attached and software-RAID array controllers share (their
// controllers' nodes take the block driver's passthrough ioctls): the controller name, the
// registration of new logical drives with the kernel driver, SCSI requests to a LUN through a
// passthrough device of its own, and the host-device record from the PCI-information ioctl and
// the operating system's slot lookup. A controller that the factory makes is kept whether it
// answers or not: one that does not is listed, and its records then cannot be read.
// Every operation opens the controller's node for itself and closes it before it returns.
class ScsiAttachedVorkDriver : public DefaultLinuxVorkDriver {
public:
    using DefaultLinuxVorkDriver::read;
    using DefaultLinuxVorkDriver::write;

    ScsiAttachedVorkDriver(bool& ok, const ScsiAttached::DriverTraits& traits, RequestChainNode::Sp next);

    // The driver's name.
    std::uint32_t read(void*, std::string* name) override;
    // The controller name of the traits with the index of the controller's property.
    std::uint32_t read(Hardware::DefaultHostController* controller, std::string* name) override;
    std::uint32_t read(Hardware::DefaultSasHostController* controller, std::string* name) override;
    std::uint32_t read(Hardware::UnidentifiedDevice* controller, std::string* name) override;
    // Asks the kernel driver to look for new logical drives, then waits 500 ms; 0 also when the
    // node does not open (the index is logged, no wait).
    std::uint32_t write(Hardware::DefaultHostController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultSasHostController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultSasRemoteController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    std::uint32_t write(Hardware::DefaultRemoteController* controller, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    // Registers one logical drive, then waits 500 ms: 0, or 0x80000009.
    std::uint32_t write(Hardware::DefaultLogicalDrive* drive, ReveVad::REVEVAD_REG_NEW_DISK*) override;
    // The controller's PCI location (completed by the operating-system node) and board id:
    // 0, or 0x80000009 when the PCI-information ioctl failed.
    std::uint32_t read(RequestChainNode* controller, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    // One SCSI request to the LUN through a passthrough device of its own.
    std::uint32_t write(Hardware::VorkLun* lun, ReveVad::ScsiRequestStruct* request) override;

protected:
    VorkDevice* controllerDevice(const RequestChainNode* controller) const override;
    // The controller node of index N, opened when it exists.
    std::unique_ptr<OpenVorkFd> openNode(std::uint32_t ctrlIndex) const;
    // The factory's controller on node N with a new property (null when the factory refuses).
    ManageableDevice* controllerOn(std::uint32_t ctrlIndex);
    // Copies the node name into the record's name field (at most 24 bytes) and sets the use
    // flags when `mountTest` and the node opens and is mounted.
    void putDeviceNode(const std::string& name, bool mountTest, ReveVad::REVEVAD_DRIVE_INFO* info) const;
    // The logical drive's identifiers and external flag into the record.
    static void putIdentifiers(const Hardware::DefaultLogicalDrive& drive, ReveVad::REVEVAD_DRIVE_INFO* info);

    const ScsiAttached::DriverTraits& m_traits;

private:
    std::uint32_t controllerName(RequestChainNode* controller, std::string* name) const;
    std::uint32_t registerNewDisks(const RequestChainNode* controller) const;
};
