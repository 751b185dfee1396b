#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

// Returns a drive whose erase has completed to service: the same request as the stop of an
// erase, offered only once the erase status is completed.
class WriteEnableErasedDrive : public Schema::VisitorLogicalDrive, public Schema::VisitorPhysicalDrive, public WriteOperation {
public:
    WriteEnableErasedDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
};

}  // namespace Operations
