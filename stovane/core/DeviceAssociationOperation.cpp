#include "core/DeviceAssociationOperation.h"

#include "common/ProcessMutex.h"
#include "core/Device.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"

namespace Core {

namespace {

// The root of the tree above the source, when the caller gave no search root.
void DefaultSearchRoot(const Common::shared_ptr<Device>& source, Common::shared_ptr<Device>& searchRoot)
{
    if (searchRoot || !source) {
        return;
    }
    DeviceFinder finder(source);
    finder.AddCriterion(Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                  Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    searchRoot = finder.FindFirst(DeviceFinder::DIRECTION_UP);
}

bool Lists(DeviceAssociation& association, const Device* device)
{
    for (ChildIterator entry = association.BeginDevice(); entry != association.EndDevice(); ++entry) {
        if (entry->get() == device) {
            return true;
        }
    }
    return false;
}

}  // namespace

DeviceAssociationOperation::AssociationPredicate::AssociationPredicate(const Common::string& name,
                                                                       std::uint32_t direction)
    : m_name(name), m_direction(direction)
{
}

Common::string DeviceAssociationOperation::AssociationPredicate::GetName() const
{
    return m_name;
}

std::uint32_t DeviceAssociationOperation::AssociationPredicate::GetDirection() const
{
    return m_direction;
}

DeviceAssociationOperation::DeviceAssociationOperation(const Common::string& targetType)
    : DeviceOperation(ASSOCIATION_FLAGS), m_targetType(targetType)
{
}

int DeviceAssociationOperation::pTypeImpl() const
{
    return TYPE_ASSOCIATION;
}

std::uint32_t DeviceAssociationOperation::AssociateDevices(Common::shared_ptr<Device> source,
                                                           AssociationPredicate& predicate,
                                                           Common::shared_ptr<Device>& searchRoot)
{
    DefaultSearchRoot(source, searchRoot);
    return AssociateCandidates(source, predicate, searchRoot);
}

std::uint32_t DeviceAssociationOperation::AssociateDevicesFromRoot(Common::shared_ptr<Device> source,
                                                                   const PredicateList& predicates,
                                                                   Common::shared_ptr<Device>& searchRoot)
{
    DefaultSearchRoot(source, searchRoot);
    std::uint32_t count = 0;
    for (AssociationPredicate* predicate : predicates) {
        count += AssociateCandidates(source, *predicate, searchRoot);
    }
    return count;
}

std::uint32_t DeviceAssociationOperation::AssociateCandidates(const Common::shared_ptr<Device>& source,
                                                              AssociationPredicate& predicate,
                                                              const Common::shared_ptr<Device>& searchRoot)
{
    if (!source || !searchRoot) {
        return 0;
    }
    Common::list<Common::shared_ptr<Device>> candidates;
    DeviceFinder finder(searchRoot);
    finder.AddCriterion(Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, m_targetType));
    finder.Find(candidates, DeviceFinder::DIRECTION_DOWN);

    std::uint32_t count = 0;
    for (const Common::shared_ptr<Device>& candidate : candidates) {
        if (!predicate.IsAssociated(source, candidate)) {
            continue;
        }
        if (predicate.GetDirection() & AssociationPredicate::DIRECTION_ON_SOURCE) {
            PublishAssociation(predicate.GetName(), source, candidate);
            ++count;
        }
        if (predicate.GetDirection() & AssociationPredicate::DIRECTION_ON_TARGET) {
            PublishAssociation(predicate.GetName(), candidate, source);
            ++count;
        }
    }
    return count;
}

// The device's lock is held across the test and the publication, so that the association's
// own device list is never changed outside it.
void DeviceAssociationOperation::PublishAssociation(const Common::string& name, const Common::shared_ptr<Device>& device,
                                                    const Common::shared_ptr<Device>& other)
{
    Common::shared_ptr<Device::Mutex> mutex = device->GetMutex();
    Common::Synchronization::ScopedMutexLock<Device::Mutex> lock(*mutex);
    if (!device->HasAssociation(name)) {
        Common::shared_ptr<DeviceAssociation> association(new DeviceAssociation(name));
        association->PublishDevice(other);
        device->PublishAssociation(association);
        return;
    }
    Common::shared_ptr<DeviceAssociation> association = device->GetAssociation(name);
    if (!Lists(*association, other.get())) {
        association->PublishDevice(other);
    }
}

}  // namespace Core
