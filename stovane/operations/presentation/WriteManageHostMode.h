#pragma once

#include "commands/HostAttributeCommands.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/Initiator.h"

namespace Operations {

// Sets the host mode of an initiator of an external storage system, by the name of one of the
// host modes the storage system reports: its host-attribute records are read, the number of
// the named mode stored in the initiator's record and the records written back, between a
// read and an unchanged write-back of the server-name table. A missing or unreported mode is
// refused as an argument error before anything is written.
class WriteManageHostMode : public Schema::VisitorInitiator, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteManageHostMode();

    Core::OperationReturn visit(Schema::Initiator& initiator) override;
    // The reported host modes by name, each with its number below it; the lowest-numbered
    // mode is the default, the initiator's own the current one.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    // Stores the requested mode in the initiator's record; a status other than success when
    // the run must end before anything is written.
    Common::string applyHostMode(Schema::Initiator& initiator, HostModeAttributeList& attributes);
};

}  // namespace Operations
