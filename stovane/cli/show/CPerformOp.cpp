/*
 * Applies a command to one device: perform runs first, and an operation it hands back is run on
 * the device, with the result passed to CMFacade.
 */
#include "cli/show/CPerformOp.h"

#include "cli/facade/CMFacade.h"

CPerformOp::CPerformOp(std::ostream* stream) : m_printer(stream) {}

bool CPerformOp::perform(Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::DeviceOperation>&)
{
    return true;
}

void CPerformOp::operator()(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::DeviceOperation> operation;
    // Without the second test, the base perform would lead to running an empty operation.
    if (!perform(device, operation) || !operation) {
        return;
    }
    const CMFacade facade;
    facade.checkOperationReturn(device->PerformOperation(operation));
}

void CPerformOp::operator()(const TargetEntry& entry) { (*this)(entry.device); }
