/*
 * Gives devices the texts that a user reads, by pairing a device with a rule function and an
 * attribute name. The visit methods call publishNamed, which runs the rule on the device's shared
 * pointer and hands the text to Publish::text. The rules are static and keep no state, so visits
 * do not depend on one another. The array label is worked out here from the array number, and a
 * failed controller borrows the rule of the array controller.
 */
#include "operations/controller_info/PresentationReads.h"

#include "common/NumberParsing.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/AttributePublishing.h"

namespace Operations {

namespace {

namespace Presentation = Interface::PresentationMod;

constexpr std::uint16_t LETTERS = 26;

using NamingRule = Common::string (*)(const Common::shared_ptr<Core::Device>&);

// Publishes the rule's text for the device; an empty text publishes nothing.
void publishNamed(Core::Device& device, const char* name, NamingRule rule)
{
    // The rules take a shared pointer while a visit gets a plain reference, so the pointer is
    // fetched from the device itself.
    Publish::text(device, name, rule(device.GetSharedPtr()));
}

} // namespace

Core::OperationReturn ReadArrayControllerPresentation::visit(Schema::ArrayController& controller)
{
    publishNamed(controller, Presentation::ArrayController::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

Core::OperationReturn ReadArrayPresentation::visit(Schema::Array& array)
{
    publishNamed(array, Presentation::Array::ATTR_NAME_ARRAY_LABEL, getArrayLabel);
    return Core::OperationReturn();
}

// Builds the label from its last letter to its first, as in spreadsheet columns: there is no zero
// digit, so "Z" is followed by "AA".
Common::string ReadArrayPresentation::getArrayLabel(const Common::shared_ptr<Core::Device>& device)
{
    const char* numberName = Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER;
    // The null test must stay first, since the attribute test goes through the pointer.
    if (!device || !device->HasAttribute(numberName))
        return Common::string();
    auto number = Common::toNumber<std::uint16_t>(device->GetValueFor(numberName));
    Common::string label;
    while (true) {
        // The new letter goes in front, because the remainder gives the rightmost letter still
        // missing.
        label = Common::string(static_cast<char>('A' + number % LETTERS)) + label;
        if (number < LETTERS)
            return label;
        // Taking one off makes up for the missing zero digit. Number 26 gives "A", then 26 / 26 -
        // 1 = 0 gives another "A", so "AA"; 701 gives "Z", then 25, so "ZZ". The number is at
        // least 26 here, so the quotient is at least 1 and the subtraction cannot wrap.
        number = static_cast<std::uint16_t>(number / LETTERS - 1);
    }
}

Core::OperationReturn ReadFailedArrayControllerPresentation::visit(Schema::FailedArrayController& controller)
{
    publishNamed(controller, Presentation::FailedArrayController::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

Common::string ReadFailedArrayControllerPresentation::getMarketingName(const Common::shared_ptr<Core::Device>& device)
{
    return ReadArrayControllerPresentation::getMarketingName(device);
}

Core::OperationReturn ReadHostBusAdapterPresentation::visit(Schema::HostBusAdapter& adapter)
{
    publishNamed(adapter, Presentation::HostBusAdapter::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

Core::OperationReturn ReadHostBusAdapterPresentation::visit(Schema::NonVantisController& controller)
{
    publishNamed(controller, Presentation::HostBusAdapter::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

Core::OperationReturn ReadPhysicalDrivePresentation::visit(Schema::PhysicalDrive& drive)
{
    publishNamed(drive, Presentation::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, getMarketingBlocks);
    publishNamed(drive, Presentation::PhysicalDrive::ATTR_NAME_LOCATION_HINT, getLocationHint);
    return Core::OperationReturn();
}

// Unlike the other drive type, this one gets no location hint.
Core::OperationReturn ReadPhysicalDrivePresentation::visit(Schema::NonVantisPhysicalDrive& drive)
{
    publishNamed(drive, Presentation::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, getMarketingBlocks);
    return Core::OperationReturn();
}

Core::OperationReturn ReadSEPPresentation::visit(Schema::SEP& sep)
{
    publishNamed(sep, Presentation::SEP::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

Core::OperationReturn ReadStorageEnclosurePresentation::visit(Schema::StorageEnclosure& enclosure)
{
    publishNamed(enclosure, Presentation::StorageEnclosure::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

Core::OperationReturn ReadStorageSystemPresentation::visit(Schema::StorageSystem& storageSystem)
{
    publishNamed(storageSystem, Presentation::StorageSystem::ATTR_NAME_MARKETING_NAME, getMarketingName);
    return Core::OperationReturn();
}

} // namespace Operations
