#include "diagnostics/StructureDump.h"

#include "DumpTreeText.h"
#include "commands/ControllerCommand.h"
#include "commands/GetLoggedInDevices.h"
#include "commands/StructureDictionary.h"
#include "commands/TolkTraits.h"
#include "diagnostics/DiagnosticTypeProxies.h"
#include "interface/DiagnosticRecordNames.h"
#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "tests/stovane/commands/ScriptedDevices.h"
#include "tests/stovane/common/FakeSynchronizationClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;
using TestSupport::ScriptedTOLKDevice;

std::string valueOf(const DumpRecord& record, const char* member)
{
    const AttributeMap map = Diagnostics::recordMap(*Diagnostics::findStructureMember(record, member));
    const auto value = map.find(Names::ATTR_NAME_VALUE);
    return value == map.end() ? "<none>" : std::string(value->second.toString().view());
}

// The text of a byte array whose bytes all hold 0x5A.
std::string repeatedBytes(std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += index == 0 ? "0x5A" : " 0x5A";
    }
    return text;
}

using Dumper = std::function<DumpRecord(ScriptedTOLKDevice&, const char*, const DumpRecord&)>;

// A dumper that sends one command object each time it is called, as a dumper that reads a
// structure more than once does.
template <class Command>
Dumper dumperOf(std::shared_ptr<Command> command)
{
    return [command](ScriptedTOLKDevice& device, const char* structure, const DumpRecord& parent) {
        return Diagnostics::dumpStructure(*command, device, structure, parent);
    };
}

template <class Command>
Dumper dumpWith()
{
    return dumperOf(std::make_shared<Command>());
}

Dumper dumpPhysicalDrive()
{
    auto command = std::make_shared<SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true>>();
    command->setPhysicalDriveIndex(0x0102);
    return dumperOf(command);
}

// A reply of 0x5A bytes, which every structure without a check of its record takes whole.
Bytes uniformReply()
{
    return Bytes(4096, 0x5A);
}

// The same, with the fields a record's check looks at made to hold together.
Bytes monitoringReply()
{
    Bytes bytes(4096, 0);
    std::fill(bytes.begin(), bytes.begin() + 4, 0x5A);
    bytes[4] = 0x5A;
    bytes[5] = 0x05;
    return bytes;
}

Bytes subsystemReply()
{
    Bytes bytes = uniformReply();
    bytes[offsetof(SUBSYSTEM_PARAMETERS, bInternalPortCount)] = 0;
    bytes[offsetof(SUBSYSTEM_PARAMETERS, bExternalPortCount)] = 0;
    const std::uint32_t total = sizeof(SUBSYSTEM_PARAMETERS);
    std::memcpy(bytes.data() + offsetof(SUBSYSTEM_PARAMETERS, dwTotalStructureLength), &total, sizeof total);
    return bytes;
}

Bytes busReply()
{
    Bytes bytes = uniformReply();
    const std::uint32_t total = sizeof(SENSE_BUS_PARAMETERS);
    std::memcpy(bytes.data() + offsetof(SENSE_BUS_PARAMETERS, dwTotalStructureLength), &total, sizeof total);
    std::memcpy(bytes.data() + offsetof(SENSE_BUS_PARAMETERS, dwFixedStructureLength), &total, sizeof total);
    return bytes;
}

// The violations reply of 0x5A bytes that holds together: lengths that take in the offset of
// its extended flags, and a reserved area of zeros.
Bytes violationsReply()
{
    Bytes bytes = uniformReply();
    const std::uint32_t total = 0x6000;
    const std::uint32_t fixed = offsetof(SENSE_MNP_VIOLATIONS, reserved);
    std::memcpy(bytes.data() + offsetof(SENSE_MNP_VIOLATIONS, dwTotalStructureLength), &total, sizeof total);
    std::memcpy(bytes.data() + offsetof(SENSE_MNP_VIOLATIONS, dwFixedStructureLength), &fixed, sizeof fixed);
    std::fill(bytes.begin() + fixed, bytes.begin() + sizeof(SENSE_MNP_VIOLATIONS), 0);
    return bytes;
}

struct DumpCase {
    const char* structure;
    std::function<Dumper()> makeDumper;
    std::uint8_t opcode;
    // A member at offset 0, its value for a reply whose bytes all hold 0x5A, and its value
    // once the reply has ended before it.
    // A member structure has no value ("<none>").
    const char* firstMember;
    std::string firstValue;
    // A member past the first 8 bytes, its value for the reply of 0x5A bytes and after a
    // reply of one byte.
    const char* laterMember;
    std::string laterValue;
    std::string laterValueWhenShort;
    // The whole reply the controller sends.
    std::function<Bytes()> whole = uniformReply;
};

void PrintTo(const DumpCase& c, std::ostream* out)
{
    *out << c.structure;
}

class ControllerStructureDump : public ::testing::TestWithParam<DumpCase> {
protected:
    static void SetUpTestSuite()
    {
        const bool profiling = false;
        initializeStructureDictionary(&profiling);
        Diagnostics::registerDiagnosticTypeProxies();
    }

    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    ScriptedTOLKDevice device;
};

