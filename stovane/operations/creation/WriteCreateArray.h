#pragma once

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"
#include "schema/StorageSystem.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Makes a new array, in the device tree only, from the unassigned physical drives that the
// ATTR_NAME_UNIQUE_ID arguments name: all of one interface, at most as many as the controller
// allows in one array. Every drive is checked first; only when the array is built and added
// below the visited device are its drives marked as data drives. The controller learns of the
// array when its first logical drive is created. The result carries the new array's number.
class WriteCreateArray : public Schema::VisitorStorageSystem,
                         public Schema::VisitorArrayController,
                         public WriteOperation,
                         public Core::CapabilityPublisher {
public:
    WriteCreateArray();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The unassigned drives that may form a new array, grouped by interface.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    // A caching array takes solid-state drives only, never has I/O bypass and is typed as a
    // cache array; its creation has a name and a filter of its own.
    WriteCreateArray(const char* name, FilterMaker filter, bool cachingArray);

    const bool m_cachingArray;

private:
    Core::OperationReturn execute(Core::Device& device, TOLKDevice& access);
};

// Builds the array of the chosen drives (by device number) of one interface for the
// controller-level device; newArray receives it. Nothing is built for an empty map. Refuses
// more drives than the controller allows in one array; a controller that states no limit
// sets none. The array is not added to the tree.
Core::OperationReturn createArrayFromDrives(bool cachingArray, const PhysicalDriveMap& drives,
                                            const Common::string& interfaceValue,
                                            Common::shared_ptr<Core::Device> controller, TOLKDevice& access,
                                            Common::shared_ptr<Core::Device>& newArray);

// Whether a new array can be made on a controller or storage system now: discovered, not in
// HBA mode, local, in good status, below its array and logical-drive limits, with a free
// unassigned drive and no encryption lock-out.
class FilterCreateArray : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
