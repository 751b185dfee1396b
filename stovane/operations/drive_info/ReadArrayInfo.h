#pragma once

#include <cstdint>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/PrivateAttributeSource.h"
#include "schema/Array.h"

namespace Operations {

// The information read of an array: its status, the geometry of its data drives, the layout
// of its logical drives and its free space. Inside a re-enumeration it only derives the
// array's type from the types of its logical drives.
class ReadArrayInfo : public Schema::VisitorArray,
                      public Core::CapabilityPublisher,
                      public Core::DeviceOperation,
                      public Core::PrivateAttributePublisher {
public:
    static constexpr std::uint32_t FLAGS = 15;

    ReadArrayInfo();

    Core::OperationReturn visit(Schema::Array& array) override;

    static void publishArrayType(Schema::Array& array);
    // Identifies the data drives and publishes the smallest one's size, reserved area and
    // block size, the interface, the alignment and the acceleration mode. False when a data
    // drive did not answer properly; sets erasing when a drive is being erased.
    static bool publishPhysicalDriveGeometry(Schema::Array& array, bool& erasing);
    // Reads the logical drives' status and configuration and publishes gaps, alignment,
    // transformation, next data offset and free space. A failed command fails the result.
    static void publishLogicalDriveLayout(Schema::Array& array, bool geometryFailed, bool& erasing, bool& initializing,
                                          Core::OperationReturn& result);
    static bool areSpareDrivesLargeEnough(Schema::Array& array);
    static bool hasFailedDrivesFromPredictiveSpareRebuild(Schema::Array& array);

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }
};

} // namespace Operations
