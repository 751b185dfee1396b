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

namespace Operations {

// Switches the controller's spare activation mode (ATTR_NAME_SPARE_MODE) between legacy,
// where a spare stands in when a drive fails, and predictive spare rebuild, where it stands in
// at a drive's predictive failure. The mode is a bit of the controller parameters; on the way
// the spare maps of the controller's RAID 0 logical drives are emptied.
class WriteSetSpareMode : public Schema::VisitorArrayController, public WriteOperation, public Core::CapabilityPublisher {
public:
    WriteSetSpareMode();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
    // The two modes, legacy the default, the controller's present one current.
    Common::shared_ptr<Core::Capability> GetCapability(const Common::shared_ptr<Core::Device>& device) override;

private:
    void changeSpareMode(Schema::ArrayController& controller, Core::OperationReturn& result);
    void clearRaid0SpareMaps(Schema::ArrayController& controller, Core::OperationReturn& result);
};

}  // namespace Operations
