#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ModRoot.h"

namespace Operations {

// Writes the process-wide list of controller and storage-system names that discovery admits:
// a mask type and two name sets. With the mask type disabled (the start-up state, with empty
// sets) a name passes unless listed; with it enabled only listed names pass; any other mask
// type lets nothing pass. Each perform replaces the whole list and always succeeds.
class WriteAllowedControllerDiscovery : public Schema::VisitorModRoot,
                                        public WriteOperation,
                                        public Core::CapabilityPublisher {
public:
    static constexpr std::uint32_t OPERATION_FLAGS = 7;

    WriteAllowedControllerDiscovery();

    Core::OperationReturn visit(Schema::ModRoot& root) override;
    // The mask types and every name of the identification tables, the stored ones current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

    static bool isControllerNameAllowed(const Common::string& name);
    static bool isStorageSystemNameAllowed(const Common::string& name);
    // Replaces the stored list, as a perform does.
    static void replaceAllowedList(const std::string& maskType, const std::set<std::string>& controllerNames,
                                   const std::set<std::string>& storageSystemNames);
};

} // namespace Operations
