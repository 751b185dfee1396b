/*
 * Implements the behaviour shared by the nodes of the device tree: lookups, publishing and
 * unpublishing of children, and named associations, mostly under the device lock. A published
 * device is either merged into the child it equals or added, linked to its parent and given a
 * unique id, in that order. Unpublishing undoes the link first, then removes the child, and drops
 * the subtree's associations once the locks are released. Child storage is left to derived classes
 * through AddChild, RemoveChild and the child iterators.
 */
#include "core/Device.h"

#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "core/OperationListing.h"
#include "core/VisitorDevice.h"
#include "interface/MAVEModNames.h"

namespace Core {

// Created in this order at start-up and released in the opposite order at exit.
Common::shared_ptr<OperationContext> defaultOperationContext(new OperationContext(OperationContext::MODE_NORMAL));
Common::shared_ptr<DeviceEventPublisher> deviceEventPublisher(new DeviceEventPublisher);
Common::shared_ptr<Common::Synchronization::ProcessMutex> Device::reenumMutex(new Common::Synchronization::ProcessMutex);

namespace {

// The first position in the list whose element is the very object, or the end position.
template <class T>
Common::ListIterator<Common::shared_ptr<T>> FindObject(Common::list<Common::shared_ptr<T>>& entries, const T* object)
{
    auto position = entries.begin();
    while (position != entries.end() && position->get() != object) {
        ++position;
    }
    return position;
}

Common::string RecordName(const AttributeSource& record)
{
    return record.GetValueFor(Interface::MAVEMod::OperationReturn::ATTR_NAME_OPERATION_NAME);
}

}  // namespace

// Each device starts with a mutex of its own, which PublishDevice may exchange for the parent's.
Device::Device() : m_mutex(new Mutex) {}

// The copy gets a fresh mutex and has no parent, operations, associations or private attributes,
// so it can be locked and published independently of the original.
Device::Device(const Device& other)
    : AttributePublisher(other),
      AttributeSource(other),
      DeviceSubscriber(other),
      DeviceAssociationSubscriber(other),
      OperationSource(other),
      PrivateAttributeSource(),
      m_mutex(new Mutex),
      m_shareParentMutex(other.m_shareParentMutex)
{
}

// Derived parts are already gone here, so the virtual UnpublishAssociation reached through
// ClearAssociations is Device's own version.
Device::~Device()
{
    ClearAssociations();
    ClearUnavailableOperations();
}

Common::shared_ptr<Device::Mutex> Device::GetMutex() const
{
    return m_mutex;
}

bool Device::Exists() const
{
    HeldDeviceLock lock(*this);
    return !m_deleted;
}

// The parent pointer is atomic: reading it takes no lock.
bool Device::HasParent() const
{
    return m_parent != nullptr;
}

// Takes no lock of this device; the parent's GetSharedPtr takes the parent's own.
Common::shared_ptr<Device> Device::GetParent() const
{
    // Read once into a local, so the test and the call use the same pointer even if the parent
    // changes in between.
    Device* parent = m_parent;
    return parent ? parent->GetSharedPtr() : Common::shared_ptr<Device>();
}

// A plain device has no children: both ends are the same null iterator, so loops over them do
// nothing.
ChildIterator Device::BeginChild()
{
    return ChildIterator();
}

ChildIterator Device::EndChild()
{
    return ChildIterator();
}

// The lock stays held during the whole walk, including the call to the visitor, and is taken
// parent first although the visits run children first.
void Device::Traverse(VisitorDevice* visitor)
{
    HeldDeviceLock lock(*this);
    for (ChildIterator child = BeginChild(); child != EndChild(); ++child) {
        (*child)->Traverse(visitor);
    }
    visitor->Visit(this);
}

bool Device::HasChild(const Common::shared_ptr<Device>& device)
{
    HeldDeviceLock lock(*this);
    // Children are compared by IsSameDevice, not by address, so a rediscovered twin counts as
    // present.
    return device && FindSameDevice(BeginChild(), EndChild(), device) != EndChild();
}

// The key fields of an id are fixed when the device is built and the parent chain is read
// through atomic parent pointers, so the id needs no lock; holding this device's lock here
// would put it before the locks of the ancestors that pUniqueIDImpl reads.
Common::string Device::GetUniqueID() const
{
    return pUniqueIDImpl();
}

// The base version compares nothing. A device that keeps it is taken for the twin of the first
// child of any parent it is published to.
bool Device::IsSameDevice(const Device*) const
{
    HeldDeviceLock lock(*this);
    return true;
}

// A copy of the device's own entry in its parent's list. The entry is forgotten before the
// list releases it, so neither the parent's lock nor this device's is needed: the guard of
// the entry alone is held, and no other lock is taken under it.
Common::shared_ptr<Device> Device::GetSharedPtr() const
{
    std::lock_guard<std::mutex> guard(m_entryGuard);
    // A parent may be set without an entry, when its AddChild did not list the device; the null
    // iterator must not be dereferenced then.
    if (m_parent == nullptr || m_entry == ChildIterator()) {
        return Common::shared_ptr<Device>();
    }
    return *m_entry;
}

UnavailableOperationIterator Device::BeginUnavailableOperation()
{
    HeldDeviceLock lock(*this);
    // Deferred operations are loaded before the first position is read. EndUnavailableOperation
    // loads nothing, so a walk has to ask for the beginning first.
    pLoadDeferredOperations();
    return m_unavailableOperations.begin();
}

UnavailableOperationIterator Device::EndUnavailableOperation()
{
    HeldDeviceLock lock(*this);
    return m_unavailableOperations.end();
}

bool Device::HasUnavailableOperation(const Common::string& name)
{
    return static_cast<bool>(GetUnavailableOperation(name));
}

Common::shared_ptr<AttributeSource> Device::GetUnavailableOperation(const Common::string& name)
{
    HeldDeviceLock lock(*this);
    pLoadDeferredOperations();
    for (const Common::shared_ptr<AttributeSource>& record : m_unavailableOperations) {
        if (RecordName(*record) == name) {
            return record;
        }
    }
    return Common::shared_ptr<AttributeSource>();
}

OperationIterator Device::BeginOperation()
{
    HeldDeviceLock lock(*this);
    // Loading comes before the position is taken, as EndOperation does not load either.
    pLoadDeferredOperations();
    return m_operations.begin();
}

OperationIterator Device::EndOperation()
{
    HeldDeviceLock lock(*this);
    return m_operations.end();
}

bool Device::HasOperation(const Common::string& name)
{
    return static_cast<bool>(GetOperation(name));
}

Common::shared_ptr<DeviceOperation> Device::GetOperation(const Common::string& name)
{
    HeldDeviceLock lock(*this);
    pLoadDeferredOperations();
    for (const Common::shared_ptr<DeviceOperation>& operation : m_operations) {
        if (operation->GetName() == name) {
            return operation;
        }
    }
    return Common::shared_ptr<DeviceOperation>();
}

AssociationIterator Device::BeginAssociation()
{
    HeldDeviceLock lock(*this);
    return m_associations.begin();
}

AssociationIterator Device::EndAssociation()
{
    HeldDeviceLock lock(*this);
    return m_associations.end();
}

bool Device::HasAssociation(const Common::string& name)
{
    return static_cast<bool>(GetAssociation(name));
}

Common::shared_ptr<DeviceAssociation> Device::GetAssociation(const Common::string& name)
{
    HeldDeviceLock lock(*this);
    for (const Common::shared_ptr<DeviceAssociation>& association : m_associations) {
        if (association->GetName() == name) {
            return association;
        }
    }
    return Common::shared_ptr<DeviceAssociation>();
}

void Device::RemoveAssociation(const Common::string& name)
{
    // GetAssociation and UnpublishAssociation take this lock again on the same thread, so the
    // device lock has to be re-entrant.
    HeldDeviceLock lock(*this);
    Common::shared_ptr<DeviceAssociation> present = GetAssociation(name);
    if (present) {
        UnpublishAssociation(present);
    }
}

void Device::UpdateFrom(const Common::shared_ptr<Device>&) {}

bool Device::PublishDevice(const Common::shared_ptr<Device>& device)
{
    if (!device) {
        return false;
    }
    HeldDeviceLock lock(*this);
    ChildIterator twin = FindSameDevice(BeginChild(), EndChild(), device);
    // The existing child stays in the tree and absorbs the offered device, so positions and
    // pointers to it remain valid; the offered object is not added.
    if (twin != EndChild()) {
        (*twin)->MergeFrom(device);
        return false;
    }
    // The mutex is exchanged before childLock is taken, so the lock held below is the one the
    // device uses from now on.
    if (device->m_shareParentMutex && device->m_mutex.get() != m_mutex.get()) {
        device->m_mutex = m_mutex;
    }
    HeldDeviceLock childLock(*device);
    device->m_deleted = false;
    // The child has to be in the list before SetParent looks for its entry, and the parent has to
    // be set before the unique id is built from the parent chain.
    bool added = AddChild(device);
    device->SetParent(this);
    device->PublishUniqueID();
    return added;
}

void Device::SetParent(Device* parent)
{
    ChildIterator entry;
    if (parent != nullptr) {
        // The entry is searched for before the guard is taken, because BeginChild and EndChild are
        // virtual and may lock.
        for (ChildIterator child = parent->BeginChild(); child != parent->EndChild(); ++child) {
            if (child->get() == this) {
                entry = child;
                break;
            }
        }
    }
    std::lock_guard<std::mutex> guard(m_entryGuard);
    // Both fields change under one guard, so GetSharedPtr never pairs a new parent with an old
    // entry.
    m_entry = entry;
    m_parent = parent;
}

void Device::ClearEntry(ChildIterator entry)
{
    std::lock_guard<std::mutex> guard(m_entryGuard);
    if (m_entry == entry) {
        m_entry = ChildIterator();
    }
}

void Device::MergeFrom(const Common::shared_ptr<Device>& twin)
{
    HeldDeviceLock lock(*this);
    m_deleted = false;
    UpdateFrom(twin);
    twin->PublishAttributesTo(*this);
    twin->PublishPrivateAttributesTo(*this);
    // Published last, so that an id copied with the twin's attributes cannot replace the one built
    // from this device's own parent chain.
    PublishUniqueID();
}

void Device::PublishUniqueID()
{
    AttributeSource::PublishAttribute(Attribute(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, AttributeValue(GetUniqueID())));
}

ChildIterator Device::UnpublishDevice(const Common::shared_ptr<Device>& device)
{
    if (!device) {
        return EndChild();
    }
    // The argument may be the parent's own entry, which RemoveChild releases.
    Common::shared_ptr<Device> child = device;
    ChildIterator next;
    {
        HeldDeviceLock lock(*this);
        HeldDeviceLock childLock(*child);
        // Forgetting the entry before RemoveChild releases it keeps a concurrent GetSharedPtr from
        // dereferencing a dead position; it answers empty instead.
        child->SetParent(nullptr);
        next = RemoveChild(child);
    }
    // Runs after both locks are released, since dropping associations may destroy other devices.
    // The local pointer keeps the subtree alive until then.
    child->DropTreeAssociations();
    return next;
}

bool Device::PublishAssociation(const Common::shared_ptr<DeviceAssociation>& association)
{
    HeldDeviceLock lock(*this);
    // The old association of that name goes even when the new one is empty: publishing one with no
    // devices over one with three leaves none and answers false.
    RemoveAssociation(association->GetName());
    if (association->BeginDevice() == association->EndDevice()) {
        return false;
    }
    m_associations.push_back(association);
    return true;
}

AssociationIterator Device::UnpublishAssociation(const Common::shared_ptr<DeviceAssociation>& association)
{
    HeldDeviceLock lock(*this);
    // Matched by object, not by name, so another association with the same name is left alone. The
    // answer is the position after the removed one, or the end.
    AssociationIterator found = FindObject(m_associations, association.get());
    return found == m_associations.end() ? found : m_associations.erase(found);
}

void Device::ClearAssociations()
{
    // Declared before the lock and therefore destroyed after it, so the associations are released
    // with the lock already let go.
    AssociationList released;
    HeldDeviceLock lock(*this);
    pUnpublishAllAssociations(released);
}

void Device::pUnpublishAllAssociations(AssociationList& released)
{
    // The loop ends only because UnpublishAssociation removes the entry; an override has to do the
    // same.
    while (!m_associations.empty()) {
        Common::shared_ptr<DeviceAssociation> first = *m_associations.begin();
        released.push_back(first);
        UnpublishAssociation(first);
    }
}

// The walk takes the locks from the device towards the leaves; the associations, and the
// devices that only they kept alive, are released after the whole walk has let go of them.
void Device::DropTreeAssociations()
{
    AssociationList released;
    pTakeTreeAssociations(released);
}

void Device::pTakeTreeAssociations(AssociationList& released)
{
    // Each level keeps its lock while descending, which follows the root-to-leaves order.
    HeldDeviceLock lock(*this);
    pUnpublishAllAssociations(released);
    for (ChildIterator child = BeginChild(); child != EndChild(); ++child) {
        (*child)->pTakeTreeAssociations(released);
    }
}

bool Device::IsRediscoverable() const
{
    return true;
}

// The base stores nothing. A class with children overrides this together with RemoveChild,
// BeginChild and EndChild, or published devices get a parent that does not list them.
bool Device::AddChild(const Common::shared_ptr<Device>&)
{
    return false;
}

ChildIterator Device::RemoveChild(const Common::shared_ptr<Device>&)
{
    return ChildIterator();
}

void Device::ClearUnavailableOperations()
{
    m_unavailableOperations.clear();
}

void Device::NotifyBeforeReenumerate()
{
    // With the base GetSharedPtr, a device that no parent lists publishes an empty pointer.
    deviceEventPublisher->Publish(GetSharedPtr());
}

bool Device::SubscribeDeviceEvent(const Common::string& eventType,
                                  const Common::shared_ptr<DeviceEventSubscriber>& subscriber)
{
    if (!(eventType == Interface::MAVEMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE)) {
        return false;
    }
    // The channel is shared, so a subscriber hears of every device that announces a
    // re-enumeration, not of one chosen device.
    deviceEventPublisher->Subscribe(subscriber);
    return true;
}

ChildIterator Device::FindSameDevice(ChildIterator first, ChildIterator last, const Common::shared_ptr<Device>& device)
{
    for (ChildIterator position = first; position != last; ++position) {
        // The searched-for device makes the comparison, so its class decides what counts as the
        // same. The first match wins.
        if (device->IsSameDevice(position->get())) {
            return position;
        }
    }
    return last;
}

}  // namespace Core
