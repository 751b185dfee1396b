#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/Device.h"
#include "schema/SchemaDevice.h"

namespace Schema {

class DiskExtent;
using VisitorDiskExtent = DeviceVisitor<DiskExtent>;

// One extent of a logical drive as the operating system uses it, a leaf below the logical
// drive. Its number, start, size and mount point live in its attributes alone.
class DiskExtent : public SchemaDevice<DiskExtent, Core::Device, 1> {
public:
    // Start and size in 512-byte blocks; an empty mount point is not published.
    DiskExtent(const std::uint32_t& number, const std::uint64_t& startBlocks, const std::uint64_t& sizeBlocks,
               const Common::string& mountPoint);
    DiskExtent(const DiskExtent& other) = default;
    DiskExtent& operator=(const DiskExtent&) = delete;
    ~DiskExtent() override = default;

    // Any device that publishes the disk-extent type and the same extent number, whatever
    // its class.
    bool IsSameDevice(const Core::Device* other) const override;
    bool IsSameKey(const DiskExtent& other) const { return IsSameDevice(&other); }
    // The nearest logical drive's ID from the parent upward, ",DE:" and the extent number;
    // without a logical drive above, the tag and the number alone.
    Common::string pUniqueIDImpl() const override;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::DiskExtent>::sm_operations;
