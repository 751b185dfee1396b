#include "operations/maintenance/WriteSetStorageEnclosureSerialNumber.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "commands/ChassisSerialNumberCommands.h"
#include "commands/ReadAutoRevNumber.h"
#include "common/PrintfText.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/EnclosureMaintenanceNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "transport/ConcreteC5PassThroughDevice.h"
#include "transport/ConcreteSCSIDevice.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Cage = Interface::StorageMod::DriveCage;
namespace Enclosure = Interface::StorageMod::StorageEnclosure;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Operation = WriteSetStorageEnclosureSerialNumber;

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
constexpr const char* STORAGE_SYSTEM = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;

// The drive cages of the supported configurations, 16 characters each, compared whole: the
// single-cage model, and the first and second cage of the two-cage model, each in its two
// forms.
constexpr const char* SINGLE_CAGE[] = {"KELMORAN 7RZA   "};
constexpr const char* FIRST_CAGE[] = {"KELMORAN 3MW8 UX", "KELMORAN 3MW8*UX"};
constexpr const char* SECOND_CAGE[] = {"KELMORAN 3MW8 UY", "KELMORAN 3MW8*UY"};

// The lowest auto-revision number of firmware that keeps the serial number.
constexpr std::uint8_t LOWEST_AUTO_REVISION = 2;

// The record's serial-number field: the text from offset 2, zero bytes up to offset 25.
constexpr std::size_t SERIAL_OFFSET = 2;
constexpr std::size_t SERIAL_FIELD = 24;

template <std::size_t N>
Common::list<DevicePtr> cagesOf(const DevicePtr& owner, const char* const (&productIds)[N])
{
    Common::list<DevicePtr> cages;
    for (const char* productId : productIds) {
        Core::DeviceFinder finder(owner);
        finder.AddCriterion(Core::Attribute(TYPE, Core::AttributeValue(Common::string(Cage::ATTR_VALUE_TYPE_DRIVE_CAGE))));
        finder.AddCriterion(Core::Attribute(Cage::ATTR_NAME_PRODUCT_ID, Core::AttributeValue(Common::string(productId))));
        finder.Find(cages, Core::DeviceFinder::DIRECTION_DOWN);
    }
    return cages;
}

// The pass-through to the enclosure: the storage system's handle and the enclosure's target.
ConcreteC5PassThroughDevice passThroughTo(const Core::Device& owner, const Schema::StorageEnclosure& enclosure)
{
    const auto* scsi = dynamic_cast<const ConcreteSCSIDevice*>(&owner);
    return ConcreteC5PassThroughDevice(scsi != nullptr ? scsi->getHandle() : IMHandle(), enclosure.getTargetIndex());
}

bool firmwareKeepsSerialNumber(const Core::Device& owner, const Schema::StorageEnclosure& enclosure)
{
    ConcreteC5PassThroughDevice passThrough = passThroughTo(owner, enclosure);
    std::uint8_t autoRevision = 0;
    ReadAutoRevNumber read(&autoRevision);
    return read.execute(&passThrough) && autoRevision >= LOWEST_AUTO_REVISION;
}

bool supportedCages(const DevicePtr& owner, const DevicePtr& device)
{
    const auto* enclosure = dynamic_cast<const Schema::StorageEnclosure*>(device.get());
    if (enclosure == nullptr) {
        return false;
    }
    const Common::list<DevicePtr> single = cagesOf(owner, SINGLE_CAGE);
    const Common::list<DevicePtr> first = cagesOf(owner, FIRST_CAGE);
    const Common::list<DevicePtr> second = cagesOf(owner, SECOND_CAGE);
    if (single.size() == 1 && first.empty() && second.empty()) {
        return firmwareKeepsSerialNumber(*owner, *enclosure);
    }
    if (!single.empty() || first.size() != 1 || second.size() != 1) {
        return false;
    }
    const DevicePtr firstCage = *first.begin();
    const DevicePtr secondCage = *second.begin();
    Core::DeviceFinder above(firstCage);
    above.AddCriterion(Core::Attribute(TYPE, Core::AttributeValue(Common::string(Enclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))));
    if (above.FindFirst(Core::DeviceFinder::DIRECTION_UP).get() != device.get()) {
        return false;
    }
    if (!firmwareKeepsSerialNumber(*owner, *enclosure)) {
        return false;
    }
    return secondCage->GetParent().get() != device.get() || firstCage->GetParent().get() == device.get();
}

