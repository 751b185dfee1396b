#pragma once

#include <atomic>
#include <mutex>

#include "common/List.h"
#include "common/ProcessMutex.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/DeviceEventPublisher.h"
#include "core/DeviceMutex.h"
#include "core/DeviceSubscriber.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/OperationSource.h"
#include "core/PrivateAttributeSource.h"

namespace Core {

class DeviceAssociation;
class DeviceOperation;
class FilterReturn;
class VisitorDevice;

using UnavailableOperationIterator = Common::ListIterator<Common::shared_ptr<AttributeSource>>;
using AssociationList = Common::list<Common::shared_ptr<DeviceAssociation>>;

// A node of the device tree: public and private attributes, the operations available on it
// and records of those that are not, named associations, a lock that may be shared with
// its parent, a plain pointer to its parent and a mark set while a re-enumeration of the
// parent has not found it again.
//
// Lock order: the re-enumeration mutex before any device lock, and device locks from the
// root towards the leaves. Walking up the tree takes no device lock: the parent pointer is
// atomic, a device keeps the position of its own entry in its parent's list under a guard
// that is never held while another lock is taken, and unique ids are built from fixed key
// fields and the parent chain.
//
// Releasing a subtree (unpublishing it, or destroying the composite that holds it) drops
// the associations of every device in it, so that devices linked both ways do not keep
// each other alive once they have left the tree.
class Device : public AttributePublisher,
               public AttributeSource,
               public DeviceSubscriber,
               public DeviceAssociationSubscriber,
               public OperationSource,
               public PrivateAttributeSource {
public:
    using AttributePublisher::PublishAttribute;
    using AttributeSource::PublishAttribute;
    using Mutex = DeviceMutex;

    // Decides, per device and per operation, what a re-enumeration does.
    class ReenumeratePredicate {
    public:
        virtual ~ReenumeratePredicate() = default;
        virtual bool ShouldPerformAssociation(Common::shared_ptr<Device>, Common::string) { return true; }
        virtual bool ShouldPerformDiscovery(Common::shared_ptr<Device>, Common::string) { return true; }
        virtual bool ShouldPerformRead(Common::shared_ptr<Device>, Common::string) { return true; }
        virtual bool ShouldRecurse(Common::shared_ptr<Device>) { return true; }
        virtual bool DeferOperations() { return false; }
        virtual bool ShouldPublishWriteOperation(Common::shared_ptr<Device>, Common::string) { return true; }
        virtual bool ShouldPruneChildren(Common::shared_ptr<Device>) { return true; }
    };

    // Held around every re-enumeration, before any device lock.
    static Common::shared_ptr<Common::Synchronization::ProcessMutex> reenumMutex;

    Device();
    // Copies the public attributes and the mutex-sharing flag only.
    Device(const Device& other);
    Device& operator=(const Device&) = delete;
    ~Device() override = 0;

    virtual bool Exists() const;
    // HasParent, GetParent and GetSharedPtr take no device lock (see the lock order above).
    virtual bool HasParent() const;
    // The parent's own shared pointer; empty for a device without a parent.
    virtual Common::shared_ptr<Device> GetParent() const;
    virtual ChildIterator BeginChild();
    virtual ChildIterator EndChild();
    // Post-order: every child's subtree, in child order, then the device itself.
    virtual void Traverse(VisitorDevice* visitor);
    virtual bool HasChild(const Common::shared_ptr<Device>& device);
    // Built by pUniqueIDImpl from the device's fixed key fields and its parent chain, without
    // the device's lock, so that no descendant lock is held while ancestors are read.
    virtual Common::string GetUniqueID() const;
    virtual bool IsSameDevice(const Device* other) const;
    // The parent's owning entry for this device; empty when no parent lists it.
    virtual Common::shared_ptr<Device> GetSharedPtr() const;
    virtual UnavailableOperationIterator BeginUnavailableOperation();
    virtual UnavailableOperationIterator EndUnavailableOperation();
    virtual bool HasUnavailableOperation(const Common::string& name);
    virtual Common::shared_ptr<AttributeSource> GetUnavailableOperation(const Common::string& name);
    OperationIterator BeginOperation() override;
    OperationIterator EndOperation() override;
    bool HasOperation(const Common::string& name) override;
    Common::shared_ptr<DeviceOperation> GetOperation(const Common::string& name) override;
    virtual AssociationIterator BeginAssociation();
    virtual AssociationIterator EndAssociation();
    virtual bool HasAssociation(const Common::string& name);
    // Performs the operation on this device under its lock.
    virtual OperationReturn PerformOperation(const Common::shared_ptr<DeviceOperation>& operation);
    virtual OperationReturnList Refresh();
    virtual OperationReturnList Reset();
    virtual OperationReturnList Reenumerate(ReenumeratePredicate& predicate);
    // Takes over the class's own state from the rediscovered twin.
    virtual void UpdateFrom(const Common::shared_ptr<Device>& twin);
    virtual OperationReturnList pReenumerateImpl(ReenumeratePredicate& predicate);
    // Merges the device into its existing twin among the children, or adds it; true when
    // it was added as a new child.
    bool PublishDevice(const Common::shared_ptr<Device>& device) override;
    ChildIterator UnpublishDevice(const Common::shared_ptr<Device>& device) override;
    bool PublishAssociation(const Common::shared_ptr<DeviceAssociation>& association) override;
    AssociationIterator UnpublishAssociation(const Common::shared_ptr<DeviceAssociation>& association) override;
    virtual Common::string pUniqueIDImpl() const = 0;
    virtual Common::shared_ptr<Device> Clone() const = 0;
    virtual bool IsRediscoverable() const;
    virtual bool AddChild(const Common::shared_ptr<Device>& device);
    virtual ChildIterator RemoveChild(const Common::shared_ptr<Device>& device);

    Common::shared_ptr<DeviceAssociation> GetAssociation(const Common::string& name);
    void RemoveAssociation(const Common::string& name);
    void ClearUnavailableOperations();
    void NotifyBeforeReenumerate();
    // Subscribes to the before-re-enumerate event; false for any other event type.
    static bool SubscribeDeviceEvent(const Common::string& eventType,
                                     const Common::shared_ptr<DeviceEventSubscriber>& subscriber);
    // The first position in [first, last) whose child the device calls the same; last
    // when there is none.
    static ChildIterator FindSameDevice(ChildIterator first, ChildIterator last, const Common::shared_ptr<Device>& device);

    // A deep copy of this device and its subtree, detached from this tree; empty when the
    // device's class yields no copy.
    Common::shared_ptr<Device> CloneTree();

    // Drops every association of this device; the associations are released after its lock.
    void ClearAssociations();

    // The device lock (possibly shared with the parent), for callers that walk the
    // device's lists themselves.
    Common::shared_ptr<Mutex> GetMutex() const;

    // Re-enumeration passes, each for one node of the re-enumerated subtree.
    void pClearAssociationsTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                                OperationReturnList& results);
    void pDiscoverTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                       OperationReturnList& results, const Common::shared_ptr<OperationContext>& context);
    void pAssociateTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                        OperationReturnList& results);
    void pReadTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                   OperationReturnList& results, const Common::shared_ptr<OperationContext>& context);
    void pLoadOperationsTree(const Common::shared_ptr<Device>& node, ReenumeratePredicate& predicate,
                             OperationReturnList& results);
    // The association pass of this device.
    void pAssociate(OperationReturnList& results, ReenumeratePredicate& predicate);
    // Loads the write operations of this device when they are deferred.
    void pLoadOperations(OperationReturnList& results, ReenumeratePredicate& predicate);
    void pLoadDeferredOperations();

