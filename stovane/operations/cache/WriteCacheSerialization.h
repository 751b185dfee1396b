#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"

namespace Operations {

// Would write the command cache of the whole program (on the root) or of one controller to the
// file named by ATTR_NAME_FILE_NAME. No cache file format exists: the cache-file entries write
// nothing and answer a failure, so a perform with its argument always ends in FAILURE.
class WriteCacheSerialization : public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteCacheSerialization();

    Core::OperationReturn Visit(Core::Device* device) override;
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
