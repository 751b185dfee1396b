#pragma once

#include <algorithm>
#include <iterator>

#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "common/StringMapper.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

// The name under which users know a device: the model of the controller it belongs to and
// where that controller sits (slot, blade bay, storage box).
//
// The device model is a parameter, so that this code stays below it. DeviceModel supplies:
//   DevicePtr       a shared pointer to a device (get() is null for none) whose device offers
//                   HasAttribute(name), GetValueFor(name) (the empty text when absent),
//                   HasParent() and GetParent() (empty for the root);
//   AttributeValue  an attribute value constructed from a Common::string;
//   Finder          a search constructed from a start device, with
//                   AddCriterion(Common::pair<Common::string, AttributeValue>) and
//                   FindFirst(direction) returning the first match (empty for none).

namespace Common {

namespace DeviceDisplayNameDetail {

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace NonVantisController = Interface::StorageMod::NonVantisController;

inline constexpr char UNKNOWN_CONTROLLER[] = "Unknown Controller";
inline constexpr char VANTIS_CONTROLLER[] = "Vantis Controller";
inline constexpr char NON_VANTIS_CONTROLLER[] = "Non Vantis Controller";
inline constexpr char DESCRIPTION_SEPARATOR[] = ": ";
inline constexpr char IN_BOX[] = " in ";
inline constexpr char IN_UNKNOWN_SLOT[] = " in Unknown Slot";
inline constexpr char IN_EMBEDDED_SLOT[] = " in Embedded Slot";
inline constexpr char IN_SLOT[] = " in slot ";
inline constexpr char LOCATION_OPEN[] = " (";
inline constexpr char LOCATION_SEPARATOR[] = ",";
inline constexpr char LOCATION_CLOSE[] = ")";
inline constexpr char EMBEDDED_SLOT[] = "0";
inline constexpr char NO_BLADE_SLOT[] = "0";

inline constexpr char KEY_BOX[] = "STR_CONTROLLER_NAME_BOX";
inline constexpr char KEY_SLOT[] = "STR_CONTROLLER_NAME_SLOT";
inline constexpr char KEY_UNKNOWN_SLOT[] = "STR_CONTROLLER_NAME_UNKNOWN_SLOT";
inline constexpr char KEY_EMBEDDED_SLOT[] = "STR_CONTROLLER_NAME_EMBEDDED_SLOT";
inline constexpr char KEY_BLADE_SLOT[] = "STR_CONTROLLER_NAME_BLADE_SLOT";
inline constexpr char KEY_BLADE_EMBEDDED_SLOT[] = "STR_CONTROLLER_NAME_BLADE_EMBEDDED_SLOT";
inline constexpr char KEY_NON_VANTIS_NAME[] = "STR_NON_VANTIS_CONTROLLER_NAME";

// The controller's location in the server, in the order the suffix shows it.
inline constexpr const char* LOCATION_ATTRIBUTES[] = {
    ArrayController::ATTR_NAME_CABINET, ArrayController::ATTR_NAME_CELL, ArrayController::ATTR_NAME_IO_CABINET,
    ArrayController::ATTR_NAME_IO_BAY,  ArrayController::ATTR_NAME_IO_CHASSIS,
};

// Direction of a device search: downwards through the children.
inline constexpr int FIND_DOWNWARDS = 2;

template <typename DevicePtr>
bool has(const DevicePtr& device, const char* attribute)
{
    return device->HasAttribute(Common::string(attribute));
}

template <typename DevicePtr>
Common::string valueOf(const DevicePtr& device, const char* attribute)
{
    return device->GetValueFor(Common::string(attribute));
}

template <typename DevicePtr>
bool isType(const DevicePtr& device, const char* type)
{
    return valueOf(device, Interface::MAVEMod::Device::ATTR_NAME_TYPE) == type;
}

// The mapper's text for the key with its markers replaced by up to three values.
inline Common::string formatted(const QVYUDCOMMON::StringMapper& mapper, const char* key, const Common::string& value0,
                                const Common::string& value1 = Common::string(),
                                const Common::string& value2 = Common::string())
{
    const Common::string none;
    return mapper.getFormattedString(Common::string(key), value0, value1, value2, none, none, none, none, none, none,
                                     none);
}

// " (cabinet,cell,I/O cabinet,I/O bay,I/O chassis)" when the device has all five, else empty.
template <typename DevicePtr>
Common::string locationSuffix(const DevicePtr& controller)
{
    const bool located = std::all_of(std::begin(LOCATION_ATTRIBUTES), std::end(LOCATION_ATTRIBUTES),
                                     [&controller](const char* attribute) { return has(controller, attribute); });
    if (!located) {
        return Common::string();
    }
    Common::string suffix(LOCATION_OPEN);
    const char* separator = "";
    for (const char* attribute : LOCATION_ATTRIBUTES) {
        suffix += separator;
        suffix += valueOf(controller, attribute);
        separator = LOCATION_SEPARATOR;
    }
    suffix += LOCATION_CLOSE;
    return suffix;
}

template <typename DevicePtr>
Common::string marketingName(const DevicePtr& device)
{
    return valueOf(device, Interface::PresentationMod::ArrayController::ATTR_NAME_MARKETING_NAME);
}

template <typename DevicePtr>
Common::string mappedNonVantisName(const DevicePtr& device, const QVYUDCOMMON::StringMapper& mapper)
{
    const Common::string description = marketingName(device);
    if (description.empty()) {
        return mapper.getString(Common::string(NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER));
    }
    return formatted(mapper, KEY_NON_VANTIS_NAME, description);
}

template <typename DevicePtr>
Common::string mappedSlotName(const DevicePtr& controller, const Common::string& model,
                              const QVYUDCOMMON::StringMapper& mapper)
{
    const Common::string slot = valueOf(controller, ArrayController::ATTR_NAME_SLOT);
    const bool hasBlade = has(controller, ArrayController::ATTR_NAME_BLADE_SLOT);
    const Common::string blade = hasBlade ? valueOf(controller, ArrayController::ATTR_NAME_BLADE_SLOT) : Common::string();
    const bool inBlade = hasBlade && blade != NO_BLADE_SLOT;
    if (slot == ArrayController::ATTR_VALUE_SLOT_UNKNOWN) {
        return formatted(mapper, KEY_UNKNOWN_SLOT, model);
    }
    if (slot == EMBEDDED_SLOT) {
        return inBlade ? formatted(mapper, KEY_BLADE_EMBEDDED_SLOT, model, blade)
                       : formatted(mapper, KEY_EMBEDDED_SLOT, model, slot);
    }
    return inBlade ? formatted(mapper, KEY_BLADE_SLOT, model, blade, slot) : formatted(mapper, KEY_SLOT, model, slot);
}

// A controller in a storage box: the box's model text and the box's name.
template <typename DevicePtr>
Common::string mappedBoxName(const DevicePtr& storageSystem, const Common::string& boxName,
                             const QVYUDCOMMON::StringMapper& mapper)
{
    const Common::string modelKey = valueOf(storageSystem, StorageSystem::ATTR_NAME_STORAGE_SYSTEM_NAME);
    const Common::string model = mapper.getString(modelKey);
    if (model == modelKey) {
        return Common::string(UNKNOWN_CONTROLLER);
    }
    return formatted(mapper, KEY_BOX, model, boxName);
}

// The name a storage box goes by: its box name; while that could not be read, its chassis
// serial number, as a box without a name of its own is called. Empty when it has neither.
template <typename DevicePtr>
Common::string boxNameOf(const DevicePtr& storageSystem)
{
    if (has(storageSystem, StorageSystem::ATTR_NAME_BOX_NAME)) {
        return valueOf(storageSystem, StorageSystem::ATTR_NAME_BOX_NAME);
    }
    return valueOf(storageSystem, StorageSystem::ATTR_NAME_CHASSIS_SERIAL_NUMBER);
}

template <typename DevicePtr>
Common::string mappedControllerName(const DevicePtr& controller, const QVYUDCOMMON::StringMapper& mapper)
{
    const DevicePtr parent = controller->GetParent();
    if (parent.get() != nullptr && isType(parent, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        const Common::string boxName = boxNameOf(parent);
        if (has(parent, StorageSystem::ATTR_NAME_BOX_NAME) || !boxName.empty()) {
            return mappedBoxName(parent, boxName, mapper);
        }
    }
    if (!has(controller, ArrayController::ATTR_NAME_CONTROLLER_NAME) || !has(controller, ArrayController::ATTR_NAME_SLOT)) {
        return Common::string(UNKNOWN_CONTROLLER);
    }
    const Common::string modelKey = valueOf(controller, ArrayController::ATTR_NAME_CONTROLLER_NAME);
    const Common::string model = mapper.getString(modelKey);
    if (model == modelKey) {
        return Common::string(UNKNOWN_CONTROLLER);
    }
    return mappedSlotName(controller, model, mapper) + locationSuffix(controller);
}

// The device itself or the first ancestor that names a controller or is a storage box; the
// root when none does.
template <typename DevicePtr>
DevicePtr namingAncestor(const DevicePtr& device)
{
    DevicePtr current = device;
    while (current->HasParent() && !has(current, ArrayController::ATTR_NAME_CONTROLLER_NAME) &&
           !has(current, StorageSystem::ATTR_NAME_BOX_NAME) && !isType(current, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        const DevicePtr parent = current->GetParent();
        if (parent.get() == nullptr) {
            break;
        }
        current = parent;
    }
    return current;
}

template <typename DeviceModel>
typename DeviceModel::DevicePtr firstArrayController(const typename DeviceModel::DevicePtr& start)
{
    using Criterion = Common::pair<Common::string, typename DeviceModel::AttributeValue>;
    typename DeviceModel::Finder finder(start);
    finder.AddCriterion(Criterion(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                  typename DeviceModel::AttributeValue(
                                      Common::string(ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
    return finder.FindFirst(FIND_DOWNWARDS);
}

template <typename DeviceModel>
Common::string mappedName(const typename DeviceModel::DevicePtr& device, const QVYUDCOMMON::StringMapper& mapper)
{
    using DevicePtr = typename DeviceModel::DevicePtr;
    if (isType(device, NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER)) {
        return mappedNonVantisName(device, mapper);
    }
    DevicePtr named = namingAncestor(device);
    if (has(named, StorageSystem::ATTR_NAME_BOX_NAME) || isType(named, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        named = firstArrayController<DeviceModel>(named);
        if (named.get() == nullptr) {
            return Common::string(UNKNOWN_CONTROLLER);
        }
    }
    if (isType(named, ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        isType(named, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER)) {
        return mappedControllerName(named, mapper);
    }
    if (isType(named, NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER)) {
        return mappedNonVantisName(named, mapper);
    }
    return Common::string(UNKNOWN_CONTROLLER);
}

template <typename DevicePtr>
Common::string plainSlotText(const DevicePtr& controller)
{
    const Common::string slot = valueOf(controller, ArrayController::ATTR_NAME_SLOT);
    if (slot == ArrayController::ATTR_VALUE_SLOT_UNKNOWN) {
        return Common::string(IN_UNKNOWN_SLOT);
    }
    if (slot == EMBEDDED_SLOT) {
        return Common::string(IN_EMBEDDED_SLOT);
    }
    return IN_SLOT + slot;
}

// The plain English name, from the device alone.
template <typename DevicePtr>
Common::string plainName(const DevicePtr& device)
{
    if (isType(device, StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        Common::string name = marketingName(device);
        const Common::string boxName = boxNameOf(device);
        if (has(device, StorageSystem::ATTR_NAME_BOX_NAME) || !boxName.empty()) {
            name += IN_BOX + boxName;
        }
        return name;
    }
    if (isType(device, NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER)) {
        const Common::string description = marketingName(device);
        return description.empty() ? Common::string(NON_VANTIS_CONTROLLER)
                                   : NON_VANTIS_CONTROLLER + (DESCRIPTION_SEPARATOR + description);
    }
    const bool marketed = has(device, Interface::PresentationMod::ArrayController::ATTR_NAME_MARKETING_NAME);
    const Common::string name = marketed ? marketingName(device) : Common::string(VANTIS_CONTROLLER);
    if (!has(device, ArrayController::ATTR_NAME_SLOT)) {
        return name;
    }
    return name + plainSlotText(device) + locationSuffix(device);
}

} // namespace DeviceDisplayNameDetail

// With a mapper the name is built from the mapper's formatted display texts for the device's
// controller (found above the device, or below a storage box); without one it is a plain
// English name of the device itself. "Unknown Controller" when no controller names it.
template <typename DeviceModel>
Common::string getControllerDisplayName(const typename DeviceModel::DevicePtr& device,
                                        const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
{
    if (device.get() == nullptr) {
        return Common::string(DeviceDisplayNameDetail::UNKNOWN_CONTROLLER);
    }
    if (mapper) {
        return DeviceDisplayNameDetail::mappedName<DeviceModel>(device, *mapper);
    }
    return DeviceDisplayNameDetail::plainName(device);
}

} // namespace Common
