#include "common/AttributeDisplayValue.h"

#include <algorithm>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "common/SizeConversion.h"
#include "interface/StorageModNames.h"

namespace Common {

namespace {

namespace ArrayController = Interface::StorageMod::ArrayController;
namespace Array = Interface::StorageMod::Array;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace PhysicalDrive = Interface::StorageMod::PhysicalDrive;

constexpr char KEY_MB[] = "STR_MB";
constexpr char KEY_DISABLED[] = "STR_DISABLED";
constexpr char KEY_UNITS_MINUTES[] = "STR_UNITS_MINUTES";
constexpr char DELAY_DISABLED[] = "0";
constexpr char NO_FREE_SPACE[] = "0";
// Free space below this many MB shows as none.
constexpr double SMALLEST_FREE_MB = 15.0;
// A fraction of an MB above this rounds the array's free space up.
constexpr double FREE_MB_ROUNDING = 0.49;
constexpr int WHOLE_PERCENT_DECIMALS = 0;
constexpr int EXTENDED_PERCENT_DECIMALS = 2;

enum class Rule {
    Unchanged,
    OneBased,
    AutoBlocks,
    FreeSpace,
    TotalBlocks,
    Delay,
    CacheSize,
    WholePercent,
    ExtendedPercent,
};

struct NamedRule {
    const char* name;
    Rule rule;
};

constexpr NamedRule NAMED_RULES[] = {
    {Interface::StorageMod::StorageSystem::ATTR_NAME_BOX_NAME, Rule::Unchanged},
    {LogicalDrive::ATTR_NAME_SECTORS, Rule::Unchanged},
    {LogicalDrive::ATTR_NAME_DRIVE_NUMBER, Rule::OneBased},
    {ArrayController::ATTR_NAME_IO_SLOT, Rule::OneBased},
    {Interface::StorageMod::DriveCage::ATTR_NAME_BUS, Rule::OneBased},
    {PhysicalDrive::ATTR_NAME_SCSI_BUS, Rule::OneBased},
    {ArrayController::ATTR_NAME_HBA_PORT, Rule::OneBased},
    {LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, Rule::AutoBlocks},
    {LogicalDrive::ATTR_NAME_STRIPE_SIZE, Rule::AutoBlocks},
    {Interface::StorageMod::DiskExtent::ATTR_NAME_DISK_EXTENT_SIZE, Rule::AutoBlocks},
    {Array::ATTR_NAME_FREE_BLOCKS, Rule::FreeSpace},
    {PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS, Rule::TotalBlocks},
    {ArrayController::ATTR_NAME_MNP_DELAY, Rule::Delay},
    {ArrayController::ATTR_NAME_CACHE_SIZE_READ, Rule::CacheSize},
    {ArrayController::ATTR_NAME_CACHE_SIZE_WRITE, Rule::CacheSize},
    {ArrayController::ATTR_NAME_CONTROLLER_MEMORY_SIZE, Rule::CacheSize},
    {ArrayController::ATTR_NAME_CACHE_SIZE_TOTAL, Rule::CacheSize},
    {ArrayController::ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, Rule::CacheSize},
    {ArrayController::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, Rule::CacheSize},
    {PhysicalDrive::ATTR_NAME_ERASE_PERCENT_COMPLETE, Rule::WholePercent},
    {LogicalDrive::ATTR_NAME_EXPAND_PERCENT_COMPLETE, Rule::WholePercent},
    {LogicalDrive::ATTR_NAME_REBUILD_PERCENT_COMPLETE, Rule::WholePercent},
    {LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, Rule::WholePercent},
    {LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, Rule::ExtendedPercent},
};

// The rule of a named attribute; nullptr for names without one.
const NamedRule* findRule(const Common::string& attributeName)
{
    const auto found = std::find_if(std::begin(NAMED_RULES), std::end(NAMED_RULES),
                                    [&attributeName](const NamedRule& row) { return attributeName == row.name; });
    return found == std::end(NAMED_RULES) ? nullptr : found;
}

// The mapper's text for the key; the key itself without a mapper.
Common::string mappedText(const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper, const Common::string& key)
{
    return mapper ? mapper->getString(key) : key;
}

// Whole MB of an array's free space; a fraction above FREE_MB_ROUNDING rounds up.
Common::string arrayFreeSpaceText(const Common::string& blocks,
                                  const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
{
    int unit = UNIT_MB;
    const double megabytes = convertBlocksText(blocks, unit, SIZE_MODE_PLAIN);
    auto whole = static_cast<long long>(megabytes);
    if (megabytes - static_cast<double>(whole) > FREE_MB_ROUNDING) {
        ++whole;
    }
    return Common::printfText("%lld", whole) + " " + mappedText(mapper, Common::string(KEY_MB));
}

Common::string freeSpaceText(const Common::string& value, const Common::string& deviceType,
                             const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
{
    const double megabytes = stringToDouble(value) * static_cast<double>(BLOCK_BYTES) / 1024 / 1024;
    const Common::string blocks = megabytes < SMALLEST_FREE_MB ? Common::string(NO_FREE_SPACE) : value;
    if (deviceType == Array::ATTR_VALUE_TYPE_ARRAY) {
        return arrayFreeSpaceText(blocks, mapper);
    }
    return formatBlocksText(blocks, SIZE_MODE_PLAIN);
}

Common::string totalBlocksText(const Common::string& value, const Common::string& deviceType)
{
    if (deviceType == PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {
        return formatBlocksText(value, SIZE_MODE_MARKETED);
    }
    return value;
}

Common::string delayText(const Common::string& value, const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
{
    if (value == DELAY_DISABLED) {
        return mappedText(mapper, Common::string(KEY_DISABLED));
    }
    return value + " " + mappedText(mapper, Common::string(KEY_UNITS_MINUTES));
}

Common::string applyRule(Rule rule, const Common::string& value, const Common::string& deviceType,
                         const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
{
    switch (rule) {
    case Rule::Unchanged:
        return value;
    case Rule::OneBased:
        return incrementNumberText(value);
    case Rule::AutoBlocks:
        return formatBlocksText(value, SIZE_MODE_PLAIN);
    case Rule::FreeSpace:
        return freeSpaceText(value, deviceType, mapper);
    case Rule::TotalBlocks:
        return totalBlocksText(value, deviceType);
    case Rule::Delay:
        return delayText(value, mapper);
    case Rule::CacheSize:
        return formatSizeText(value, UNIT_BLOCKS, SIZE_MODE_PLAIN);
    case Rule::WholePercent:
        return formatPercentText(value, WHOLE_PERCENT_DECIMALS);
    case Rule::ExtendedPercent:
        return formatPercentText(value, EXTENDED_PERCENT_DECIMALS);
    }
    return value;
}

} // namespace

Common::string formatAttributeDisplayValue(const Common::string& attributeName, const Common::string& value,
                                           const Common::string& deviceType,
                                           const Common::shared_ptr<QVYUDCOMMON::StringMapper>& mapper)
{
    const NamedRule* named = findRule(attributeName);
    if (named != nullptr) {
        return applyRule(named->rule, value, deviceType, mapper);
    }
    return mappedText(mapper, value);
}

Common::string incrementNumberText(const Common::string& value)
{
    const auto number = Common::toNumber<std::uint32_t>(value);
    return Common::printfText("%u", static_cast<std::uint32_t>(number + 1u));
}

Common::string formatPercentText(const Common::string& value, int decimals)
{
    // The percentage is held in single precision; a number beyond its range becomes infinite.
    const double number = stringToDouble(value);
    const double percent = std::fabs(number) <= FLT_MAX ? static_cast<double>(static_cast<float>(number))
                                                        : std::copysign(HUGE_VAL, number);
    return Common::printfText("%.*f", decimals, percent) + "%";
}

} // namespace Common
