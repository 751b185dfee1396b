#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/ChainLun.h"
#include "libtrsimgr/HARDWARE/DefaultTolkController.h"

namespace Hardware {

class DefaultRemoteController;

// The head node of an external array controller reached over Fibre Channel (device object
// type 0x8001), made by the Fibre Channel driver with its description of the target attached
// and the adapter node's self reference as next node. On top of the legacy-command base it
// sends its own SCSI requests to LUN 0 of the target and its drives' requests to their Fibre
// Channel LUNs (through the driver), discovers up to eight remote controllers behind it with
// INQUIRY in the 0xC5 wrapper and carries their requests in that wrapper, and answers its
// remote-device information with the target's Fibre Channel device information inside.
class DefaultFibreRemoteController : public DefaultTolkController,
                                     public ReadOp<DefaultRemoteController, std::string>,
                                     public ReadOp<void, ReveVad::REVEVAD_REMOTE_DEVICE_INFO>,
                                     public ReadOp<void, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO>,
                                     public WriteOp<DefaultRemoteController, ReveVad::ScsiRequestStruct>,
                                     public WriteOp<DefaultPhysicalDrive, ReveVad::ScsiRequestStruct>,
                                     public WriteOp<DefaultLogicalDrive, ReveVad::ScsiRequestStruct>,
                                     public WriteOp<DefaultTapeDrive, ReveVad::ScsiRequestStruct> {
public:
    using DefaultTolkController::funcControlObjInfo;
    using DefaultTolkController::read;

    // The driver's description of the target and the adapter node's self reference.
    DefaultFibreRemoteController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);

    // 0x8001: the remote controllers behind this one (result 0); any other type: the base's.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    std::uint32_t read(void*, ReveVad::REVEVAD_REMOTE_DEVICE_INFO* info) override;
    // "rctrl %d %d" with the remote controller's position behind this one.
    std::uint32_t read(DefaultRemoteController* remote, std::string* identifier) override;
    std::uint32_t write(DefaultRemoteController* remote, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultLogicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultTapeDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    // A SCSI request to LUN 0 of the target.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;
    // The controller's own SCSI address: all zero.
    std::uint32_t read(void*, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO* address) override;

    std::uint32_t discoverRemoteDevice(std::list<ManageableDevice*>& out);
    // A drive's Fibre Channel LUN; 0x80000004 for a drive of a remote controller behind this
    // one, 0x80000003 when a physical or tape drive's SCSI address cannot be read.
    std::uint32_t read(DefaultPhysicalDrive* drive, FibreLun* lun);
    std::uint32_t read(DefaultLogicalDrive* drive, FibreLun* lun);
    std::uint32_t read(DefaultTapeDrive* drive, FibreLun* lun);
};

// An enclosure-services device seen over Fibre Channel (device object type 0x8001): a chain
// node that answers nothing itself.
class DefaultFibreSwitch : public RequestChainNode {
public:
    DefaultFibreSwitch(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next);
};

} // namespace Hardware

// Carries SCSI requests to one of the eight positions behind a Fibre Channel remote
// controller: each request travels inside a 16-byte vendor CDB (operation code 0xC5) sent
// through the target ScsiDevice. Made on the stack for one request; it owns nothing.
class C5ScsiInterfaceAdaptor : public ScsiDevice {
public:
    // 0x80 | firstIndex (0 to 3) << 5 | secondIndex (0 or 1) << 4.
    static std::uint8_t addressOf(std::uint8_t firstIndex, std::uint8_t secondIndex);

    C5ScsiInterfaceAdaptor(std::uint8_t address, ScsiDevice* target);

    // 0x80000005 without sending for a wrapped CDB longer than 12 bytes.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;
    // No SCSI address: 0x80000000, nothing written.
    std::uint32_t funcGetObjInfo(std::int32_t, ReveVad::REVEVAD_SCSI_ADDRESSING_INFO*, std::uint32_t*) override;

private:
    std::uint8_t m_address;
    ScsiDevice* m_target;
};
