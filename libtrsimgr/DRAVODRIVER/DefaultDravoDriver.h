#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "libtrsimgr/DATA/ManageableDevice.h"
#include "libtrsimgr/DATA/RequestChainNode.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/DRAVODRIVER/PhysicalDeviceAddress.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadInfoRecords.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadRequestRecords.h"
#include "platform/kernel/CsmiInterface.h"

namespace Hardware {
class DefaultCsmiDevice;
class DefaultDravoHba;
class DefaultPhysicalDrive;
} // namespace Hardware

namespace Driver {

// The driver node behind every SAS host bus adapter reached through the CSMI ioctls of its
// kernel driver, and behind every device found beyond such an adapter. It answers for them
// what they do not answer themselves: the adapter's identity, host-device record, presence and
// object information, raw CSMI requests, the discovery of the SAS topology behind an adapter,
// and SCSI commands to the devices as SSP passthrough. The one transport, dravoIo, belongs to
// the node of the operating system's control device. It takes no lock: a topology discovery
// keeps what it has met in a walk of its own.
class DefaultDravoDriver : public RequestChainNode,
                           public ReadOp<void, std::string>,
                           public ReadOp<void, ClassTypeStruct>,
                           public DiscoveryOp<Hardware::DefaultDravoHba, std::list<ManageableDevice*>>,
                           public ReadOp<Hardware::DefaultDravoHba, ReveVad::REVEVAD_PRESENCE_INFO>,
                           public ReadOp<Hardware::DefaultDravoHba, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                           public WriteOp<Hardware::DefaultDravoHba, ReveVad::CsmiRequestStruct>,
                           public ReadOp<Hardware::DefaultPhysicalDrive, std::string>,
                           public ReadOp<Hardware::DefaultDravoHba, ReveVad::REVEVAD_OBJECT_INFO>,
                           public ReadOp<Hardware::DefaultPhysicalDrive, ReveVad::ScsiRequestStruct>,
                           public ReadOp<Hardware::DefaultCsmiDevice, ReveVad::REVEVAD_CSMI_DEVICE_INFO>,
                           public WriteOp<Hardware::DefaultPhysicalDrive, ReveVad::ScsiRequestStruct>,
                           public WriteOp<Hardware::DefaultCsmiDevice, ReveVad::PassthruRequestStruct> {
public:
    explicit DefaultDravoDriver(RequestChainNode::Sp next);
    ~DefaultDravoDriver() override;

    // "DefaultDravoDriver".
    std::uint32_t read(void*, std::string* name) override;
    // 3, the class of the SCSI host adapters.
    std::uint32_t read(void*, ClassTypeStruct* value) override;
    // The devices of the SAS domain behind the adapter (0x800E); 0x80000004 for any other type.
    std::uint32_t discover(Hardware::DefaultDravoHba* adapter, std::uint32_t childType,
                           std::list<ManageableDevice*>& out) override;
    // The capabilities word 9.
    std::uint32_t read(Hardware::DefaultDravoHba*, ReveVad::REVEVAD_OBJECT_INFO* info) override;
    // From the controller configuration: 0, or 0x80000009 (record untouched) when it cannot be read.
    std::uint32_t read(Hardware::DefaultDravoHba* adapter, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    // 0 when the controller status says it is in service, else 1; always 0.
    std::uint32_t read(Hardware::DefaultDravoHba* adapter, ReveVad::REVEVAD_PRESENCE_INFO* presence) override;
    // "sas pdrv %X %X" from the drive's SAS address; 0x80000009 without one.
    std::uint32_t read(Hardware::DefaultPhysicalDrive* drive, std::string* identifier) override;
    // A SCSI request to the drive as SSP passthrough (both the same); 0, 0x80000009 without an
    // address, 0x80000006 when the command timed out at the drive.
    std::uint32_t read(Hardware::DefaultPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(Hardware::DefaultPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    // The device's address record; 0x80000009 without one.
    std::uint32_t read(Hardware::DefaultCsmiDevice* device, ReveVad::REVEVAD_CSMI_DEVICE_INFO* info) override;
    // The embedded SCSI request as SSP passthrough to the device; 0, 0x80000009 without an
    // address, 0x80000006 when the command timed out at the device.
    std::uint32_t write(Hardware::DefaultCsmiDevice* device, ReveVad::PassthruRequestStruct* request) override;
    // One caller's CSMI buffer sent to the adapter (its header rewritten); 0, or 0x80000009 when
    // it did not reach the kernel driver. The header's return code comes back either way.
    std::uint32_t write(Hardware::DefaultDravoHba* adapter, ReveVad::CsmiRequestStruct* request) override;

    // Sends one CSMI buffer (beginning with the IOCTL header, whose controller number, length,
    // time-out and direction it fills) to the adapter: true when the ioctl reached the kernel
    // driver. The header's return code is stored through `returnCode` when given.
    virtual bool dravoIo(Hardware::DefaultDravoHba* adapter, std::uint32_t controlCode, void* buffer,
                         std::uint32_t length, std::uint32_t* returnCode) = 0;

    // One SCSI request as SSP passthrough through the adapter phy to the SAS address: 0, the
    // request's status, data length and sense fields telling the outcome (they stay as they
    // were when nothing was sent); 0x80000006 when the command timed out at the SAS address, now
    // or earlier in the command line (it is then not sent again).
    std::uint32_t CsmiSSPPassthru(Hardware::DefaultDravoHba* adapter, ReveVad::ScsiRequestStruct* request,
                                  std::uint8_t phyIdentifier, const std::uint8_t* sasAddress);
    // The standard INQUIRY of the device attached to the phy entity into `out`; always true:
    // a device whose INQUIRY gets no answer stays listed, and its later requests tell it.
    bool CsmiIdentifyInfoFrom(Hardware::DefaultDravoHba* adapter, const Kernel::Csmi::PhyEntity* entity,
                              CsmiDriver::BUS_INQUIRY_DATA& out);

private:
    std::uint32_t sendToDevice(RequestChainNode* head, ReveVad::ScsiRequestStruct* request);
};

} // namespace Driver
