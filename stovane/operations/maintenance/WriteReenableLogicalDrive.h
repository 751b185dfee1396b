#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/LogicalDrive.h"

namespace Operations {

// Re-enables a logical drive the controller disabled: one after a failed transformation
// (ATTR_NAME_EXPAND_FAILURE) gets Bypass Volume State (0x52), one waiting for its exchanged
// media (ATTR_NAME_MEDIA_EXCHANGE_READY) Accept Media Exchange (0xE0); the first wins when
// both hold. Offered on such a drive of a sound array that is no split-mirror backup.
class WriteReenableLogicalDrive : public Schema::VisitorLogicalDrive, public WriteOperation {
public:
    WriteReenableLogicalDrive();

    Core::OperationReturn visit(Schema::LogicalDrive& drive) override;
};

} // namespace Operations
