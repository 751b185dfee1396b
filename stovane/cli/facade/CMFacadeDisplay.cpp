#include "cli/facade/CMFacade.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "cli/facade/DeviceQueries.h"
#include "cli/output/CLIStringMapper.h"
#include "common/SizeConversion.h"
#include "interface/MAVEModNames.h"
#include "interface/PresentationModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char LONG_FORM_INDENT[] = "   ";
constexpr const char DEFAULT_ENCLOSURE_NAME[] = "Storage Enclosure";
constexpr const char DRIVE_CAGE[] = "Drive Cage";
// A port the enclosure reports without a name.
constexpr const char UNNAMED_PORT[] = "  ";
constexpr const char STATUS_OK[] = "OK";
constexpr const char STATUS_NOT_OK[] = "Not OK: Check device status detail";
constexpr const char LOGICAL_DRIVE_PREFIX[] = "logicaldrive ";
constexpr const char UNKNOWN_KEY[] = "STR_UNKNOWN";

std::string mapped(const char* key) { return toStd(getMappedString(key, Common::string())); }

Common::string displayValue(const DevicePtr& device, const char* name)
{
    return getDisplayValue(name, valueOf(device, name), valueOf(device, ATTR_NAME_TYPE));
}

// The name part of the description, and whether the enclosure names itself.
std::string enclosureName(const DevicePtr& enclosure, const std::string& indent, bool& named)
{
    std::string text = indent + mapped(Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    const char* marketingName = Interface::PresentationMod::StorageEnclosure::ATTR_NAME_MARKETING_NAME;
    const std::string marketing = textOf(enclosure, marketingName);
    if (hasAttribute(enclosure, marketingName) && marketing != DEFAULT_ENCLOSURE_NAME) {
        text = indent + marketing;
        named = true;
    }
    if ((marketing.empty() || marketing == DEFAULT_ENCLOSURE_NAME) &&
        hasAttribute(enclosure, Enclosure::ATTR_NAME_PRODUCT_ID)) {
        text = indent + textOf(enclosure, Enclosure::ATTR_NAME_PRODUCT_ID);
        named = true;
    }
    return text;
}

// An internal enclosure is a drive cage unless it hangs below a controller with a name and a
// serial number of its own.
bool isDriveCage(const DevicePtr& enclosure, bool named)
{
    const bool belowStorageSystem =
        parentIsOfType(enclosure, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
    const bool hasSerialNumber = !valueOf(enclosure, Enclosure::ATTR_NAME_SERIAL_NUMBER).empty();
    return hasValue(enclosure, Enclosure::ATTR_NAME_LOCATION, Enclosure::ATTR_VALUE_LOCATION_INTERNAL) &&
           (belowStorageSystem || !named || !hasSerialNumber);
}

std::string portPart(const DevicePtr& enclosure)
{
    if (!hasAttribute(enclosure, Enclosure::ATTR_NAME_PORT)) {
        return std::string();
    }
    std::string port = textOf(enclosure, Enclosure::ATTR_NAME_PORT);
    if (port.empty() || port == UNNAMED_PORT) {
        port = mapped(UNKNOWN_KEY);
    }
    return " at Port " + port;
}

std::int32_t shiftedNumber(const std::string& number, double shift)
{
    double value = Common::stringToDouble(number.c_str());
    if (std::isnan(value)) {
        value = 0;
    }
    const double shifted = std::trunc(value + shift);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(shifted < lowest ? lowest : (shifted > highest ? highest : shifted));
}

std::string decimal(std::int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

std::string CMFacade::getEnclosureDescription(DevicePtr device, bool longForm) const
{
    const std::string indent = longForm ? LONG_FORM_INDENT : "";
    const DevicePtr enclosure = getStorageEnclosure(device);
    if (!isOfType(enclosure, Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
        return std::string();
    }
    bool named = false;
    std::string text = enclosureName(enclosure, indent, named);
    if (isDriveCage(enclosure, named)) {
        text = indent + mapped(Enclosure::ATTR_VALUE_LOCATION_INTERNAL) + " " + DRIVE_CAGE;
    }
    text += portPart(enclosure);
    const std::string box = textOf(enclosure, Enclosure::ATTR_NAME_BOX);
    if (!box.empty()) {
        text += ", Box " + box;
    }
    if (longForm) {
        const bool ok = hasValue(enclosure, Enclosure::ATTR_NAME_STATUS, Enclosure::ATTR_VALUE_STATUS_OK);
        text += std::string(", ") + (ok ? STATUS_OK : STATUS_NOT_OK);
    }
    return text;
}

std::string CMFacade::getAttributeDisplayText(DevicePtr device, const std::string& name) const
{
    const char* attribute = name.c_str();
    DevicePtr holder;
    if (hasAttribute(device, attribute)) {
        holder = device;
    } else if (parentIsOfType(device, Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) &&
               hasAttribute(device->GetParent(), attribute)) {
        holder = device->GetParent();
    }
    if (!holder) {
        return std::string();
    }
    return toStd(displayValue(holder, attribute).trim());
}

std::string CMFacade::getLogicalDriveName(DevicePtr device, unsigned width) const
{
    const char* driveNumber = Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER;
    const char* volumeNumber = Interface::StorageMod::RemoteVolume::ATTR_NAME_VOLUME_NUMBER;
    std::string number;
    if (hasAttribute(device, driveNumber)) {
        number = toStd(displayValue(device, driveNumber));
    } else if (hasAttribute(device, volumeNumber)) {
        number = toStd(displayValue(device, volumeNumber));
    } else {
        return std::string();
    }
    return LOGICAL_DRIVE_PREFIX + padWithZeros(number, width);
}

// A text of the width or longer stays as it is.
std::string CMFacade::padWithZeros(const std::string& text, unsigned width) const
{
    if (width == 0 || text.size() + 1 > width) {
        return text;
    }
    return std::string(width - text.size() - 1, '0') + text;
}

std::string CMFacade::toZeroBased(const std::string& number) { return decimal(shiftedNumber(number, -1)); }

std::string CMFacade::toOneBased(const std::string& number) { return decimal(shiftedNumber(number, 1)); }
