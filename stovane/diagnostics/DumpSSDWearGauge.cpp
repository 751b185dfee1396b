#include "diagnostics/DumpSSDWearGauge.h"

#include "interface/DiagnosticRecordNames.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"

#include <array>
#include <cstring>

namespace Diagnostics {

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr const char STRUCTURE_NAME[] = "VANTIS_SSD_WEAR_GAUGE";
constexpr const char MEMBER_TYPE[] = "char []";
constexpr const char SUPPORTED_MEMBER[] = "Supported";
constexpr const char SUPPORTED[] = "TRUE";
constexpr const char NOT_SUPPORTED[] = "FALSE";

// One member copied from a drive attribute, with the prefix that its value constants share cut
// from the front of the text (none for the figures).
struct WearMember {
    const char* name;
    const char* attribute;
    const char* valuePrefix;
};

constexpr WearMember STATUS{"Status", Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_"};
constexpr WearMember SUPPORT{SUPPORTED_MEMBER, Drive::ATTR_NAME_EXINFO_SUPPORTED, "ATTR_VALUE_EXINFO_SUPPORTED_"};

// The members published only when the wear data is supported, in their order.
constexpr std::array<WearMember, 8> SUPPORTED_MEMBERS{{
    {"LogFull", Drive::ATTR_NAME_EXINFO_LOG_FULL, "ATTR_VALUE_EXINFO_LOG_FULL_"},
    {"Utilization", Drive::ATTR_NAME_EXINFO_SSD_UTILIZATION, ""},
    {"RemainingDaysUntilWearout", Drive::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, ""},
    {"PowerOnHours", Drive::ATTR_NAME_EXINFO_POWER_ON_HOURS, ""},
    {"PowerCycles", Drive::ATTR_NAME_EXINFO_POWER_CYCLES, ""},
    {"HasReravTripSSDWearout", Drive::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
     "ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_"},
    {"Has56DayWarning", Drive::ATTR_NAME_EXINFO_HAS_56DAY_WARNING, "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_"},
    {"HasUtilizationWarning", Drive::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING,
     "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_"},
}};

// The attribute's text less as many characters as the prefix holds; a text no longer than
// that gives the empty text.
Common::string memberText(const Core::Device& drive, const WearMember& member)
{
    const Common::string text = drive.GetValueFor(member.attribute);
    const std::size_t cut = std::strlen(member.valuePrefix);
    return text.size() > cut ? text.substr(cut) : Common::string();
}

void appendMember(const DumpRecord& structure, const char* name, const Common::string& text)
{
    AttributeMap map;
    map[Names::ATTR_NAME_NAME] = constantText(name);
    map[Names::ATTR_NAME_TYPE] = constantText(MEMBER_TYPE);
    map[Names::ATTR_NAME_SIZE] = Core::AttributeValue(static_cast<unsigned int>(text.size()));
    map[Names::ATTR_NAME_VALUE] = Core::AttributeValue(text);
    appendRecord(structure, Names::ATTR_NAME_MEMBER, map);
}

void appendWhenPresent(const DumpRecord& structure, const Core::Device& drive, const WearMember& member)
{
    if (drive.HasAttribute(member.attribute)) {
        appendMember(structure, member.name, memberText(drive, member));
    }
}

} // namespace

void dumpSSDWearGauge(Core::Device& drive, DumpRecord record)
{
    const DumpRecord structure = appendStructureRecord(record, STRUCTURE_NAME);
    appendWhenPresent(structure, drive, STATUS);
    const Common::string supported =
        drive.HasAttribute(SUPPORT.attribute) ? memberText(drive, SUPPORT) : Common::string(NOT_SUPPORTED);
    appendMember(structure, SUPPORTED_MEMBER, supported);
    if (supported != SUPPORTED) {
        return;
    }
    for (const WearMember& member : SUPPORTED_MEMBERS) {
        appendWhenPresent(structure, drive, member);
    }
}

} // namespace Diagnostics
