#pragma once

#include <string>
#include <vector>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

// Small reads of the device tree shared by the device facade and the command target. They
// read attributes without a lock and walk the tree through the device finder, never
// changing anything.
namespace Facade::DeviceQueries {

using DevicePtr = Common::shared_ptr<Core::Device>;
using DeviceList = Common::list<DevicePtr>;

// One attribute criterion of a search: the attribute must be present with exactly this text.
struct Criterion {
    const char* name;
    Common::string value;
};
using Criteria = std::vector<Criterion>;

// The attribute's text; the empty text for a missing device or attribute.
Common::string valueOf(const DevicePtr& device, const char* name);
std::string textOf(const DevicePtr& device, const char* name);
bool hasAttribute(const DevicePtr& device, const char* name);
// Present with exactly the text.
bool hasValue(const DevicePtr& device, const char* name, const Common::string& value);
// The device's ATTR_NAME_TYPE is the type.
bool isOfType(const DevicePtr& device, const char* type);
// The device's parent (empty at the root) is of the type.
bool parentIsOfType(const DevicePtr& device, const char* type);
// The device's parent when it is a storage system, else the device itself: the drives,
// arrays and enclosures of an external controller hang below its storage system.
DevicePtr storageSystemOrSelf(const DevicePtr& device);

// Every device from the start down (the start first, then each child's subtree in child
// order) that meets the criteria, appended to the list.
void findBelow(const DevicePtr& start, const Criteria& criteria, DeviceList& found);
DeviceList findBelow(const DevicePtr& start, const Criteria& criteria);
// The first of them; empty when there is none.
DevicePtr findFirstBelow(const DevicePtr& start, const Criteria& criteria);

// The first device of the device's named association; empty when it has none.
DevicePtr firstAssociated(const DevicePtr& device, const char* association);
// Every device of the device's named association, in its order; empty when it has none.
DeviceList associatedDevices(const DevicePtr& device, const char* association);

// The list holds the very device (the same object).
bool holds(const DeviceList& devices, const DevicePtr& device);
// Appends the device unless the list holds it already.
void appendOnce(DeviceList& devices, const DevicePtr& device);

std::string toStd(const Common::string& text);

} // namespace Facade::DeviceQueries
