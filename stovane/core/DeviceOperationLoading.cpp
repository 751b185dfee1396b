#include "common/DebugLog.h"
#include "common/Timer.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "core/MAVEModSwitches.h"
#include "core/OperationListing.h"
#include "core/ReenumerationLock.h"
#include "interface/MAVEModNames.h"

// Listing the operations of a device, loading its write operations, and performing one
// operation on it.
namespace Core {

namespace {

namespace ResultNames = Interface::MAVEMod::OperationReturn;

// One debug-log line per result attribute, then an empty line.
void LogResult(const OperationReturn& result)
{
    Common::DebugLog log;
    for (AttributeSource::Position position = result.BeginAttribute(); position != result.EndAttribute(); ++position) {
        log.printf("%s = %s", position->first.c_str(), position->second.toString().c_str());
    }
    log.write("");
}

// The device's unique id. A device removed from its tree has no parent to build the id
// from, so it answers the id it last published.
Common::string ResultIdentity(const Device& device, bool deleted)
{
    if (deleted && !device.HasParent()) {
        HeldDeviceLock lock(device);
        return device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID);
    }
    return device.GetUniqueID();
}

}  // namespace

void Device::pListAvailableOperation(const Common::shared_ptr<DeviceOperation>& operation)
{
    operation->SetOperationContext(defaultOperationContext);
    m_operations.push_back(operation);
}

void Device::pRecordUnavailableOperation(const Common::shared_ptr<DeviceOperation>& operation, FilterReturn& answer)
{
    AttributePublisher::PublishAttribute(answer, Attribute(ResultNames::ATTR_NAME_OPERATION_NAME,
                                                           AttributeValue(operation->GetName())));
    m_unavailableOperations.push_back(Common::shared_ptr<AttributeSource>(new AttributeSource(answer)));
}

// A device that has left its tree has no shared pointer to hand to filters and predicates:
// it loads nothing and stays deferred.
void Device::pLoadOperations(OperationReturnList&, ReenumeratePredicate& predicate)
{
    HeldDeviceLock lock(*this);
    if (!m_deferOperations) {
        return;
    }
    Common::shared_ptr<Device> self = GetSharedPtr();
    if (!self) {
        return;
    }
    ForEachRegisteredOperation(*this, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (operation->GetType() != DeviceOperation::TYPE_WRITE ||
            !predicate.ShouldPublishWriteOperation(self, operation->GetName())) {
            return;
        }
        FilterReturn answer = ApplyOperationFilter(*operation, self);
        if (!answer.m_available) {
            pRecordUnavailableOperation(operation, answer);
            return;
        }
        operation->ClearArguments();
        pListAvailableOperation(operation);
    });
    m_deferOperations = false;
}

void Device::pLoadOperationsTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                                 OperationReturnList& results)
{
    HeldDeviceLock lock(*this);
    node->m_deferOperations = true;
    if (!predicate.DeferOperations()) {
        node->pLoadOperations(results, predicate);
    }
    if (!predicate.ShouldRecurse(node)) {
        return;
    }
    for (ChildIterator child = node->BeginChild(); child != node->EndChild(); ++child) {
        node->pLoadOperationsTree(*child, predicate, results);
    }
}

void Device::pLoadDeferredOperations()
{
    HeldDeviceLock lock(*this);
    if (!m_deferOperations) {
        return;
    }
    ReenumeratePredicate everyOperation;
    OperationReturnList scratch;
    pLoadOperations(scratch, everyOperation);
}

// The re-enumeration mutex is taken before the device lock, so an operation that refreshes
// its device keeps the one lock order. The device's identity reads its ancestors, so it is
// formed before the device's lock is taken; performing an operation does not move the
// device itself, and its key fields are fixed.
OperationReturn Device::PerformOperation(const Common::shared_ptr<DeviceOperation>& operation)
{
    ReenumerationLock reenumeration;
    const Common::string identity = ResultIdentity(*this, !Exists());
    HeldDeviceLock lock(*this);
    Common::Timer timer;
    timer.start();
    OperationReturn result{Common::string(ResultNames::ATTR_VALUE_STATUS_DEVICE_DELETED)};
    if (!m_deleted) {
        Common::DebugLog().printf("%s %s", "Performing Operation: ", operation->GetName().c_str());
        result = operation->Visit(this);
    }
    operation->ClearArguments();
    AddResultAttribute(result, ResultNames::ATTR_NAME_UNIQUE_ID, identity);
    AddResultAttribute(result, ResultNames::ATTR_NAME_OPERATION_NAME, operation->GetName());
    AddPerformTime(result, timer);
    if (!result.IsSuccess() || Interface::MAVEMod::IsProfilingEnabled()) {
        LogResult(result);
    }
    return result;
}

}  // namespace Core
