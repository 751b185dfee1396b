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

// Switches an enclosure processor's zoning on or off with the settings write of the
// configuration mode (on is mode 2, off mode 0). The requested setting is published on the
// processor whatever the command's outcome.
class WriteSetSEPZoning : public Schema::VisitorSEP, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetSEPZoning();

    Core::OperationReturn visit(Schema::SEP& sep) override;
    // On (the default) and off, the processor's published setting current, off without one.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;
};

}  // namespace Operations
