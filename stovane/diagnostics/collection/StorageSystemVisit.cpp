#include "diagnostics/DumpReplyFields.h"
#include "diagnostics/collection/StorageSystemVisit.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "core/DeviceFinder.h"
#include "diagnostics/CacheConfigStatusDump.h"
#include "diagnostics/ControllerParametersDump.h"
#include "diagnostics/ControllerStatusDumps.h"
#include "diagnostics/DumpAccessListEntries.h"
#include "diagnostics/DumpDecorations.h"
#include "diagnostics/DumpHostModes.h"
#include "diagnostics/HandBuiltMembers.h"
#include "diagnostics/RedundantControllerParametersDump.h"
#include "diagnostics/StructureDump.h"
#include "diagnostics/StructurePublisher.h"
#include "diagnostics/SurfaceStatusDump.h"
#include "diagnostics/records/CommandErrorRecord.h"
#include "diagnostics/records/ValueFormatters.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "interface/StorageSystemDiagnosticNames.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

#include <array>
#include <cstdint>

namespace Diagnostics {

namespace {

namespace Records = Interface::DiagnosticMod::AttributeComposite;
namespace Meaning = Interface::DiagnosticMod::StorageSystem;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr char BOX_PARAMETERS[] = "EXTERNAL_BOX_PARAMETERS";
constexpr char CONNECTION_NAMES[] = "CONNECTION_NAME_INTIATORID_ENTRIES";
constexpr char ENTRY_TYPE[] = "CONNECTION_NAME_INITIATORID_PAIR []";
constexpr char WORD_TYPE[] = "WORD";

// The connection-name reply: a 16-bit count, then 32-byte entries of a 16-character name and
// a 16-byte initiator identifier (a world-wide name in its first 8 bytes on SAS and Fibre
// Channel).
constexpr std::uint32_t CONNECTION_REPLY_SIZE = 2048;
constexpr std::uint32_t ENTRIES_OFFSET = 2;
constexpr std::uint32_t ENTRY_SIZE = 32;
constexpr std::uint32_t NAME_SIZE = 16;
constexpr std::uint32_t INITIATOR_OFFSET = 16;
constexpr std::uint32_t INITIATOR_SIZE = 16;
constexpr std::uint32_t WWN_SIZE = 8;

// The enclosure-status units: eight per member, a byte each or (sensors) a word each.
constexpr unsigned UNITS = 8;

struct StatusBit {
    std::uint8_t position;
    const char* whenSet;
    bool setWarns;
    const char* whenClear;
    bool clearWarns;
};

struct StatusMember {
    const char* member;
    std::uint32_t offset;
    std::uint32_t width;
    const char* attribute;
    std::array<StatusBit, 3> bits;
};

const StatusMember STATUS_MEMBERS[] = {
    {"bFanStatus", 0, 1, Meaning::ATTR_NAME_FAN_STATUS,
     {{{5, Meaning::ATTR_VALUE_FAN_STATUS_ALARMS_ENABLED, false, Meaning::ATTR_VALUE_FAN_STATUS_ALARMS_DISABLED, true},
       {6, Meaning::ATTR_VALUE_FAN_STATUS_INSTALLED, false, Meaning::ATTR_VALUE_FAN_STATUS_NOT_INSTALLED, false},
       {7, Meaning::ATTR_VALUE_FAN_STATUS_FAULT, true, Meaning::ATTR_VALUE_FAN_STATUS_NO_FAULT, false}}}},
    {"bPowerSupplyStatus", 8, 1, Meaning::ATTR_NAME_POWER_SUPPLY_STATUS,
     {{{5, Meaning::ATTR_VALUE_POWER_SUPPLY_STATUS_ALARMS_ENABLED, false,
        Meaning::ATTR_VALUE_POWER_SUPPLY_STATUS_ALARMS_DISABLED, true},
       {6, Meaning::ATTR_VALUE_POWER_SUPPLY_STATUS_INSTALLED, false, Meaning::ATTR_VALUE_POWER_SUPPLY_STATUS_NOT_INSTALLED,
        false},
       {7, Meaning::ATTR_VALUE_POWER_SUPPLY_STATUS_FAULT, true, Meaning::ATTR_VALUE_POWER_SUPPLY_STATUS_NO_FAULT, false}}}},
    {"bVoltageRegulatorModuleStatus", 16, 1, Meaning::ATTR_NAME_VOLTAGE_REGULATOR_MODULE_STATUS,
     {{{5, Meaning::ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_ALARMS_ENABLED, false,
        Meaning::ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_ALARMS_DISABLED, true},
       {6, Meaning::ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_INSTALLED, false,
        Meaning::ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_NOT_INSTALLED, false},
       {7, Meaning::ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_FAULT, true,
        Meaning::ATTR_VALUE_VOLTAGE_REGULATOR_MODULE_STATUS_NO_FAULT, false}}}},
    {"wTemperatureSensorStatus", 28, 2, Meaning::ATTR_NAME_TEMPERATURE_SENSOR_STATUS,
     {{{13, Meaning::ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_ALARMS_ENABLED, false,
        Meaning::ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_ALARMS_DISABLED, true},
       {14, Meaning::ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_INSTALLED, false,
        Meaning::ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_NOT_INSTALLED, false},
       {15, Meaning::ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_FAULT, true,
        Meaning::ATTR_VALUE_TEMPERATURE_SENSOR_STATUS_NO_FAULT, false}}}},
};

// A unit's status as the controller sent it: a byte, or a little-endian word.
std::uint32_t unitStatus(const std::uint8_t* reply, const StatusMember& member, unsigned unit)
{
    const std::uint8_t* at = reply + member.offset + unit * member.width;
    return member.width == 1 ? at[0] : static_cast<std::uint32_t>(at[0] | (at[1] << 8));
}

DumpRecord unitEntry(const StatusMember& member, unsigned unit, std::uint32_t status)
{
    const DumpRecord entry = makeIndexEntry(static_cast<std::uint16_t>(unit), nullptr, nullptr);
    const char* warning = Records::ATTR_VALUE_STATUS_WARNING;
    for (const StatusBit& bit : member.bits) {
        const bool set = (status & (1u << bit.position)) != 0;
        entry->PublishAttributeComposite(makeBitEntry(bit.position, metaValue(member.attribute, set ? bit.whenSet : bit.whenClear),
                                                      (set ? bit.setWarns : bit.clearWarns) ? warning : nullptr));
    }
    return entry;
}

// Every unit whose status is not zero gets its entry under its member.
void decodeEnclosureStatus(const std::uint8_t* reply, const DumpRecord& structure)
{
    for (const StatusMember& member : STATUS_MEMBERS) {
        for (unsigned unit = 0; unit < UNITS; ++unit) {
            const std::uint32_t status = unitStatus(reply, member, unit);
            if (status == 0) {
                continue;
            }
            const DumpRecord entry = unitEntry(member, unit, status);
            const DumpRecord target = findStructureMember(structure, member.member);
            if (target) {
                target->PublishAttributeComposite(entry);
            }
        }
    }
}

void dumpEnclosureStatus(TOLKDevice& device, const DumpRecord& record)
{
    SenseControllerCommand<SenseExternalBoxParametersTrait> box;
    if (!readWholeStructure(box, device)) {
        Operations::publishCommandError(box, BOX_PARAMETERS, record, nullptr);
        return;
    }
    const DumpRecord structure = appendStructureRecord(record, BOX_PARAMETERS);
    publishStructureMember(BOX_PARAMETERS, box.data(), box.size(), structure);
    decodeEnclosureStatus(box.data(), structure);
}

DumpRecord appendSizedMember(const DumpRecord& parent, const char* type, const char* name, unsigned char size,
                             std::uint32_t offset, const Common::string& value)
{
    AttributeMap map = namedMember(name, type);
    map[Records::ATTR_NAME_SIZE] = Core::AttributeValue(size);
    map[Records::ATTR_NAME_OFFSET] = Core::AttributeValue(offset);
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(value);
    return appendRecord(parent, Records::ATTR_NAME_MEMBER, map);
}

void appendConnectionEntry(const DumpRecord& array, const std::uint8_t* entry, std::uint32_t index, bool worldWideNames)
{
    const DumpRecord instance = appendInstanceRecord(array, index * ENTRY_SIZE);
    appendSizedMember(instance, MemberTypeName::CHARACTERS, "bConnectionName", static_cast<unsigned char>(NAME_SIZE), 0,
                      formatCharacters(entry, NAME_SIZE));
    const std::uint8_t* initiator = entry + INITIATOR_OFFSET;
    AttributeMap map = namedMember("initiatorID", MemberTypeName::CHARACTERS);
    map[Records::ATTR_NAME_SIZE] = Core::AttributeValue(INITIATOR_SIZE);
    map[Records::ATTR_NAME_OFFSET] = Core::AttributeValue(INITIATOR_OFFSET);
    map[Records::ATTR_NAME_VALUE] = Core::AttributeValue(worldWideNames ? formatHexDigits(initiator, WWN_SIZE)
                                                                        : formatCharacters(initiator, INITIATOR_SIZE));
    appendRecord(instance, Records::ATTR_NAME_MEMBER, map);
}

// The entries the connection-name reply holds of those its count names.
std::uint32_t connectionEntries(const std::uint8_t* reply, std::size_t size)
{
    const auto count = static_cast<std::uint16_t>(reply[0] | (reply[1] << 8));
    const auto held = static_cast<std::uint32_t>(size < ENTRIES_OFFSET ? 0 : (size - ENTRIES_OFFSET) / ENTRY_SIZE);
    return count < held ? count : held;
}

// Whether the connection-name reply holds together: each name of the entries it holds printable.
bool connectionNamesHold(const std::uint8_t* reply, std::size_t size)
{
    const std::uint32_t entries = connectionEntries(reply, size);
    for (std::uint32_t i = 0; i < entries; ++i) {
        if (!ReplyConsistency::isPrintableText(reinterpret_cast<const char*>(reply + ENTRIES_OFFSET + i * ENTRY_SIZE),
                                               NAME_SIZE)) {
            return false;
        }
    }
    return true;
}

// The table of connection names; a reply that does not hold together is marked and given as
// its error record.
void dumpConnectionNames(TOLKDevice& device, const DumpRecord& record, bool worldWideNames)
{
    SenseControllerCommand<ReadServerNameTrait> names(CONNECTION_REPLY_SIZE);
    if (!readCheckedStructure(names, device, connectionNamesHold)) {
        Operations::publishCommandError(names, CONNECTION_NAMES, record, nullptr);
        return;
    }
    AttributeMap map;
    map[Records::ATTR_NAME_NAME] = constantText(CONNECTION_NAMES);
    map[Records::ATTR_NAME_SIZE] = Core::AttributeValue(CONNECTION_REPLY_SIZE);
    const DumpRecord structure = appendRecord(record, Records::ATTR_NAME_STRUCTURE, map);
    const std::uint8_t* reply = names.data();
    const auto count = static_cast<std::uint16_t>(reply[0] | (reply[1] << 8));
    appendSizedMember(structure, WORD_TYPE, "wNumberEntries", 2, 0, formatWordValue(&count));

    AttributeMap arrayMap = namedMember("connectionNameWWNPair", ENTRY_TYPE);
    arrayMap[Records::ATTR_NAME_SIZE] = Core::AttributeValue(ENTRY_SIZE);
    arrayMap[Records::ATTR_NAME_OFFSET] = Core::AttributeValue(ENTRIES_OFFSET);
    const DumpRecord array = appendRecord(structure, Records::ATTR_NAME_MEMBER_STRUCTURE, arrayMap);
    const std::uint32_t entries = connectionEntries(reply, names.size());
    for (std::uint32_t i = 0; i < entries; ++i) {
        appendConnectionEntry(array, reply + ENTRIES_OFFSET + i * ENTRY_SIZE, i, worldWideNames);
    }
}

Common::shared_ptr<Core::Device> firstController(Schema::StorageSystem& system)
{
    Core::DeviceFinder finder(system.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Common::string(Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool accepts(Core::Filter&& filter, Schema::StorageSystem& system)
{
    return filter.Apply(system.GetSharedPtr()).m_available;
}

} // namespace

void collectStorageSystem(Schema::StorageSystem& system, const DumpRecord& record, Core::OperationReturn& result)
{
    auto& tolk = static_cast<TOLKDevice&>(system);
    auto& scsi = static_cast<SCSIDevice&>(system);
    const Common::shared_ptr<Core::Device> controller = firstController(system);
    const Common::string busType = controller ? controller->GetValueFor(Controller::ATTR_NAME_BUS_TYPE) : Common::string();
    const bool zoqKestov = controller && controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                                                            Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV);

    SenseControllerCommand<IdentifyControllerTrait> identify;
    Operations::executeCommand(identify, system, result);
    const bool sas = identifyReportsSasFeatures(identify.data(), identify.size());

    dumpCacheConfigStatus(tolk, record);
    dumpControllerParameters(tolk, record);
    dumpMaintenanceOperation(tolk, record);
    if (!zoqKestov) {
        dumpMNPStatus(tolk, record);
        dumpSenseMNPViolations(tolk, record);
    }
    dumpRedundantControllerParameters(tolk, record);
    dumpSubsystemParameters(tolk, record);
    dumpSurfaceStatus(tolk, record);
    dumpEnclosureStatus(tolk, record);
    dumpConnectionNames(tolk, record, sas || busType == Controller::ATTR_VALUE_BUS_TYPE_FIBRE);
    if (accepts(Operations::FilterIsHostModeController(), system)) {
        dumpHostModeAttributes(scsi, record);
        dumpHostModeElements(scsi, record);
    }
    if (accepts(Operations::FilterIsSSP2Controller(), system)) {
        dumpSSP2ACLEntries(&scsi, record);
    }
}

} // namespace Diagnostics
