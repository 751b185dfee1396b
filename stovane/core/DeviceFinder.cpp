#include "core/DeviceFinder.h"

#include "common/ProcessMutex.h"
#include "core/Device.h"

namespace Core {

DeviceFinder::DeviceFinder(const Common::shared_ptr<Device>& device) : m_device(device) {}

DeviceFinder::~DeviceFinder() = default;

void DeviceFinder::AddCriterion(const Attribute& criterion)
{
    m_criteria.insert({criterion.first, criterion.second.toString()});
}

void DeviceFinder::AddOperationCriterion(const Common::string& name)
{
    m_operationCriteria.push_back(name);
}

void DeviceFinder::AddAssociationCriterion(const Common::string& name)
{
    m_associationCriteria.push_back(name);
}

void DeviceFinder::AddFilterCriterion(const Common::shared_ptr<Filter>& filter)
{
    m_filterCriteria.push_back(filter);
}

void DeviceFinder::Find(Common::list<Common::shared_ptr<Device>>& found, int direction)
{
    pFindImpl(m_device, found, direction);
}

Common::shared_ptr<Device> DeviceFinder::FindFirst(int direction)
{
    return pFindFirstImpl(m_device, direction);
}

// The groups stop at the first that fails; the attributes at the first that differs.
bool DeviceFinder::Matches(const Common::shared_ptr<Device>& device)
{
    if (!device) {
        return false;
    }
    return MatchesAttributes(*device) && MatchesOperations(*device) && MatchesFilters(device) &&
           MatchesAssociations(*device);
}

// Read under the device's lock, so that a re-enumeration on another thread cannot change
// the attributes in the middle of the comparison.
bool DeviceFinder::MatchesAttributes(const Device& device) const
{
    Common::shared_ptr<Device::Mutex> mutex = device.GetMutex();
    Common::Synchronization::ScopedMutexLock<Device::Mutex> lock(*mutex);
    for (const auto& [name, text] : m_criteria) {
        if (!device.HasAttributeAndIs(name, text)) {
            return false;
        }
    }
    return true;
}

bool DeviceFinder::MatchesOperations(Device& device) const
{
    std::size_t met = 0;
    for (const Common::string& name : m_operationCriteria) {
        if (device.HasOperation(name)) {
            ++met;
        }
    }
    return met == m_operationCriteria.size();
}

bool DeviceFinder::MatchesFilters(const Common::shared_ptr<Device>& device) const
{
    std::size_t met = 0;
    for (const Common::shared_ptr<Filter>& filter : m_filterCriteria) {
        if (filter->Apply(device).m_available) {
            ++met;
        }
    }
    return met == m_filterCriteria.size();
}

bool DeviceFinder::MatchesAssociations(Device& device) const
{
    std::size_t met = 0;
    for (const Common::string& name : m_associationCriteria) {
        if (device.HasAssociation(name)) {
            ++met;
        }
    }
    return met == m_associationCriteria.size();
}

void DeviceFinder::pFindImpl(const Common::shared_ptr<Device>& device, Common::list<Common::shared_ptr<Device>>& found,
                             int direction)
{
    if (!device || !device->Exists()) {
        return;
    }
    pWalk(device, found, direction);
}

// Device before children; the end of the child list is read anew before each step.
void DeviceFinder::pWalk(const Common::shared_ptr<Device>& device, Common::list<Common::shared_ptr<Device>>& found,
                         int direction)
{
    if (!device) {
        return;
    }
    if (Matches(device)) {
        found.push_back(device);
    }
    if (direction == DIRECTION_UP) {
        if (device->HasParent()) {
            pFindImpl(device->GetParent(), found, DIRECTION_UP);
        }
        return;
    }
    if (direction != DIRECTION_DOWN) {
        return;
    }
    for (ChildIterator child = device->BeginChild(); child != device->EndChild(); ++child) {
        pFindImpl(*child, found, DIRECTION_DOWN);
    }
}

Common::shared_ptr<Device> DeviceFinder::pFindFirstImpl(const Common::shared_ptr<Device>& device, int direction)
{
    if (!device || !device->Exists()) {
        return Common::shared_ptr<Device>();
    }
    if (Matches(device)) {
        return device;
    }
    if (direction == DIRECTION_UP) {
        return device->HasParent() ? pFindFirstImpl(device->GetParent(), DIRECTION_UP) : Common::shared_ptr<Device>();
    }
    if (direction != DIRECTION_DOWN) {
        return Common::shared_ptr<Device>();
    }
    for (ChildIterator child = device->BeginChild(); child != device->EndChild(); ++child) {
        Common::shared_ptr<Device> first = pFindFirstImpl(*child, DIRECTION_DOWN);
        if (first) {
            return first;
        }
    }
    return Common::shared_ptr<Device>();
}

void DeletedDeviceFinder::pFindImpl(const Common::shared_ptr<Device>& device,
                                    Common::list<Common::shared_ptr<Device>>& found, int direction)
{
    pWalk(device, found, direction);
}

}  // namespace Core
