// The conversion of decorated structure members into report nodes: bit entries, two-way bits,
// drive bit entries, index entries, indexed flag entries, member meta values and members that a
// dumper appends itself, each built in the shape the controller and drive dumpers publish. The
// expected names and meanings are those of the report's display tables, written out here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/Any.h"
#include "diagnostics/report/ReportGenerator.h"
#include "stovane/diagnostics/report/ReportBuilderFixture.h"

namespace {

using namespace ReportBuilderTest;
using QVYUDCOMMON::CYORGen;
using Strings = std::vector<std::string>;

// A text held as the constant pointer itself, as the dumpers hold names, types and severities.
Core::AttributeValue constant(const char* text)
{
    // The value holds the pointer and not a copy of the characters, so the text has to outlive the
    // record; the callers pass string literals.
    return Core::AttributeValue(Common::Any(text));
}

// Wraps a named attribute as a value. In the report the name becomes the label of the cell and the
// inner value its content, for example Controller Flag and the text for the flag.
Core::AttributeValue meaning(const char* name, const Core::AttributeValue& value)
{
    return Core::AttributeValue(Core::Attribute(Common::string(name), value));
}

// Text is stored as a string object here, unlike in constant, which keeps the pointer.
Core::AttributeValue meaning(const char* name, const char* value)
{
    return meaning(name, Core::AttributeValue(Common::string(value)));
}

// The criteria by which the report finds a drive below the reported controller. A number that no
// drive has is allowed; the row then lacks its Device cell.
FieldMap physicalDrive(std::uint16_t deviceNumber)
{
    FieldMap criteria;
    criteria[Common::string("ATTR_NAME_DEVICE_NUMBER")] = Core::AttributeValue(deviceNumber);
    return criteria;
}

// Makes a record of the given kind with its fields as a map and publishes the children below it in
// the order given. That order is also the order of the rows in the report table.
RecordPtr entry(const char* kind, const FieldMap& fields, std::initializer_list<RecordPtr> children = {})
{
    RecordPtr made(new Core::AttributeComposite(Common::string(kind), Core::AttributeValue(fields)));
    for (const RecordPtr& child : children) {
        made->PublishAttributeComposite(child);
    }
    return made;
}

// A flag bit's entry: its position within the member, its meaning and its severity (none when
// null).
RecordPtr bit(std::uint8_t position, const Core::AttributeValue& meaningOfBit, const char* severity = nullptr)
{
    FieldMap fields;
    fields[Common::string("ATTR_NAME_VALUE")] = Core::AttributeValue(position);
    fields[Common::string("ATTR_NAME_META_VALUE")] = meaningOfBit;
    // With no severity the status field is missing, and the report is expected to show
    // Informational for the entry.
    if (severity != nullptr) {
        fields[Common::string("ATTR_NAME_STATUS")] = constant(severity);
    }
    return entry("ATTR_NAME_BIT_POSITION", fields);
}

// An entry of a drive map has an association in place of a meaning. Its position is 16 bits wide,
// where a flag bit's is 8.
RecordPtr driveBit(std::uint16_t position, std::uint16_t deviceNumber)
{
    FieldMap fields;
    fields[Common::string("ATTR_NAME_VALUE")] = Core::AttributeValue(position);
    fields[Common::string("ATTR_NAME_ASSOCIATION")] = Core::AttributeValue(physicalDrive(deviceNumber));
    return entry("ATTR_NAME_BIT_POSITION", fields);
}

// One element of an array member, tied to a drive. The meaning belongs to the element as a whole
// and may be null; flags inside the element are passed as bit entries below it.
RecordPtr index(std::uint16_t position, std::uint16_t deviceNumber, const Core::AttributeValue* meaningOfElement,
                std::initializer_list<RecordPtr> bits = {})
{
    FieldMap fields;
    fields[Common::string("ATTR_NAME_VALUE")] = Core::AttributeValue(position);
    fields[Common::string("ATTR_NAME_ASSOCIATION")] = Core::AttributeValue(physicalDrive(deviceNumber));
    if (meaningOfElement != nullptr) {
        fields[Common::string("ATTR_NAME_META_VALUE")] = *meaningOfElement;
    }
    return entry("ATTR_NAME_INDEX", fields, bits);
}

// A member as the structure publisher leaves it, with its meaning written into its own map when
// one is given.
RecordPtr decorated(const char* name, const char* value, const Core::AttributeValue* meaningOfMember = nullptr,
                    const char* severity = nullptr, std::initializer_list<RecordPtr> children = {})
{
    FieldMap fields;
    fields[Common::string("ATTR_NAME_NAME")] = constant(name);
    // Offset and size are the same for each member built here, whatever its real width; no
    // expectation in these tests reads them back.
    fields[Common::string("ATTR_NAME_OFFSET")] = Core::AttributeValue(std::uint32_t{0});
    fields[Common::string("ATTR_NAME_SIZE")] = Core::AttributeValue(std::uint32_t{1});
    fields[Common::string("ATTR_NAME_TYPE")] = Core::AttributeValue(Common::string("BYTE"));
    // The value is the finished display text. It is not derived from the entries, so a case has to
    // keep the two in step itself.
    fields[Common::string("ATTR_NAME_VALUE")] = Core::AttributeValue(Common::string(value));
    if (meaningOfMember != nullptr) {
        fields[Common::string("ATTR_NAME_META_VALUE")] = *meaningOfMember;
    }
    if (severity != nullptr) {
        fields[Common::string("ATTR_NAME_STATUS")] = constant(severity);
    }
    return entry("ATTR_NAME_MEMBER", fields, children);
}

// A member without a meaning of its own, only entries, which is the shape that the report turns
// into a table.
RecordPtr flags(const char* name, const char* value, std::initializer_list<RecordPtr> entries)
{
    return decorated(name, value, nullptr, nullptr, entries);
}

// A controller with two drives below the diagnostic root; the generator converts for it.
struct Converter {
    // Members are initialised in the order of declaration, and that order matters: the controller
    // is attached below the root, and the drives are attached below the controller by a member
    // function that reads it.
    DiagnosticRoot diagnostic;
    DevicePtr controller = ReportTest::device(
        "c", {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}, {"ATTR_NAME_UNIQUE_ID", "C"}}, diagnostic.root);
    DevicePtr first = drive("d0", "0", "1");
    DevicePtr second = drive("d1", "1", "2");
    CYORGen generator{"", ""};

