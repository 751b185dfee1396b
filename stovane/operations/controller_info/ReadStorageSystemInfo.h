#pragma once

#include <cstdint>

#include "commands/TolkTransfer.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "schema/StorageSystem.h"

namespace Operations {

// The information read of an external storage system: its status, drive counts, box name,
// redundancy modes, node name and the logical drives its controller owns, and the shared
// controller attributes (cache ratio, controller parameters, surface analysis, monitoring
// delay) under the array controller's names. Its capability description adds the box's host
// modes to the RAID levels of its array controller.
class ReadStorageSystemInfo : public Schema::VisitorStorageSystem, public Core::CapabilityPublisher, public Core::DeviceOperation {
public:
    static constexpr std::uint32_t FLAGS = 7;

    ReadStorageSystemInfo();

    Core::OperationReturn visit(Schema::StorageSystem& storageSystem) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::string pNameImpl() const override;
    int pTypeImpl() const override { return TYPE_READ; }

private:
    static void readSettings(Schema::StorageSystem& storageSystem, const CommandBuffer& identify, Core::OperationReturn& result);
    static void publishRedundancy(Schema::StorageSystem& storageSystem, const CommandBuffer& identify,
                                  const CommandBuffer& redundant);
    static void publishBoxName(Schema::StorageSystem& storageSystem, const CommandBuffer& parameters);
};

} // namespace Operations
