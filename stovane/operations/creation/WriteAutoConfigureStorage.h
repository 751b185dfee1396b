#pragma once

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

namespace Operations {

// Configures the free capacity behind a controller or storage system in one run: its
// unassigned drives become arrays (and spares on request), then every array with unused
// space is filled with logical drives, each step through the device's own operation by name
// and followed by a re-enumeration. Nothing made is undone when a later step fails.
class WriteAutoConfigureStorage : public Schema::VisitorStorageSystem,
                                  public Schema::VisitorArrayController,
                                  public WriteOperation,
                                  public Core::CapabilityPublisher {
public:
    WriteAutoConfigureStorage();

    Core::OperationReturn Visit(Core::Device* device) override;
    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The choices of the unassigned-drive configuration when the device offers it, else those
    // of the first array with drives that offers the unused-space configuration.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    static Core::OperationReturn configureUnassignedPhysicalDrives(const Common::shared_ptr<Core::Device>& controller,
                                                                   const Common::string& raid, const Common::string& assignSpare);
    static Core::OperationReturn configureUnusedSpace(const Common::shared_ptr<Core::Device>& controller, const Common::string& raid,
                                                      bool unassignedDrivesLeft);
};

}  // namespace Operations
