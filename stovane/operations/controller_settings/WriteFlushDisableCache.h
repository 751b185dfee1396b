#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Flushes an array controller's cache, or flushes and disables it (ATTR_NAME_CACHE_FLAG), with
// one 0xC2 command. Offered on a controller with a cache board that is not the standby of a
// redundant pair, while its virtual state holds no unsaved commands.
class WriteFlushDisableCache : public Schema::VisitorArrayController,
                               public WriteOperation,
                               public Core::CapabilityPublisher {
public:
    WriteFlushDisableCache();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
