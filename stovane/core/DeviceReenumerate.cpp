#include "common/Timer.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/FilterReturn.h"
#include "core/MAVEModSwitches.h"
#include "core/OperationListing.h"
#include "core/ReenumerationLock.h"
#include "interface/MAVEModNames.h"

// Re-enumeration: the clear, discover, association, read and load passes over a subtree.
namespace Core {

namespace {

namespace ResultNames = Interface::MAVEMod::OperationReturn;

bool HasFlag(const DeviceOperation& operation, std::uint32_t flag)
{
    return (operation.GetFlags() & flag) != 0;
}

OperationReturn Summary(const Common::string& uniqueID, const Common::Timer& timer)
{
    OperationReturn summary;
    AddResultAttribute(summary, ResultNames::ATTR_NAME_UNIQUE_ID, uniqueID);
    AddResultAttribute(summary, ResultNames::ATTR_NAME_OPERATION_NAME,
                       Interface::MAVEMod::Device::OPERATION_DEVICE_INTERFACE);
    AddPerformTime(summary, timer);
    return summary;
}

// The children that no discover operation found again leave the tree.
void RemoveChildrenMarkedDeleted(Device& node)
{
    ChildIterator child = node.BeginChild();
    while (child != node.EndChild()) {
        if (!(*child)->Exists()) {
            Common::shared_ptr<Device> removed = *child;
            child = node.UnpublishDevice(removed);
        } else {
            ++child;
        }
    }
}

}  // namespace

OperationReturnList Device::Refresh()
{
    class RefreshPredicate : public ReenumeratePredicate {
    public:
        bool ShouldPerformDiscovery(Common::shared_ptr<Device>, Common::string) override { return false; }
        bool ShouldRecurse(Common::shared_ptr<Device>) override { return false; }
        bool ShouldPruneChildren(Common::shared_ptr<Device>) override { return false; }
    };
    RefreshPredicate predicate;
    return Reenumerate(predicate);
}

OperationReturnList Device::Reset()
{
    class ResetPredicate : public ReenumeratePredicate {
    public:
        bool ShouldPerformAssociation(Common::shared_ptr<Device>, Common::string) override { return false; }
        bool ShouldPerformDiscovery(Common::shared_ptr<Device>, Common::string) override { return false; }
        bool ShouldPerformRead(Common::shared_ptr<Device>, Common::string) override { return false; }
        bool ShouldPublishWriteOperation(Common::shared_ptr<Device>, Common::string) override { return false; }
    };
    ResetPredicate predicate;
    return Reenumerate(predicate);
}

OperationReturnList Device::Reenumerate(ReenumeratePredicate& predicate)
{
    ReenumerationLock reenumeration;
    HeldDeviceLock lock(*this);
    NotifyBeforeReenumerate();
    return pReenumerateImpl(predicate);
}

// The starting device's id reads its ancestors, so it is formed before the device's lock; a
// re-enumeration changes the devices below the start, never the start's own place.
OperationReturnList Device::pReenumerateImpl(ReenumeratePredicate& predicate)
{
    const Common::string uniqueID = GetUniqueID();
    HeldDeviceLock lock(*this);
    Common::Timer timer;
    timer.start();
    OperationReturnList results;
    Common::shared_ptr<OperationContext> context(new OperationContext(OperationContext::MODE_NORMAL));
    context->SetAttribute(OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID,
                          GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
    Common::shared_ptr<Device> self = GetSharedPtr();
    if (self) {
        pClearAssociationsTree(self, predicate, results);
        pDiscoverTree(self, predicate, results, context);
        pAssociateTree(self, predicate, results);
        context->SetMode(OperationContext::MODE_REENUMERATION);
        pReadTree(self, predicate, results, context);
        pLoadOperationsTree(self, predicate, results);
        if (Interface::MAVEMod::IsDebugXMLFileEnabled()) {
            ReenumerationLock::WriteDebugXMLOnRelease(self);
        }
    }
    results.push_back(Summary(uniqueID, timer));
    return results;
}

// The whole clear pass runs under the lock of the device being re-enumerated.
void Device::pClearAssociationsTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                                    OperationReturnList& results)
{
    HeldDeviceLock lock(*this);
    node->ClearAssociations();
    if (!predicate.ShouldRecurse(node)) {
        return;
    }
    for (ChildIterator child = node->BeginChild(); child != node->EndChild(); ++child) {
        pClearAssociationsTree(*child, predicate, results);
    }
}

void Device::pDiscoverTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                           OperationReturnList& results, const Common::shared_ptr<OperationContext>& context)
{
    HeldDeviceLock lock(*this);
    node->m_operations.clear();
    node->ClearUnavailableOperations();
    if (predicate.ShouldPruneChildren(node)) {
        for (ChildIterator child = node->BeginChild(); child != node->EndChild(); ++child) {
            if ((*child)->IsRediscoverable()) {
                (*child)->m_deleted = true;
            }
        }
    }
    ForEachRegisteredOperation(*node, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        int type = operation->GetType();
        if (type != DeviceOperation::TYPE_READ && type != DeviceOperation::TYPE_DISCOVER) {
            return;
        }
        FilterReturn answer = ApplyOperationFilter(*operation, node);
        if (!answer.m_available) {
            node->pRecordUnavailableOperation(operation, answer);
            return;
        }
        if (HasFlag(*operation, DeviceOperation::FLAG_DISCOVER_PASS)) {
            const Common::string name = operation->GetName();
            bool perform = type == DeviceOperation::TYPE_READ ? predicate.ShouldPerformRead(node, name)
                                                              : predicate.ShouldPerformDiscovery(node, name);
            if (perform) {
                operation->SetOperationContext(context);
                results.push_back(node->PerformOperation(operation));
            }
        }
        node->pListAvailableOperation(operation);
    });
    RemoveChildrenMarkedDeleted(*node);
    if (!predicate.ShouldRecurse(node)) {
        return;
    }
    for (ChildIterator child = node->BeginChild(); child != node->EndChild(); ++child) {
        node->pDiscoverTree(*child, predicate, results, context);
    }
}

