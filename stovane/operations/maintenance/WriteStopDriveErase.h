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
#include "transport/TOLKDevice.h"

namespace Operations {

// Posts the clearing word for the drive in the controller's erase-state record (a running
// erase stops, an erased drive returns to service) and, for a logical drive, takes back the
// erase's mark in its configuration record. The result is that of the erase command; the
// follow-up of a logical drive reports nothing.
Core::OperationReturn clearDriveErase(Core::Device& drive, TOLKDevice& channel);

// Stops the erase of a physical drive or a logical drive, while it carries an erase status
// other than completed and its erase can be stopped.
class WriteStopDriveErase : public Schema::VisitorLogicalDrive, public Schema::VisitorPhysicalDrive, public WriteOperation {
public:
    WriteStopDriveErase();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
    Core::OperationReturn visit(Schema::PhysicalDrive& drive) override;
};

}  // namespace Operations
