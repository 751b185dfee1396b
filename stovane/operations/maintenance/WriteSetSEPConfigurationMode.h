#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/SEP.h"

namespace Operations {

// Sets an enclosure processor's configuration mode (0 to 7) with one settings write; the mode
// rides in the command block and no data is sent. Nothing is published: the processor shows
// the new mode at the next read of its modes.
class WriteSetSEPConfigurationMode : public Schema::VisitorSEP, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetSEPConfigurationMode();

    Core::OperationReturn visit(Schema::SEP& sep) override;
    // The eight modes, mode 0 the default, the processor's saved mode current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