    // Associations are looked up for the reported device, so it is set before any conversion.
    Converter() { generator.reportedDevice = controller; }

    // Port 1I, box 1 and the given bay produce the label in the expected rows: device number 0 has
    // bay 1 and shows as 1I:1:1, device number 1 has bay 2 and shows as 1I:1:2.
    DevicePtr drive(const char* key, const char* number, const char* bay)
    {
        return ReportTest::device(key,
                                  {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                   {"ATTR_NAME_DEVICE_NUMBER", number},
                                   {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                                   {"ATTR_NAME_PORT", "1I"},
                                   {"ATTR_NAME_BOX", "1"},
                                   {"ATTR_NAME_BAY", bay}},
                                  controller);
    }

    PropertyPtr convert(const RecordPtr& member)
    {
        // A new parent for each conversion, so the first child is the node made for this member
        // and nothing remains from an earlier case. Callers check the result before they read it.
        const PropertyPtr parent = newNode();
        generator.ReportStructure(member, parent);
        return childAt(parent, 0);
    }
};

std::string text(const PropertyPtr& node, const char* key)
{
    return node->GetMetaData(Common::string(key)).c_str();
}

// Each instance of a member table as its cells "id=value", joined by "|".
Strings instances(const PropertyPtr& table)
{
    Strings shown;
    for (auto instance = table->BeginChild(); instance != table->EndChild(); ++instance) {
        std::string cells;
        // Cells keep the order of the node's children, so the comparison covers the order of the
        // columns as well as their content. A flag row reads, for example, Position=5, then its
        // flag, then Status.
        for (auto cell = (*instance)->BeginChild(); cell != (*instance)->EndChild(); ++cell) {
            cells += (cells.empty() ? "" : "|") + text(*cell, "id") + "=" + text(*cell, "value");
        }
        shown.push_back(cells);
    }
    return shown;
}

// A decorated member and the instances of the table that it becomes.
struct TableCase {
    const char* label;
    RecordPtr member;
    Strings shown;
};

// The array size is deduced, so a case added to a table is run without a count to update.
template <std::size_t N>
void expectTables(const TableCase (&cases)[N])
{
    // One converter serves all cases, as the tree and the reported device do not change between
    // them.
    Converter converter;
    for (const TableCase& c : cases) {
        const PropertyPtr table = converter.convert(c.member);
        // The fatal check leaves the helper before a null node is used, so the cases behind a
        // missing table are not run.
        ASSERT_TRUE(table) << c.label;
        // A member with entries becomes a MetaPropertyStructure; one with only its own meaning
        // becomes a plain MetaProperty, as a later test checks.
        EXPECT_EQ(table->GetName(), "MetaPropertyStructure") << c.label;
        EXPECT_EQ(instances(table), c.shown) << c.label;
    }
}

TEST(DecoratedEntryConversion, FlagBitsShowTheirMeaningAndSeverity)
{
    // Rows come from the entries and not from the value: bMediaExchanged is 0x00 and still has a
    // row for bit 0. They follow entry order, so position 7 can stand before 2. In the slot
    // control case the shared SLOT_CONTROL prefix is dropped and gives Active Active Flags
    // Disabled, while a value with a different prefix keeps its words, Supports Disable Other
    // Controller True. The escape \x92 is a single byte; the t after it is not a hex digit and so
    // ends it.
    const TableCase cases[] = {
        {"a capability bit",
         flags("bMoreControllerFlags", "0x20",
               {bit(5, meaning("ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED"))}),
         {"Position=5|Controller Flag=Controller implements SAS changes documented in the firmware spec|"
          "Status=Informational"}},
        {"two bits of one member, the first with its warning",
         flags("bControllerFlags", "0x41",
               {bit(0, meaning("ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED"),
                    "ATTR_VALUE_STATUS_WARNING"),
                bit(6, meaning("ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED"))}),
         {"Position=0|Controller Flag=Boot block flash ROM installed|Status=Warning",
          "Position=6|Controller Flag=Firmware supports mixed drive capacities|Status=Informational"}},
        {"a bit of the upper word",
         flags("dwYetMoreControllerFlags", "0x08000000",
               {bit(27, meaning("ATTR_NAME_CONTROLLER_FLAG", "ATTR_VALUE_CONTROLLER_FLAG_CACHE_CONFIG_FLAGS_SUPPORTED"))}),
         {"Position=27|Controller Flag=Cache Config Flags Supported|Status=Informational"}},
        {"a critical cabling condition",
         flags("bSwappedCableFlags", "0x20",
               {bit(5,
                    meaning("ATTR_NAME_SWAPPED_CABLE_FLAG",
                            "ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT"),
                    "ATTR_VALUE_STATUS_CRITICAL")}),
         {"Position=5|Swapped Cable Flag=The maximum logical volume count has been exceeded during logical volume "
          "addition (some logical volumes couldn\x92t be added)|Status=Critical"}},
        {"an expand-disable reason",
         flags("bExpandDisableCode", "0x14",
               {bit(2, meaning("ATTR_NAME_EXPAND_DISABLE_CODE", "ATTR_VALUE_EXPAND_DISABLE_CODE_BALQ_FATAL_CACHE_BITS")),
                bit(4, meaning("ATTR_NAME_EXPAND_DISABLE_CODE", "ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED"))}),
         {"Position=2|Expand Disable Code=BALQ fatal cache bits|Status=Informational",
          "Position=4|Expand Disable Code=RAM allocation failed|Status=Informational"}},
        {"a drive's flag",
         flags("bMoreDeviceFlags", "0x01",
               {bit(0, meaning("ATTR_NAME_DEVICE_FLAG", "ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT"))}),
         {"Position=0|Device Flag=Drive Present And Operational|Status=Informational"}},
        {"a bit of either state",
         flags("bMediaExchanged", "0x00",
               {bit(0, meaning("ATTR_NAME_MEDIA_EXCHANGE_READY", "ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE"))}),
         {"Position=0|Media Exchange Ready=False|Status=Informational"}},
        {"meanings named after a related attribute",
         flags("bSlotControlFlags", "0x00",
               {bit(7, meaning("ATTR_NAME_SLOT_CONTROL_FLAG", "ATTR_VALUE_SLOT_CONTROL_ACTIVE_ACTIVE_FLAGS_DISABLED")),
                bit(2, meaning("ATTR_NAME_REDUNDANCY_MODES_SUPPORTED",
                               "ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE"))}),
         {"Position=7|Slot Control Flag=Active Active Flags Disabled|Status=Informational",
          "Position=2|Redundancy Modes Supported=Supports Disable Other Controller True|Status=Informational"}},
    };
    expectTables(cases);
}

TEST(DecoratedEntryConversion, DriveEntriesNameTheirDrive)
{
    const Core::AttributeValue erase = meaning("ATTR_NAME_ERASE_STATUS", "0x0102");
    // A number as meaning is shown in decimal as it stands, here as Parity Group=1.
    const Core::AttributeValue group = meaning("ATTR_NAME_PARITY_GROUP", Core::AttributeValue(std::uint8_t{1}));
    // The meaning is itself an association, so its cell has to name the partner drive, device
    // number 0, and not show a number.
    const Core::AttributeValue pair = meaning("ATTR_NAME_ASSOCIATION", Core::AttributeValue(physicalDrive(0)));
    const Core::AttributeValue exceeded =
        meaning("ATTR_NAME_THRESHOLD_VIOLATION_FLAG", "ATTR_VALUE_THRESHOLD_VIOLATION_FLAG_EXCEEDED_SINCE_POWER");
    // Device 9 does not exist in the tree, so its row keeps Position and Status but has no Device
    // cell. An erase status row repeats Position before the status, which a parity group row does
    // not. When an index has bits below it, its own number is shown as Index and Position belongs
    // to the bit.
    const TableCase cases[] = {
        {"drive map bits", flags("dwDrivePresentMap", "0x00000003", {driveBit(0, 0), driveBit(1, 1), driveBit(2, 9)}),
         {"Position=0|Device=Physical Drive (SAS) 1I:1:1|Status=Informational",
          "Position=1|Device=Physical Drive (SAS) 1I:1:2|Status=Informational",
          "Position=2|Status=Informational"}},
        {"an erase state", flags("wPhysicalDriveEraseState", "0x0000 0x0102", {index(1, 1, &erase)}),
         {"Position=1|Device=Physical Drive (SAS) 1I:1:2|Position=1|Erase Status=0x0102|Status=Informational"}},
        {"a parity group", flags("pwPairedDrive", "0x0001", {index(1, 1, &group)}),
         {"Position=1|Device=Physical Drive (SAS) 1I:1:2|Parity Group=1|Status=Informational"}},
        {"a mirror partner", flags("pwPairedDrive", "0x0000", {index(1, 1, &pair)}),
         {"Position=1|Device=Physical Drive (SAS) 1I:1:2|Association=Physical Drive (SAS) 1I:1:1|"
          "Status=Informational"}},
        {"a drive's flags behind its index",
         flags("pbThresholdViolationFlags", "0x00 0x01",
               {index(1, 1, nullptr, {bit(0, exceeded, "ATTR_VALUE_STATUS_WARNING")})}),
         {"Index=1|Device=Physical Drive (SAS) 1I:1:2|Position=0|Threshold Violation Flag=Exceeded Since Power|"
          "Status=Warning"}},
    };
    expectTables(cases);
}

TEST(DecoratedEntryConversion, AMemberMeaningStandsBesideItsValue)
{
    const Core::AttributeValue mode =
        meaning("ATTR_NAME_REDUNDANCY_MODE", "ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT");
    // A numeric status code and the severity are separate things: the code 3 appears as the meta
    // value, and the severity passed to decorated appears as the status level.
    const Core::AttributeValue unit = meaning("ATTR_NAME_STATUS", Core::AttributeValue(std::uint8_t{3}));
    const Core::AttributeValue stamp = meaning("ATTR_NAME_STAMPED", "ATTR_VALUE_STAMPED_NO");
    // 15000 is 0x3a98, the same number as in the member's value, and the report adds the unit to
    // it.
    const Core::AttributeValue speed = meaning("ATTR_NAME_ROTATIONAL_SPEED", Core::AttributeValue(std::uint32_t{15000}));
    const Core::AttributeValue expand = meaning("ATTR_NAME_EXPAND_FAILURE_REASON", "ATTR_VALUE_EXPAND_FAILURE_REASON_ANY");
    // An empty meaning must not hide what the report works out by itself: for wBlockSize the value
    // 0x0200 is 512, shown as 512 Bytes Per Block.
    const Core::AttributeValue empty = meaning("ATTR_NAME_QUOLVE_HBA_FIRMWARE_REV", "");
    struct Case {
        const char* label;
        RecordPtr member;
        // The expected id is the member name without its type prefix and split into words, so
        // bCurrentControllerMode gives Current Controller Mode, while the capitals of dwRPM stay
        // together as RPM.
        const char* id;
        const char* metaValue;
        // Empty when the member has no severity. This differs from table rows, which show
        // Informational in that case.
        const char* statusLevel;
    };
    const Case cases[] = {
        {"a mode", decorated("bCurrentControllerMode", "0x00", &mode), "Current Controller Mode", "Not Redundant", ""},
        {"a unit status code with its severity", decorated("bUnitStatus", "0x03", &unit, "ATTR_VALUE_STATUS_WARNING"),
         "Unit Status", "3", "Warning"},
        {"a stamp", decorated("bTarselDriveStamped", "0x00", &stamp), "Tarsel Drive Stamped",
         "Not Stamped For Monitoring", ""},
        {"a speed", decorated("dwRPM", "0x00003a98", &speed), "RPM", "15000 RPM", ""},
        {"a failure reason", decorated("bExpandFailure", "0x01", &expand, "ATTR_VALUE_STATUS_CRITICAL"),
         "Expand Failure", "Any", "Critical"},
        {"an empty text leaves the member's own meaning", decorated("wBlockSize", "0x0200", &empty), "Block Size",
         "512 Bytes Per Block", ""},
    };
    Converter converter;
    for (const Case& c : cases) {
        const PropertyPtr node = converter.convert(c.member);
        ASSERT_TRUE(node) << c.label;
        EXPECT_EQ(node->GetName(), "MetaProperty") << c.label;
        EXPECT_EQ(text(node, "id"), c.id) << c.label;
        EXPECT_EQ(text(node, "metaValue"), c.metaValue) << c.label;
        EXPECT_EQ(text(node, "statusLevel"), c.statusLevel) << c.label;
    }
}

TEST(DecoratedEntryConversion, AMemberThatADumperAppendsCarriesItsEntries)
{
    Converter converter;
    FieldMap fields;
    // The name is held as a pointer to non-const char, a different type inside Any from the const
    // pointer that constant stores, so the conversion has to recognise both.
    fields[Common::string("ATTR_NAME_NAME")] = Core::AttributeValue(Common::Any(const_cast<char*>("bExtendedDrivePresentMap")));
    // The offset is 16 bits wide here and 32 bits in decorated, so the conversion must not depend
    // on one width.
    fields[Common::string("ATTR_NAME_OFFSET")] = Core::AttributeValue(std::uint16_t{520});
    fields[Common::string("ATTR_NAME_SIZE")] = Core::AttributeValue(std::uint32_t{136});
    fields[Common::string("ATTR_NAME_TYPE")] = Core::AttributeValue(Common::Any(const_cast<char*>("BYTE []")));
    fields[Common::string("ATTR_NAME_VALUE")] = Core::AttributeValue(Common::string("0x02 0x00"));
    // Bit 1 matches the value, whose first byte is 0x02, and names the second drive.
    const PropertyPtr table = converter.convert(entry("ATTR_NAME_MEMBER", fields, {driveBit(1, 1)}));
    ASSERT_TRUE(table);
    EXPECT_EQ(text(table, "id"), "Extended Drive Present Map");
    // The member's own value stays on the table node beside the rows made from its entries.
    EXPECT_EQ(text(table, "value"), "0x02 0x00");
    EXPECT_EQ(instances(table), (Strings{"Position=1|Device=Physical Drive (SAS) 1I:1:2|Status=Informational"}));
}

} // namespace
