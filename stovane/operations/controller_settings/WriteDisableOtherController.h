#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/WriteOperation.h"
#include "schema/ArrayController.h"

namespace Operations {

// Tells the active or primary controller of a redundant pair in an external storage system to
// disable its partner (0x89, no data). The outcome is not examined: the partner's state is what
// later reads show. Offered where the controller declares the capability or is of a model and
// firmware known to have it.
class WriteDisableOtherController : public Schema::VisitorArrayController, public WriteOperation {
public:
    WriteDisableOtherController();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;
};

}  // namespace Operations
