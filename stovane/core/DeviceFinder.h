#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Filter.h"

namespace Core {

class Device;

// Selects devices by what they publish: attribute values, operations they offer, filters
// that let them pass and associations they have. The search starts at one device and walks
// up through its parents or down through its subtree (device before children); devices
// marked deleted are neither selected nor walked through.
class DeviceFinder {
public:
    static constexpr int DIRECTION_UP = 1;
    static constexpr int DIRECTION_DOWN = 2;

    explicit DeviceFinder(const Common::shared_ptr<Device>& device);
    DeviceFinder(const DeviceFinder&) = delete;
    DeviceFinder& operator=(const DeviceFinder&) = delete;
    ~DeviceFinder();

    // A criterion of the same name is replaced.
    void AddCriterion(const Attribute& criterion);
    void AddOperationCriterion(const Common::string& name);
    void AddAssociationCriterion(const Common::string& name);
    void AddFilterCriterion(const Common::shared_ptr<Filter>& filter);

    // Appends every selected device, in walk order; the list is not emptied first. Any
    // direction but up or down tests the start device alone.
    void Find(Common::list<Common::shared_ptr<Device>>& found, int direction);
    // The first device Find would append; empty when there is none.
    Common::shared_ptr<Device> FindFirst(int direction);
    bool Matches(const Common::shared_ptr<Device>& device);

    // One step of Find, through the virtual slot so that a derived finder's walk is used.
    virtual void pFindImpl(const Common::shared_ptr<Device>& device, Common::list<Common::shared_ptr<Device>>& found,
                           int direction);
    // One step of FindFirst; not virtual, so every finder skips deleted devices here.
    Common::shared_ptr<Device> pFindFirstImpl(const Common::shared_ptr<Device>& device, int direction);

protected:
    // One step of the walk from the device, without the deleted-device test.
    void pWalk(const Common::shared_ptr<Device>& device, Common::list<Common::shared_ptr<Device>>& found,
               int direction);

private:
    bool MatchesAttributes(const Device& device) const;
    bool MatchesOperations(Device& device) const;
    bool MatchesFilters(const Common::shared_ptr<Device>& device) const;
    bool MatchesAssociations(Device& device) const;

    Common::shared_ptr<Device> m_device;
    // Each criterion's value as text, written out once for all the devices it is tested on.
    Common::map<Common::string, Common::string> m_criteria;
    Common::list<Common::string> m_operationCriteria;
    Common::list<Common::string> m_associationCriteria;
    Common::list<Common::shared_ptr<Filter>> m_filterCriteria;
};

// The same search, seeing devices marked deleted like any other (FindFirst still skips
// them).
class DeletedDeviceFinder : public DeviceFinder {
public:
    using DeviceFinder::DeviceFinder;

    void pFindImpl(const Common::shared_ptr<Device>& device, Common::list<Common::shared_ptr<Device>>& found,
                   int direction) override;
};

}  // namespace Core
