#include <algorithm>
#include <cstdint>
#include <string>

#include "cli/create/CCreateOp.h"
#include "cli/create/CreateNames.h"
#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/TextWrap.h"
#include "common/NumberParsing.h"
#include "interface/LogicalDriveCreationNames.h"

namespace {

using namespace CreateNames;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Pairs = CMFacade::ParameterPairs;

constexpr const char RAPID_NOT_SUPPORTED[] = "Rapid Parity Initialization is not supported for the specified RAID value";
constexpr const char RENAMED_ARRAYS[] = "Creation of this logical drive has caused array letters to become renamed.";
constexpr const char WARNING_PREFIX[] = "Warning: ";
constexpr std::int32_t CREATE_ERROR_CODE = 1;

namespace Creation = Interface::ConfigMod::LogicalDrive;

// A creation whose logical drives the controller took before a later step failed names them
// and the step, so that nobody creates them a second time.
constexpr const char CREATED_PREFIX[] = "The command created ";
constexpr const char LOGICAL_DRIVE_WORD[] = "logicaldrive ";
constexpr const char DETAILS_ADVICE[] = ". Use the \"show\" command on devices to show additional details about the configuration.";

struct FailedStepText {
    const char* step;
    const char* text;
};

constexpr const char NEXT_VOLUME_FAILED[] = ", but could not create the next logical drive";

constexpr FailedStepText FAILED_STEPS[] = {
    {Creation::ATTR_VALUE_FAILED_CREATION_STEP_CACHE_SETTING, ", but could not set its array accelerator"},
    {Creation::ATTR_VALUE_FAILED_CREATION_STEP_READ_BACK, ", but could not read its configuration back"},
    {Creation::ATTR_VALUE_FAILED_CREATION_STEP_NEXT_VOLUME, NEXT_VOLUME_FAILED},
    {Creation::ATTR_VALUE_FAILED_CREATION_STEP_DEFAULT_SETTINGS, ", but could not restore the controller's default settings"},
};

void setArguments(Core::DeviceOperation& operation, const Pairs& pairs)
{
    for (const auto& [name, value] : pairs) {
        if (value == DEFAULT_VALUE) {
            continue;
        }
        operation.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(name.c_str(), Core::AttributeValue(value.c_str()))));
    }
}

// The lowest logical-drive number of the array; -1 when it has none.
std::int32_t lowestLogicalDrive(const DevicePtr& array)
{
    std::int32_t lowest = -1;
    for (auto child = array->BeginChild(); child != array->EndChild(); ++child) {
        if (!Facade::DeviceQueries::isOfType(*child, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            continue;
        }
        const std::int32_t number = Common::toNumber<unsigned short>(Facade::DeviceQueries::valueOf(*child, Volume::ATTR_NAME_DRIVE_NUMBER));
        if (lowest < 0 || number < lowest) {
            lowest = number;
        }
    }
    return lowest;
}

// "logicaldrive 2, logicaldrive 4" for the numbers "1,3": the names count from 1.
std::string createdDriveNames(const std::string& numbers)
{
    std::string names;
    std::size_t start = 0;
    while (start <= numbers.size()) {
        const std::size_t end = std::min(numbers.find(',', start), numbers.size());
        const unsigned long number = Common::toNumber<unsigned long>(Common::string(numbers.substr(start, end - start).c_str()));
        names += (names.empty() ? "" : ", ") + std::string(LOGICAL_DRIVE_WORD) + std::to_string(number + 1);
        start = end + 1;
    }
    return names;
}

std::string partialCreationMessage(const Core::OperationReturn& result)
{
    const Common::string step = result.GetValueFor(Creation::ATTR_NAME_FAILED_CREATION_STEP);
    const char* stepText = NEXT_VOLUME_FAILED;
    for (const FailedStepText& known : FAILED_STEPS) {
        if (step == known.step) {
            stepText = known.text;
        }
    }
    return CREATED_PREFIX + createdDriveNames(result.GetValueFor(Creation::ATTR_NAME_CREATED_DRIVE_NUMBERS).c_str()) + stepText +
           DETAILS_ADVICE;
}

} // namespace

bool CCreateOp::createLogicalDrive(const Common::shared_ptr<Core::Device>& array)
{
    Pairs main{{Volume::ATTR_NAME_RAID, m_raid},
               {Volume::ATTR_NAME_PARITY_INITIALIZATION_METHOD, m_parityInitMethod},
               {Volume::ATTR_NAME_PARITY_GROUP_COUNT, m_parityGroups},
               {Volume::ATTR_NAME_STRIPE_SIZE, m_stripSize},
               {Volume::ATTR_NAME_SECTORS, m_sectors},
               {Volume::ATTR_NAME_USEABLE_BLOCKS, m_size}};
    Pairs accelerator{{Volume::ATTR_NAME_ARRAY_ACCELERATOR, m_arrayAccelerator}};
    if (CError::m_nErrorCode != 0) {
        return false;
    }
    // Processed apart, so a query on the accelerator is answered before the others.
    if (!m_facade.processOperationOptions(array, CREATE_LOGICAL_DRIVE, accelerator) ||
        !m_facade.processOperationOptions(array, CREATE_LOGICAL_DRIVE, main)) {
        return false;
    }
    if (!m_facade.isParityInitializationMethodValid(m_parityInitMethod, main)) {
        CError::reportError(RAPID_NOT_SUPPORTED, "", CREATE_ERROR_CODE);
        return false;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = array->GetOperation(CREATE_LOGICAL_DRIVE);
    setArguments(*operation, accelerator);
    setArguments(*operation, main);
    const std::uint16_t arrayNumber =
        Common::toNumber<unsigned short>(Facade::DeviceQueries::valueOf(array, StorageMod::Array::ATTR_NAME_ARRAY_NUMBER));
    const Core::OperationReturn result = array->PerformOperation(operation);
    if (arrayNumber != 0 && result.HasAttribute(Volume::ATTR_NAME_DRIVE_NUMBER)) {
        const auto newDrive =
            static_cast<std::int32_t>(Common::toNumber<unsigned long>(result.GetValueFor(Volume::ATTR_NAME_DRIVE_NUMBER)));
        warnOfRenamedArrays(array, arrayNumber, newDrive);
    }
    if (!result.IsSuccess() && result.HasAttribute(Creation::ATTR_NAME_CREATED_DRIVE_NUMBERS)) {
        CError::reportError(partialCreationMessage(result), CMFacade::unreadReadsDetail(result), CREATE_ERROR_CODE);
    } else {
        m_facade.checkOperationReturn(result);
    }
    return CError::m_nErrorCode == 0;
}

// Warns when the new logical drive got a lower number than the first logical drive of an
// array numbered below its own, nearest array first.
void CCreateOp::warnOfRenamedArrays(const Common::shared_ptr<Core::Device>& array, std::uint16_t arrayNumber,
                                    std::int32_t newDrive) const
{
    const DevicePtr controller = array->GetParent();
    for (std::int32_t number = arrayNumber - 1; number >= 0; --number) {
        const DevicePtr earlier = Facade::DeviceQueries::findFirstBelow(
            controller, {{Device::ATTR_NAME_TYPE, Common::string(StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)},
                         {StorageMod::Array::ATTR_NAME_ARRAY_NUMBER, Common::string(std::to_string(number).c_str())}});
        if (!earlier) {
            continue;
        }
        if (lowestLogicalDrive(earlier) > newDrive) {
            m_printer.printPadded("\n" + wrapText(RENAMED_ARRAYS, WARNING_PREFIX, MESSAGE_WIDTH) + "\n\n", 0);
            return;
        }
    }
}
