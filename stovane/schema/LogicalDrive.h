#pragma once

#include <cstdint>
#include <ctime>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "core/OperationReturn.h"
#include "schema/LogicalDriveGeometry.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/IMHandle.h"
#include "transport/TOLKDevice.h"

namespace Schema {

class LogicalDrive;
using VisitorLogicalDrive = DeviceVisitor<LogicalDrive>;

// One logical drive of an array controller: a volume the controller builds from the drives
// of an array and presents to the host. Its identity and what operations learn about it are
// attributes; its disk extents and mirror and parity groups are its children. Controller
// commands go up to the controller; SCSI commands go to the volume through its own
// information-manager handle.
//
// The class also gathers the rules that operations share about logical drives: the code
// decoders, the clock values, the SSD-cache teardown, and (forwarded to the routines beside
// the class) the geometry rules, the deletion and the disk labels.
class LogicalDrive
    : public SchemaDevice<LogicalDrive, Core::DeviceComposite, 33, TOLKForwardDevice, ConcreteSCSIDevice> {
public:
    static constexpr std::uint64_t MAX_BOOT_BOUNDARY_32 = LogicalDriveGeometry::MAX_BOOT_BOUNDARY_32;
    static constexpr std::uint64_t MAX_BOOT_BOUNDARY_63 = LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63;
    static constexpr std::uint16_t MAX_CYLINDERS = LogicalDriveGeometry::MAX_CYLINDERS;
    static constexpr std::uint64_t MAX_LOGICAL_DRIVE_BOUNDARY = LogicalDriveGeometry::MAX_LOGICAL_DRIVE_BOUNDARY;

    // Publishes the type, the drive number, the host's bus, target, LUN and disk ids, the
    // in-use flag and (when not empty) the access name; the handle is the volume's.
    LogicalDrive(const std::uint16_t& driveNumber, const Common::string& busId, const Common::string& targetId,
                 const Common::string& lunId, const Common::string& diskId, const IMHandle& handle,
                 const bool& inUseByOS, const Common::string& accessName);
    LogicalDrive(const LogicalDrive& other) = default;
    LogicalDrive& operator=(const LogicalDrive&) = delete;
    ~LogicalDrive() override = default;

    // Decided on attributes alone: a device typed as a logical drive whose drive-number text
    // equals this one's.
    bool IsSameDevice(const Core::Device* other) const override;
    bool IsSameKey(const LogicalDrive& other) const { return IsSameDevice(&other); }
    // The owning controller's ID, ",LD:" and the drive number; the array takes no part.
    Common::string pUniqueIDImpl() const override;

    // The drive number attribute as a number; 0 when absent.
    std::uint16_t getDriveNumber() const;
    // False while the status says the controller cannot reach the drive's data.
    bool isAccessible() const;
    bool isDriveInUseByOS() const;
    // Appends the state value to the state list attribute (duplicates included).
    void addState(const Common::string& state);

    // Sends the SSD-cache destroy for the cache pair the drive takes part in (action 2 when
    // the flag is set, else 3); its outcome is not reported. True when the drive is the data
    // drive of the pair, whose cache drive the caller deletes next.
    bool destroySSDCache(const bool& forced);

    static Common::string decodeStatus(const LOGICAL_DRIVE_STATUS& status);
    static Common::string decodeFaultTolerance(const std::uint8_t& code, const std::uint8_t& distributionMode,
                                               const std::uint16_t& drivesConsumed);
    static Common::string decodeExpandFailureReason(const std::uint8_t& code);
    static Common::string decodeDataDistributionMode(const std::uint8_t& mode);
    static Common::string decodeTransformationCapabilityStatus(const std::uint8_t& code);

    // Year, month, day, hour and minute of the local time packed into one number.
    static void generateBackupTimestamp(std::uint32_t& timestamp);
    // A volume signature from the local time; its top four bits are always 1010.
    static void generateSignature(std::uint32_t& signature);
    // The same values for a given local time.
    static std::uint32_t backupTimestampAt(const std::tm& local);
    static std::uint32_t signatureAt(const std::tm& local);

    static void calculateUseableBlocks(const bool& noLimits, const bool& bootBoundaryMode, const bool& cacheCap,
                                       const std::uint64_t& totalBlocks, const std::uint8_t& sectorsPerTrack,
                                       const std::uint16_t& stripSize, const std::uint16_t& driveCount,
                                       const std::uint16_t& dataDriveCount, std::uint64_t& useableBlocks,
                                       const bool& clampToBootBoundary);
    static void fillDriveParameterTable(DRIVE_PARAM_TABLE& table, const std::uint8_t& heads,
                                        const std::uint8_t& sectorsPerTrack, const std::uint16_t& cylinders);
    static bool calculateDataDriveCount(const Common::string& raidLevel, const std::uint16_t& driveCount,
                                        const std::uint8_t& parityGroups, std::uint16_t& dataDriveCount);
    static bool requiresExtendedAddressing(TOLKDevice& controller, const LOGICAL_DRIVE_CONFIG& record);
    static void setConfigModVersion(TOLKDevice& controller, LOGICAL_DRIVE_CONFIG& record, bool keepAlignment);
    static void getDataOffsetAndBlocksPerDrive(const Core::Device& device, const LOGICAL_DRIVE_CONFIG& record,
                                               std::uint64_t& dataOffset, std::uint64_t& blocksPerDrive);
    static bool setDataOffset(const Core::Device& device, LOGICAL_DRIVE_CONFIG& record, const std::uint64_t& offset);

    // Deletes every logical drive at or below the device on its controller, withdrawing the
    // operating system's disk of each drive that is not a cache drive.
    static Core::OperationReturn deleteLogicalDrives(Core::Device& device, const bool& forced, const bool& nested);
    static Core::OperationReturn deleteConfiguration(LogicalDrive& drive);

    static void invalidateMasterBootRecord(LogicalDrive& drive);
    static void invalidateGPTHeaders(LogicalDrive& drive);
    static void writeDiskSignature(TOLKDevice& device, const std::uint16_t& driveNumber,
                                   const bool& behindStorageSystem, const LOGICAL_DRIVE_CONFIG& record);
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations;
