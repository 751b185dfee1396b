#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Makes the locate LEDs of the physical drives of one device blink, or stop: every drive of a
// controller or storage system, the drives in the cages of an enclosure, a cage's drives, an
// array's data and spare drives, a logical drive's array drives (its spares too unless it is
// RAID 0) or one drive. The controller's maintenance state is read, the blink flags of those
// drives changed and the state written back.
//
// Arguments: the blink interval in seconds (0 stops) and, when it is CONCATENATE_TRUE, the
// concatenate flag that merges the change into the flags the controller holds; without it
// every other drive stops blinking.
class WriteDeviceBlink : public Schema::VisitorArrayController,
                         public Schema::VisitorArray,
                         public Schema::VisitorDriveCage,
                         public Schema::VisitorLogicalDrive,
                         public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorStorageEnclosure,
                         public Schema::VisitorStorageSystem,
                         public WriteOperation,
                         public Core::CapabilityPublisher {
public:
    // The largest interval the capability offers, a day.
    static constexpr std::uint32_t MAXIMUM_INTERVAL_SECONDS = 86400;

    WriteDeviceBlink();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Core::OperationReturn visit(Schema::Array& array) override;
    Core::OperationReturn visit(Schema::DriveCage& cage) override;
    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& enclosure) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;

    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

// Blinks the selected drives (bit n: drive number n) of the controller that owns `owner`,
// through the visited device's controller channel, by the operation's arguments. An empty
// selection changes nothing and sends nothing.
Core::OperationReturn applyDriveBlink(const Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& owner,
                                      TOLKDevice& channel, const PhysicalDriveMap& selection);

} // namespace Operations