protected:
    // Listing rule: an available operation gets the default context and joins the
    // operations; an unavailable one leaves a record of the filter's answer and its name.
    void pListAvailableOperation(const Common::shared_ptr<DeviceOperation>& operation);
    void pRecordUnavailableOperation(const Common::shared_ptr<DeviceOperation>& operation,
                                     FilterReturn& answer);

    Common::shared_ptr<Mutex> m_mutex;
    bool m_shareParentMutex = true;
    // Written under the device's lock (and its parent's when it has one); read without a
    // lock, so that walking up the tree takes no ancestor's lock.
    std::atomic<Device*> m_parent = nullptr;
    Common::list<Common::shared_ptr<DeviceOperation>> m_operations;
    bool m_deferOperations = false;
    Common::list<Common::shared_ptr<DeviceAssociation>> m_associations;
    Common::list<Common::shared_ptr<AttributeSource>> m_unavailableOperations;
    bool m_deleted = false;

private:
    // This device's owning entry in its parent's child list; the null iterator when no parent
    // lists it. Read and written under m_entryGuard, which only ever guards these reads and
    // writes, so GetSharedPtr takes no device lock; the entry is forgotten before the
    // parent's list releases it.
    ChildIterator m_entry;
    mutable std::mutex m_entryGuard;

    friend class DeviceComposite;

    // Sets the parent pointer and the position of this device's entry in the parent's
    // child list (none when the parent does not list it). Needs this device's lock and the
    // parent's.
    void SetParent(Device* parent);
    // Forgets the entry before the list that holds it releases it; an entry of another list
    // (a class copy that carried the child along) is not this device's own and is kept.
    void ClearEntry(ChildIterator entry);
    // Unpublishes every association into the list, which releases them after the caller has
    // let go of the lock. Needs this device's lock.
    void pUnpublishAllAssociations(AssociationList& released);
    // Drops the associations of this device and of every device below it, root towards
    // leaves; they are released once every lock of the walk is let go.
    void DropTreeAssociations();
    void pTakeTreeAssociations(AssociationList& released);
    // Merges a rediscovered twin into this existing child.
    void MergeFrom(const Common::shared_ptr<Device>& twin);
    // Publishes the unique id attribute from GetUniqueID.
    void PublishUniqueID();
};

// The context that listed operations carry between performs (mode normal).
extern Common::shared_ptr<OperationContext> defaultOperationContext;
// The one channel of the before-re-enumerate event.
extern Common::shared_ptr<DeviceEventPublisher> deviceEventPublisher;

}  // namespace Core
