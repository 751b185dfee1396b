#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Makes a local array controller the first of the system's boot controller order (the
// variable TQHORD), adding its record first when the order has none for it. A controller is
// known there by its slot and PCI subsystem identifier. Takes no arguments.
class WriteSetBootController : public Schema::VisitorArrayController,
                               public WriteOperation,
                               public Core::CapabilityPublisher {
public:
    WriteSetBootController();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
};

}  // namespace Operations
