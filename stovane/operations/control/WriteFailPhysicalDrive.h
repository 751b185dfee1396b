#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

// Forces one physical drive into the failed state: one Fail Physical Drive command (0xF1)
// through the drive to its controller, the drive named in the payload. Offered on every
// physical drive unless the controller's virtual state holds unsaved commands.
class WriteFailPhysicalDrive : public Schema::VisitorPhysicalDrive, public WriteOperation {
public:
    WriteFailPhysicalDrive();

    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
};

} // namespace Operations