void Device::pAssociateTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                            OperationReturnList& results)
{
    HeldDeviceLock lock(*this);
    node->pAssociate(results, predicate);
    if (!predicate.ShouldRecurse(node)) {
        return;
    }
    for (ChildIterator child = node->BeginChild(); child != node->EndChild(); ++child) {
        node->pAssociateTree(*child, predicate, results);
    }
}

void Device::pAssociate(OperationReturnList& results, ReenumeratePredicate& predicate)
{
    HeldDeviceLock lock(*this);
    Common::shared_ptr<Device> self = GetSharedPtr();
    ForEachRegisteredOperation(*this, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (operation->GetType() != DeviceOperation::TYPE_ASSOCIATION ||
            !HasFlag(*operation, DeviceOperation::FLAG_ASSOCIATION_PASS) ||
            !predicate.ShouldPerformAssociation(self, operation->GetName())) {
            return;
        }
        FilterReturn answer = ApplyOperationFilter(*operation, self);
        if (!answer.m_available) {
            pRecordUnavailableOperation(operation, answer);
            return;
        }
        results.push_back(PerformOperation(operation));
    });
}

void Device::pReadTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                       OperationReturnList& results, const Common::shared_ptr<OperationContext>& context)
{
    HeldDeviceLock lock(*this);
    if (predicate.ShouldRecurse(node)) {
        for (ChildIterator child = node->BeginChild(); child != node->EndChild(); ++child) {
            node->pReadTree(*child, predicate, results, context);
        }
    }
    ForEachRegisteredOperation(*node, [&](const Common::shared_ptr<DeviceOperation>& operation) {
        if (operation->GetType() != DeviceOperation::TYPE_READ) {
            return;
        }
        FilterReturn answer = ApplyOperationFilter(*operation, node);
        if (!answer.m_available) {
            node->pRecordUnavailableOperation(operation, answer);
            return;
        }
        if (HasFlag(*operation, DeviceOperation::FLAG_READ_PASS) &&
            predicate.ShouldPerformRead(node, operation->GetName())) {
            operation->SetOperationContext(context);
            results.push_back(node->PerformOperation(operation));
        }
        node->pListAvailableOperation(operation);
    });
}

}  // namespace Core