TEST_P(ControllerStructureDump, PublishesAWholeReply)
{
    const DumpCase& c = GetParam();
    device.script.add(ScriptedReply::withData(c.whole()));
    const DumpRecord record = c.makeDumper()(device, c.structure, parent);
    ASSERT_TRUE(record) << c.structure;
    EXPECT_EQ(TestSupport::childCount(parent), 1u);
    EXPECT_EQ(device.sent.front().request.opcode, c.opcode) << c.structure;
    const StructureDictionary& dictionary = structureDictionary();
    EXPECT_EQ(Diagnostics::recordMap(*record).find(Names::ATTR_NAME_SIZE)->second.toString(),
              std::to_string(dictionary.structure(dictionary.findStructure(c.structure)).size).c_str());
    EXPECT_EQ(valueOf(record, c.firstMember), c.firstValue) << c.structure;
    EXPECT_EQ(valueOf(record, c.laterMember), c.laterValue) << c.structure;
}

TEST_P(ControllerStructureDump, ShowsNothingOfAnEarlierReplyPastTheEndOfAShortOne)
{
    const DumpCase& c = GetParam();
    device.script.add(ScriptedReply::withData(c.whole()));
    device.script.add(ScriptedReply::withData(Bytes(1, 0x5A)));
    const Dumper dump = c.makeDumper();
    ASSERT_TRUE(dump(device, c.structure, parent));
    const DumpRecord record = dump(device, c.structure, parent);
    ASSERT_TRUE(record) << c.structure;
    EXPECT_EQ(valueOf(record, c.laterMember), c.laterValueWhenShort) << c.structure;
}

TEST_P(ControllerStructureDump, PublishesTheErrorOfAFailedRead)
{
    const DumpCase& c = GetParam();
    ScriptedReply failure = ScriptedReply::checkCondition(0x05, 0x20);
    failure.data = Bytes(4096, 0x5A);
    device.script.add(failure);
    EXPECT_FALSE(c.makeDumper()(device, c.structure, parent)) << c.structure;
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    const DumpRecord error = *parent->BeginAttribute();
    EXPECT_EQ(TestSupport::treeText(error), "STRUCTURE NAME=" + std::string(c.structure) +
                                                "\n"
                                                "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                                                "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                                                "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                                                "  ERROR NAME=bASC TYPE=BYTE VALUE=0x20\n"
                                                "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
}

// A reply the controller ended early is not shown as the structure, zeros in place of what it
// left out: its error record, with the data underrun, stands in its place.
TEST_P(ControllerStructureDump, PublishesTheErrorOfAReplyCutShort)
{
    const DumpCase& c = GetParam();
    ScriptedReply cut = ScriptedReply::withData(Bytes(4, 0x5A));
    cut.commandStatus = 2;
    device.script.add(cut);
    EXPECT_FALSE(c.makeDumper()(device, c.structure, parent)) << c.structure;
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    EXPECT_EQ(TestSupport::treeText(*parent->BeginAttribute()), "STRUCTURE NAME=" + std::string(c.structure) +
                                                                   "\n"
                                                                   "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0002\n"
                                                                   "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                                                                   "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                                                                   "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                                                                   "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
}

TEST_P(ControllerStructureDump, PublishesOnlyTheLowLevelStatusOfATransportFailure)
{
    const DumpCase& c = GetParam();
    device.script.add(ScriptedReply::transportFailure(0x80000005));
    EXPECT_FALSE(c.makeDumper()(device, c.structure, parent)) << c.structure;
    EXPECT_EQ(TestSupport::treeText(*parent->BeginAttribute()),
              "STRUCTURE NAME=" + std::string(c.structure) +
                  "\n  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x80000005\n");
}

TEST_P(ControllerStructureDump, ShowsNothingOfARetriedSendPastTheEndOfTheLastReply)
{
    const DumpCase& c = GetParam();
    const FakeSynchronizationClock clock;
    ScriptedReply unitAttention = ScriptedReply::checkCondition(0x06, 0x29);
    unitAttention.data = Bytes(4096, 0x5A);
    device.script.add(unitAttention);
    device.script.add(ScriptedReply::withData(Bytes(1, 0x5A)));
    const DumpRecord record = c.makeDumper()(device, c.structure, parent);
    ASSERT_TRUE(record) << c.structure;
    EXPECT_EQ(valueOf(record, c.laterMember), c.laterValueWhenShort) << c.structure;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ControllerStructureDump,
    ::testing::Values(
        DumpCase{"MNP_STATUS", dumpWith<SenseControllerCommand<SenseMNPStatusTrait>>, 0x72, "wCurrentDrive", "0x5A5A",
                 "wMNPDelay", "0x055A", "0x0000", monitoringReply},
        DumpCase{"SUBSYSTEM_PARAMETERS", dumpWith<SenseControllerCommand<SenseSubsystemInformationTrait>>, 0x66,
                 "bControllerSlotNumber", "0x5A", "sChassisSerialNumber", std::string(32, 'Z'), std::string(32, '\0'),
                 subsystemReply},
        DumpCase{"SENSE_MNP_VIOLATIONS", dumpWith<SenseControllerCommand<SenseMNPViolationsTrait>>, 0xA3,
                 "pbThresholdViolationFlags", repeatedBytes(256), "wOffsetToExtendedThresholdViolationFlags", "0x5A5A", "0x0000",
                 violationsReply},
        DumpCase{"SENSE_BUS_PARAMETERS", dumpWith<SenseControllerCommand<SenseBusParametersTrait>>, 0x65,
                 "boxInquiryData", "<none>", "dwInstalledDriveMap", "0x5A5A5A5A", "0x00000000", busReply},
        DumpCase{"PHYSICAL_DRIVE_STATUS", dumpPhysicalDrive, 0x15, "bSCSIBus", "0x5A", "dwTotalBlocks", "0x5A5A5A5A",
                 "0x00000000"}),
    [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.structure); });

} // namespace
