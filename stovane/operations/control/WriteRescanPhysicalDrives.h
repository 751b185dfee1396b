#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Makes an array controller look for its physical drives again by pausing its background
// activity (0x98) and resuming it (0x99) at once. Offered on every array controller. The
// resume is sent whatever the pause answered, so that the controller is never left paused;
// a failed pause or resume is reported, the pause's failure first.
class WriteRescanPhysicalDrives : public Schema::VisitorArrayController, public WriteOperation {
public:
    WriteRescanPhysicalDrives();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
};

} // namespace Operations
