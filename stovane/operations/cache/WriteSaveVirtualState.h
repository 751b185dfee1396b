#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"
#include "operations/framework/WriteOperation.h"

namespace Operations {

// Sends the controller commands held in a controller's virtual state to the controller. It
// takes no arguments.
class WriteSaveVirtualState : public WriteOperation {
public:
    WriteSaveVirtualState();

    Core::OperationReturn Visit(Core::Device* device) override;

protected:
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
