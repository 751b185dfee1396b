#include "cli/facade/CMFacade.h"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "cli/facade/DeviceQueries.h"
#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char* ARRAY_CONTROLLER = StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* STORAGE_SYSTEM = StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* PHYSICAL_DRIVE = StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* TAPE_DRIVE = StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE;
constexpr const char* INITIATOR = StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR;

// The associations that make the associated device belong to the device holding them:
// (holder's type, associated device's type, association name).
struct Ownership {
    const char* holderType;
    const char* memberType;
    const char* association;
};

constexpr Ownership OWNERSHIPS[] = {
    {STORAGE_SYSTEM, INITIATOR, StorageMod::StorageSystem::ASSOCIATION_INITIATOR_WITH_ACCESS},
    {STORAGE_SYSTEM, PHYSICAL_DRIVE, StorageMod::StorageSystem::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE},
    {ARRAY_CONTROLLER, PHYSICAL_DRIVE, StorageMod::ArrayController::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE},
    {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, PHYSICAL_DRIVE, StorageMod::Array::ASSOCIATION_SPARE_DRIVE},
    {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, PHYSICAL_DRIVE, StorageMod::Array::ASSOCIATION_DATA_DRIVE},
    {StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, PHYSICAL_DRIVE, StorageMod::Array::ASSOCIATION_TRANSIENT_DATA_DRIVE},
    {StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, INITIATOR,
     StorageMod::LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS},
};

// The keys are the three texts joined without a separator; the table is built once.
const std::set<std::string>& ownershipKeys()
{
    static const std::set<std::string> keys = [] {
        std::set<std::string> joined;
        for (const Ownership& row : OWNERSHIPS) {
            joined.insert(std::string(row.holderType) + row.memberType + row.association);
        }
        return joined;
    }();
    return keys;
}

bool isWanted(const Common::string& type, const std::string& requested)
{
    return requested.empty() || type == requested.c_str();
}

bool holdsDrivesBelow(const Common::string& type) { return type == ARRAY_CONTROLLER || type == STORAGE_SYSTEM; }

void appendAssociated(const DevicePtr& device, const Common::string& holderType, const std::string& requested,
                      std::vector<DevicePtr>& devices)
{
    for (auto association = device->BeginAssociation(); association != device->EndAssociation(); ++association) {
        const Common::string name = (*association)->GetName();
        for (auto member = (*association)->BeginDevice(); member != (*association)->EndDevice(); ++member) {
            const Common::string memberType = valueOf(*member, ATTR_NAME_TYPE);
            const std::string key = toStd(holderType) + toStd(memberType) + toStd(name);
            if (ownershipKeys().count(key) != 0 && isWanted(memberType, requested)) {
                devices.push_back(*member);
            }
        }
    }
}

// Drives hang below controllers and storage systems whatever array they belong to, so
// there only the associations and the tape search say which belong to the device.
void appendChildren(const DevicePtr& device, const Common::string& holderType, const std::string& requested,
                    std::vector<DevicePtr>& devices)
{
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        const Common::string type = valueOf(*child, ATTR_NAME_TYPE);
        const bool drive = type == PHYSICAL_DRIVE || type == TAPE_DRIVE;
        if (isWanted(type, requested) && !(drive && holdsDrivesBelow(holderType))) {
            devices.push_back(*child);
        }
    }
}

void appendTapeDrives(const DevicePtr& device, const Common::string& holderType, const std::string& requested,
                      std::vector<DevicePtr>& devices)
{
    if (!isWanted(TAPE_DRIVE, requested) || !holdsDrivesBelow(holderType)) {
        return;
    }
    for (const DevicePtr& tapeDrive : findBelow(device, {{ATTR_NAME_TYPE, TAPE_DRIVE}})) {
        devices.push_back(tapeDrive);
    }
}

// The exchange sort that the location order was made for: adjacent devices change places
// when the first may not stay in front of the second, and each walk is one step shorter.
void sortByLocation(std::vector<DevicePtr>& devices)
{
    for (std::size_t count = devices.size(); count > 1; --count) {
        for (std::size_t index = 0; index + 1 < count; ++index) {
            if (!CMFacade::isBeforeByLocation(devices[index], devices[index + 1])) {
                std::swap(devices[index], devices[index + 1]);
            }
        }
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool portIsBefore(const std::string& first, const std::string& second)
{
    if (first.size() != second.size()) {
        return first.size() < second.size();
    }
    if (first.size() != 2) {
        return first < second;
    }
    const bool firstNumeric = isDigit(first[1]);
    const bool secondNumeric = isDigit(second[1]);
    if (firstNumeric || secondNumeric) {
        return firstNumeric && secondNumeric ? first < second : secondNumeric;
    }
    if (first[1] == second[1]) {
        return static_cast<signed char>(first[0]) < static_cast<signed char>(second[0]);
    }
    return first[1] != 'E';
}

std::int32_t numberOf(const DevicePtr& device, const char* name)
{
    return static_cast<std::int32_t>(Common::toNumber<std::uint32_t>(valueOf(device, name)));
}

} // namespace

CMFacade::DeviceList CMFacade::getChildDevices(DevicePtr device, const std::string& type)
{
    DeviceList result;
    if (!device) {
        return result;
    }
    const Common::string holderType = valueOf(device, ATTR_NAME_TYPE);
    std::vector<DevicePtr> devices;
    appendAssociated(device, holderType, type, devices);
    appendChildren(device, holderType, type, devices);
    appendTapeDrives(device, holderType, type, devices);
    sortByLocation(devices);
    for (const DevicePtr& member : devices) {
        result.push_back(member);
    }
    return result;
}

bool CMFacade::isBeforeByLocation(DevicePtr first, const DevicePtr& second)
{
    namespace Drive = StorageMod::PhysicalDrive;
    if (!hasAttribute(first, Drive::ATTR_NAME_PORT) || !hasAttribute(second, Drive::ATTR_NAME_PORT)) {
        return true;
    }
    const std::string firstPort = textOf(first, Drive::ATTR_NAME_PORT);
    const std::string secondPort = textOf(second, Drive::ATTR_NAME_PORT);
    if (firstPort != secondPort) {
        return portIsBefore(firstPort, secondPort);
    }
    if (!hasAttribute(first, Drive::ATTR_NAME_BOX) || !hasAttribute(second, Drive::ATTR_NAME_BOX)) {
        return true;
    }
    if (!(valueOf(first, Drive::ATTR_NAME_BOX) == valueOf(second, Drive::ATTR_NAME_BOX))) {
        return numberOf(first, Drive::ATTR_NAME_BOX) < numberOf(second, Drive::ATTR_NAME_BOX);
    }
    if (!hasAttribute(first, Drive::ATTR_NAME_BAY) || !hasAttribute(second, Drive::ATTR_NAME_BAY)) {
        return true;
    }
    return numberOf(first, Drive::ATTR_NAME_BAY) < numberOf(second, Drive::ATTR_NAME_BAY);
}
