#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"

namespace Operations {

// Turns the unassigned drives of a controller or storage system into arrays, one group of
// identical drives (same interface, same size) per cycle, through the device's array
// creation by name: the group is cut to a drive count that suits the requested RAID level,
// on request one drive (or a fitting existing spare) becomes the new array's spare, and the
// controller is re-enumerated. It goes on while the device offers the array creation.
class WriteConfigureUnassignedPhysicalDrive : public Schema::VisitorStorageSystem,
                                              public Schema::VisitorArrayController,
                                              public WriteOperation,
                                              public Core::CapabilityPublisher {
public:
    WriteConfigureUnassignedPhysicalDrive();

    Core::OperationReturn Visit(Core::Device* device) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The RAID levels that the largest group of identical unassigned drives allows, each with
    // the spare choice where a drive can be kept back.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

namespace Creation {

// The drives of one size of the first interface group that the array creation offers on
// the device, largest first, in search order among themselves.
Devices selectCandidateDrives(const DevicePtr& controller, Core::Device& device);
// The data drives and spares of the new array for the RAID level.
void chooseArrayDrives(const DevicePtr& controller, const Devices& candidates, const Common::string& raid,
                       const Common::string& assignSpare, Devices& dataDrives, Devices& spares);
// The size of the largest group of unassigned drives that share interface and size.
std::size_t largestIdenticalGroup(const Devices& drives);

}  // namespace Creation

}  // namespace Operations
