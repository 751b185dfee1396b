#include "cli/ldcache/CachingLunLimits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/NumberParsing.h"
#include "common/SizeConversion.h"
#include "common/SizeUnits.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace Capability = Interface::MAVEMod::Capability;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

constexpr const char MAXIMUM_SUFFIX[] = "_MAX";
constexpr const char MINIMUM_SUFFIX[] = "_MIN";
constexpr const char DEFAULT_SIZE[] = "default";
constexpr unsigned BLOCKS_PER_MB_SHIFT = 11;

std::string textOf(const Common::shared_ptr<Core::Capability>& node, const char* name)
{
    return std::string(node->GetValueFor(name).c_str());
}

std::string lookup(const CachingLunLimits::Table& table, const std::string& key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

bool allDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

unsigned number(const std::string& text) { return Common::toNumber<unsigned>(Common::string(text.c_str())); }

bool limitFits(const CachingLunLimits::Table& limits, const std::string& level, const std::string& typed)
{
    if (typed == "?" || !allDigits(typed)) {
        return false;
    }
    const unsigned value = number(typed);
    if (limits.count(level + MAXIMUM_SUFFIX) == 0) {
        return value >= COMMAND_LIMIT_MINIMUM && value <= COMMAND_LIMIT_MAXIMUM;
    }
    return value >= number(lookup(limits, level + MINIMUM_SUFFIX)) &&
           value <= number(lookup(limits, level + MAXIMUM_SUFFIX));
}

void takeRange(CachingLunLimits::Table& limits, const std::string& level, const Common::shared_ptr<Core::Capability>& entry)
{
    limits[level + MAXIMUM_SUFFIX] = textOf(entry, Capability::ATTR_NAME_MAXIMUM_VALUE);
    limits[level + MINIMUM_SUFFIX] = textOf(entry, Capability::ATTR_NAME_MINIMUM_VALUE);
}

double blockCount(const std::string& text) { return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr); }

} // namespace

void CachingLunLimits::collect(const std::string& level, const Common::shared_ptr<Core::Capability>& levelEntry)
{
    for (auto entry = levelEntry->BeginCapability(); entry != levelEntry->EndCapability(); ++entry) {
        const Common::shared_ptr<Core::Capability>& child = *entry;
        if (child->BeginAttribute() == child->EndAttribute()) {
            continue;
        }
        if (child->HasAttribute(Capability::ATTR_NAME_ATTRIBUTE_NAME) &&
            textOf(child, Capability::ATTR_NAME_ATTRIBUTE_NAME) == LogicalDrive::ATTR_NAME_USEABLE_BLOCKS) {
            m_sizeMaximum[level] = textOf(child, Capability::ATTR_NAME_MAXIMUM_VALUE);
            m_sizeMinimum[level] = textOf(child, Capability::ATTR_NAME_MINIMUM_VALUE);
        }
        if (child->HasAttribute(LogicalDrive::ATTR_NAME_MAX_LU_WRITE_COMMANDS)) {
            takeRange(m_writeLimits, level, child);
        }
        if (child->HasAttribute(LogicalDrive::ATTR_NAME_MAX_LU_READ_COMMANDS)) {
            takeRange(m_readLimits, level, child);
        }
        for (auto value = child->BeginCapability(); value != child->EndCapability(); ++value) {
            m_defaultSize[level] = textOf(*value, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS);
        }
    }
}

bool CachingLunLimits::readLimitFits(const std::string& level, const std::string& typed) const
{
    return limitFits(m_readLimits, level, typed);
}

bool CachingLunLimits::writeLimitFits(const std::string& level, const std::string& typed) const
{
    return limitFits(m_writeLimits, level, typed);
}

std::string CachingLunLimits::minimumBlocks(const std::string& level) const { return lookup(m_sizeMinimum, level); }

std::string CachingLunLimits::maximumBlocks(const std::string& level) const { return lookup(m_sizeMaximum, level); }

std::string CachingLunLimits::defaultBlocks(const std::string& level) const { return lookup(m_defaultSize, level); }

std::string megabytesText(const std::string& blocks)
{
    int unit = Common::UNIT_MB;
    const double value =
        std::trunc(Common::convertBlocksText(Common::string(blocks.c_str()), unit, Common::SIZE_MODE_PLAIN));
    constexpr double LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr double HIGHEST = std::numeric_limits<std::int32_t>::max();
    return std::to_string(static_cast<std::int32_t>(std::clamp(value, LOWEST, HIGHEST)));
}

SizeCheck resolveCachingLunSize(std::string& size, const CachingLunLimits& limits, const std::string& level)
{
    if (size == DEFAULT_SIZE) {
        size = megabytesText(limits.defaultBlocks(level));
    } else if (!allDigits(size)) {
        return SizeCheck::NOT_A_NUMBER;
    }
    const std::uint64_t blocks = Common::stringToInt64(Common::string(size.c_str())) << BLOCKS_PER_MB_SHIFT;
    size = std::to_string(blocks);
    const double wanted = blockCount(size);
    if (wanted < blockCount(limits.minimumBlocks(level)) || wanted > blockCount(limits.maximumBlocks(level))) {
        return SizeCheck::OUT_OF_RANGE;
    }
    return SizeCheck::FITS;
}
