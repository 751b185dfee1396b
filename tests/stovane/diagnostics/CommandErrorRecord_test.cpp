/*
 * Checks what Operations::publishCommandError adds to a dump after a controller command has
 * failed. Each test scripts a failing reply on a fake device, executes a command against it and
 * publishes that command under a parent record. The result is read back as rendered tree text or
 * through the records' attribute maps. Execution has to come first, because the published errors
 * are the statuses which that send left in the command. A transport failure yields a single low
 * level status, while a reply that came back yields five fields.
 */
#include "diagnostics/records/CommandErrorRecord.h"

#include "DumpTreeText.h"
#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "interface/DiagnosticRecordNames.h"
#include "stovane/commands/ScriptedDevices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;
using MNPStatusCommand = SenseControllerCommand<SenseMNPStatusTrait>;

// Gives each test a fresh parent without attributes, so the children counted later are those the
// test itself put there.
DumpRecord diagnosticData()
{
    return Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
}

// Marks the reply as failed through its result, so a case can pair a nonzero command status with
// SCSI status 0. The sense fields keep their defaults, which the tree shows as 0x00.
ScriptedReply commandStatus(std::uint16_t status, std::uint8_t scsiStatus)
{
    ScriptedReply reply;
    reply.commandStatus = status;
    reply.scsiStatus = scsiStatus;
    reply.result = false;
    return reply;
}

// Starts from a check condition to get SCSI status 0x02 and the sense bytes, then overwrites just
// the command status. With 0x0104, the tree shows that word beside sense 0x05, 0x24, 0x01.
ScriptedReply checkConditionWithCommandStatus(std::uint16_t status)
{
    ScriptedReply reply = ScriptedReply::checkCondition(0x05, 0x24, 0x01);
    reply.commandStatus = status;
    return reply;
}

struct ErrorCase {
    const char* title;
    ScriptedReply reply;
    const char* tree;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it, a parameter would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.title; }

class FailedCommand : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FailedCommand, StandsInForTheStructureWithTheStatusOfTheSend)
{
    const ErrorCase& c = GetParam();
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(c.reply);
    MNPStatusCommand command;
    // A command that succeeded would leave no failure to publish, so the test stops here.
    ASSERT_FALSE(command.execute(&device)) << c.title;

    const DumpRecord parent = diagnosticData();
    Operations::publishCommandError(command, "MNP_STATUS", parent, nullptr);
    // Asserted, not just expected, because the next line dereferences the first child.
    ASSERT_EQ(TestSupport::childCount(parent), 1u);
    EXPECT_EQ(TestSupport::treeText(*parent->BeginAttribute()), c.tree) << c.title;
}

// The hex width follows the field's type: eight digits for INT32, four for WORD and two for BYTE,
// so 0x1F becomes 0x0000001F and command status 4 becomes 0x0004. Fields that are zero are still
// listed. Tests are named by index because GoogleTest does not accept the spaces in the titles as
// part of a name.
INSTANTIATE_TEST_SUITE_P(
    Replies, FailedCommand,
    ::testing::Values(
        ErrorCase{"transport failure", ScriptedReply::transportFailure(0x8000000C),
                  "STRUCTURE NAME=MNP_STATUS\n"
                  "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x8000000C\n"},
        ErrorCase{"transport failure with a small status", ScriptedReply::transportFailure(0x1F),
                  "STRUCTURE NAME=MNP_STATUS\n"
                  "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x0000001F\n"},
        ErrorCase{"check condition", ScriptedReply::checkCondition(0x05, 0x24, 0x00),
                  "STRUCTURE NAME=MNP_STATUS\n"
                  "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                  "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
                  "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"},
        ErrorCase{"command status and sense", checkConditionWithCommandStatus(0x0104),
                  "STRUCTURE NAME=MNP_STATUS\n"
                  "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0104\n"
                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                  "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x24\n"
                  "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x01\n"},
        ErrorCase{"command status without sense", commandStatus(4, 0),
                  "STRUCTURE NAME=MNP_STATUS\n"
                  "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0004\n"
                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                  "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                  "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return "case" + std::to_string(info.index); });

// Looks at the stored types, which rendered text cannot tell apart: names and types must be held
// as const char*, the value as Common::string.
TEST(CommandErrorRecord, HoldsTheTextsAsTheRecordKindsSay)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::checkCondition(0x04, 0x44));
    MNPStatusCommand command;
    ASSERT_FALSE(command.execute(&device));
    const DumpRecord parent = diagnosticData();
    Operations::publishCommandError(command, "MNP_STATUS", parent, nullptr);

    const DumpRecord structure = *parent->BeginAttribute();
    EXPECT_EQ(structure->first, Names::ATTR_NAME_STRUCTURE);
    const AttributeMap structureMap = Diagnostics::recordMap(*structure);
    // No variation was passed, so the name is the sole attribute. The errors are child records and
    // do not count here.
    EXPECT_EQ(structureMap.size(), 1u);
    EXPECT_NE(structureMap.find(Names::ATTR_NAME_NAME)->second.GetAs<const char*>(), nullptr);

    const DumpRecord first = *structure->BeginAttribute();
    EXPECT_EQ(first->first, Names::ATTR_NAME_ERROR);
    const AttributeMap member = Diagnostics::recordMap(*first);
    EXPECT_EQ(member.size(), 3u);
    EXPECT_NE(member.find(Names::ATTR_NAME_TYPE)->second.GetAs<const char*>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_NAME)->second.GetAs<const char*>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_VALUE)->second.GetAs<Common::string>(), nullptr);
}

TEST(CommandErrorRecord, CarriesTheVariationWhenOneIsGiven)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::transportFailure(0x80000001));
    MNPStatusCommand command;
    ASSERT_FALSE(command.execute(&device));
    const DumpRecord parent = diagnosticData();
    Operations::publishCommandError(command, "MNP_STATUS", parent, Names::ATTR_VALUE_VARIATION_MNP_SINCE_RESET);

    EXPECT_EQ(TestSupport::treeText(*parent->BeginAttribute()),
              "STRUCTURE NAME=MNP_STATUS VARIATION=ATTR_VALUE_VARIATION_MNP_SINCE_RESET\n"
              "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x80000001\n");
}

TEST(CommandErrorRecord, AddsANewStructureRecordOnEveryCall)
{
    TestSupport::ScriptedTOLKDevice device;
    device.script.add(ScriptedReply::transportFailure(0x80000001));
    MNPStatusCommand command;
    ASSERT_FALSE(command.execute(&device));
    const DumpRecord parent = diagnosticData();
    // A structure of the same name that is already present must be neither reused nor replaced:
    // one appended here plus two published makes three.
    Diagnostics::appendStructureRecord(parent, "MNP_STATUS");
    Operations::publishCommandError(command, "MNP_STATUS", parent, nullptr);
    Operations::publishCommandError(command, "MNP_STATUS", parent, nullptr);

    EXPECT_EQ(TestSupport::childCount(parent), 3u);
    auto last = parent->BeginAttribute();
    ++last;
    ++last;
    // A transport failure produces one error record, so a count of 1 shows that the last call
    // filled its own structure.
    EXPECT_EQ(TestSupport::childCount(*last), 1u);
}

} // namespace
