#pragma once

#include <cstdint>

#include "commands/TolkTransfer.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/PrivateAttributeSource.h"
#include "operations/framework/ReplyFields.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// The information read of a logical drive: its identity and geometry from its configuration,
// its cache and solid-state caching, its status and progress, its active spares, its erase
// progress and its surface analysis and parity initialization. Inside a re-enumeration it
// only classifies the logical drive (data, cache or a half of a split mirror).
//
// The decoders are members that use nothing of the operation; each takes the reply it reads.
class ReadLogicalDriveInfo : public Schema::VisitorLogicalDrive,
                             public Core::DeviceOperation,
                             public Core::PrivateAttributePublisher {
public:
    static constexpr std::uint32_t FLAGS = 15;
    // Stored drive indexes carry this on controllers without the SAS features.
    static constexpr std::uint16_t LEGACY_DRIVE_INDEX_OFFSET = 0x80;

    using ActiveSpareList = Common::map<unsigned short, unsigned short, Common::DefaultAllocator>;

    ReadLogicalDriveInfo();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;

    static void readIdentity(Schema::LogicalDrive& drive, const CommandBuffer& configuration);
    static void readGeometry(Schema::LogicalDrive& drive, const CommandBuffer& configuration);
    static void readCacheSettings(Schema::LogicalDrive& drive, const CommandBuffer& configuration);
    static void readStatus(Schema::LogicalDrive& drive, const CommandBuffer& status);
    static void readSpareStatus(Schema::LogicalDrive& drive, const CommandBuffer& status);
    static void readSurfaceStatus(Schema::LogicalDrive& drive, const CommandBuffer& surface);
    // After a surface status not read whole: the drive keeps none of what it tells, and a drive
    // that it tells of is marked.
    static void markSurfaceStatusUnread(Schema::LogicalDrive& drive, ReadFault fault);
    static void readEraseProgress(Schema::LogicalDrive& drive, const CommandBuffer& erase);
    static void classifyLogicalDriveType(Schema::LogicalDrive& drive);
    // Marks the first physical drive at or below the controller with the device number as
    // rebuilding.
    static void markDriveRebuilding(const Common::shared_ptr<Core::Device>& controller, std::uint16_t driveNumber);
    // The active spares of a status reply, each with the drive it stands in for.
    static ActiveSpareList activeSparesOf(Schema::LogicalDrive& drive, const CommandBuffer& status, std::uint16_t indexOffset);
    // 0 on controllers with the SAS features, else the legacy offset.
    static std::uint16_t driveIndexOffsetOf(const Common::shared_ptr<Core::Device>& device);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
};

} // namespace Operations
