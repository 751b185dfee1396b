#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/RequestOps.h"
#include "libtrsimgr/HARDWARE/DefaultSasTolkController.h"
#include "libtrsimgr/HARDWARE/NumberedDrives.h"

namespace Hardware {

// What the non-array adapter driver tells about one drive it found on an adapter: its index
// (0, 1, 2 ... in the driver's listing order) and the operating system's node through which
// it is reached. The driver's own drive property derives from it and adds what only the
// driver reads.
class NonVantisDriveDescription : public MemoryManaged {
public:
    NonVantisDriveDescription(std::uint16_t driveIndex, std::string deviceNode)
        : driveIndex(driveIndex), deviceNode(std::move(deviceNode))
    {
    }

    std::uint16_t driveIndex;
    std::string deviceNode;
};

// What the driver needs to reach one drive: its type (0 not yet known, 1 SAS, 2 SATA) and its
// device node. Made for each SCSI request and handed to the driver, which may change the type.
struct NonVTPhysicalDriveDetails {
    std::uint32_t driveType;
    std::string deviceNode;
};

// A drive on a non-array host adapter (device object type 0x800D). Its description is its
// property; it keeps the drive type the driver worked out between requests.
class DefaultNonVantisPhysicalDrive : public DefaultPhysicalDrive {
public:
    DefaultNonVantisPhysicalDrive(boost::shared_ptr<NonVantisDriveDescription> description, RequestChainNode::Sp next);

    std::uint32_t driveType() const { return m_driveType.load(); }
    void driveTypeIs(std::uint32_t type) { m_driveType.store(type); }
    const std::string& deviceNode() const { return m_deviceNode; }

private:
    // Requests on worker threads read and change it.
    std::atomic<std::uint32_t> m_driveType{0};
    std::string m_deviceNode;
};

// The head node of a plain SAS/SATA host adapter (device object type 0x800C). The non-array
// adapter driver builds it (with the adapter's property and its own node as next node),
// gives it the adapter's host number and one description per drive, sets its self reference
// and has the factory wrap it. It answers its identifier and a fixed host-device record,
// makes one drive device per description (child type 0x800D) and hands SCSI requests for
// its drives to the driver. It carries no legacy command: they answer 0x80000004.
class DefaultNonVantisController : public DefaultSasTolkController,
                                   public ReadOp<void, std::string>,
                                   public ReadOp<void, ReveVad::REVEVAD_HOST_DEVICE_INFO>,
                                   public WriteOp<DefaultPhysicalDrive, ReveVad::ScsiRequestStruct>,
                                   public WriteOp<DefaultNonVantisPhysicalDrive, ReveVad::ScsiRequestStruct> {
public:
    using DefaultSasTolkController::funcControlObjInfo;
    using DefaultSasTolkController::read;
    using DefaultSasTolkController::write;

    DefaultNonVantisController(boost::shared_ptr<MemoryManaged> property, RequestChainNode::Sp next,
                               std::uint16_t hostNumber);

    // Appends a drive description (in the driver's listing order) and sets the has-drives flag.
    void addDriveDescription(boost::shared_ptr<NonVantisDriveDescription> description);
    std::uint16_t hostNumber() const { return m_hostNumber; }
    // 1 when the driver found at least one drive on the adapter, else 0.
    std::uint8_t hasDrives() const { return m_hasDrives; }

    // 0x800D: the drives; any other type 0x80000004 with nothing added.
    std::uint32_t discover(void*, std::uint32_t childType, std::list<ManageableDevice*>& out) override;
    // "Non Vantis Ctrl: SCSI%d" with the host number.
    std::uint32_t read(void*, std::string* identifier) override;
    // The same fixed record for every adapter; its identity is in the driver's own record.
    std::uint32_t read(void*, ReveVad::REVEVAD_HOST_DEVICE_INFO* info) override;
    std::uint32_t write(DefaultPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    std::uint32_t write(DefaultNonVantisPhysicalDrive* drive, ReveVad::ScsiRequestStruct* request) override;
    // The adapter itself takes no SCSI request, so no legacy command either: 0x80000004.
    std::uint32_t funcControlObjInfo(std::uint32_t code, ReveVad::REVEVAD_SCSI_REQUEST* in,
                                     ReveVad::REVEVAD_SCSI_REQUEST* out) override;

    std::uint32_t discoverPhysicalDrive(std::list<ManageableDevice*>& out);

private:
    std::vector<boost::shared_ptr<NonVantisDriveDescription>> m_drives;
    std::uint16_t m_hostNumber;
    std::uint8_t m_hasDrives = 0;
};

} // namespace Hardware