bool changeableSerialNumber(const Core::Device& device)
{
    if (!device.HasAttribute(Enclosure::ATTR_NAME_SERIAL_NUMBER)) {
        return false;
    }
    const std::size_t length = device.GetValueFor(Enclosure::ATTR_NAME_SERIAL_NUMBER).size();
    return length == 0 || (length >= Operation::SHORTEST && length <= Operation::LONGEST);
}

bool isValidSerialNumber(const std::string& text)
{
    return text.size() >= Operation::SHORTEST && text.size() <= Operation::LONGEST &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Upper case; an 11-character number gets one blank so that it fills 12.
std::string normalised(std::string text)
{
    if (text.size() == Operation::LONGEST - 1) {
        text += ' ';
    }
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

class SetStorageEnclosureSerialNumberFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        const DevicePtr owner = findOwningController(device);
        if (!owner || !owner->HasAttributeAndIs(TYPE, STORAGE_SYSTEM)) {
            return notApplicable();
        }
        if (!supportedCages(owner, device)) {
            return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SUPPORTED_DRIVE_CAGE_NOT_FOUND);
        }
        if (!changeableSerialNumber(*device)) {
            return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SERIAL_NUMBER_NOT_CHANGEABLE);
        }
        return Core::FilterReturn();
    }
};

}  // namespace

WriteSetStorageEnclosureSerialNumber::WriteSetStorageEnclosureSerialNumber()
    : WriteOperation(Interface::ConfigMod::StorageEnclosure::OPERATION_WRITE_SET_STORAGE_ENCLOSURE_SERIAL_NUMBER, newFilter<SetStorageEnclosureSerialNumberFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteSetStorageEnclosureSerialNumber::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> serial(new CapabilityClass(Enclosure::ATTR_NAME_SERIAL_NUMBER, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                                    Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_ACTION_ABSOLUTE,
                                                                    Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN));
    serial->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", LONGEST))));
    serial->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(Common::printfText("%u", SHORTEST))));
    const Common::string current =
        device && device->HasAttribute(Enclosure::ATTR_NAME_SERIAL_NUMBER) ? device->GetValueFor(Enclosure::ATTR_NAME_SERIAL_NUMBER) : Common::string();
    serial->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(current), true, true)));
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    root->PublishCapability(serial);
    return root;
}

Core::OperationReturn WriteSetStorageEnclosureSerialNumber::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result;
    if (!HasArgument(Enclosure::ATTR_NAME_SERIAL_NUMBER)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Enclosure::ATTR_NAME_SERIAL_NUMBER, result);
        return result;
    }
    const std::string argument = GetArgumentValueFor(Enclosure::ATTR_NAME_SERIAL_NUMBER).c_str();
    if (!isValidSerialNumber(argument)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Enclosure::ATTR_NAME_SERIAL_NUMBER, result);
        return result;
    }
    const std::string serialNumber = normalised(argument);
    const DevicePtr owner = findOwningController(enclosure.GetParent());
    if (!owner || !owner->HasAttributeAndIs(TYPE, STORAGE_SYSTEM)) {
        return result;
    }
    ConcreteC5PassThroughDevice passThrough = passThroughTo(*owner, enclosure);
    std::array<std::uint32_t, ReadChassisSerialNumber::DATA_LENGTH / 4> record{};
    ReadChassisSerialNumber read(record.data());
    if (!executeCommand(read, passThrough, result) || !result.IsSuccess()) {
        return result;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(record.data());
    std::memset(bytes + SERIAL_OFFSET, 0, SERIAL_FIELD);
    std::memcpy(bytes + SERIAL_OFFSET, serialNumber.data(), serialNumber.size());
    WriteChassisSerialNumber write(record);
    executeCommand(write, passThrough, result);
    // The read-back is sent only after a good write; its data are not examined.
    executeCommand(read, passThrough, result);
    return result;
}

}  // namespace Operations
