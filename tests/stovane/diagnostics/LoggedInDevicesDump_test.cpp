#include "diagnostics/LoggedInDevicesDump.h"

#include "DumpTreeText.h"
#include "diagnostics/StructurePublisher.h"
#include "interface/DiagnosticRecordNames.h"
#include "stovane/commands/ScriptedDevices.h"
#include "support/ByteFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::putBig;

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Bytes = std::vector<std::uint8_t>;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;

constexpr char FIBRE[] = "ATTR_VALUE_BUS_TYPE_FIBRE";
constexpr char SCSI[] = "ATTR_VALUE_BUS_TYPE_SCSI";

// A header of that count and list length followed by the entries, 16 bytes each.
Bytes loggedInReply(std::uint32_t count, std::uint32_t listLength, const std::vector<Bytes>& entries)
{
    Bytes reply(8, 0);
    putBig(reply, 0, count, 4);
    putBig(reply, 4, listLength, 4);
    for (Bytes entry : entries) {
        entry.resize(16, 0);
        reply.insert(reply.end(), entry.begin(), entry.end());
    }
    return reply;
}

Bytes textEntry(const std::string& text) { return Bytes(text.begin(), text.end()); }

class LoggedInDevicesDump : public ::testing::Test {
protected:
    // The controller answers the header read and the list read alike.
    void answer(const Bytes& reply)
    {
        device.script.add(ScriptedReply::withData(reply));
        device.script.add(ScriptedReply::withData(reply));
    }

    std::string dump(bool hexInitiatorIds = false, const char* busType = SCSI, std::uint32_t requestByte = 0)
    {
        Diagnostics::dumpLoggedInDevices(device, parent, requestByte, hexInitiatorIds, Common::string(busType));
        return TestSupport::childCount(parent) == 0 ? "" : TestSupport::treeText(*parent->BeginAttribute());
    }

    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
    TestSupport::ScriptedTOLKDevice device;
};

const std::string HEADER_OF_THREE = "STRUCTURE NAME=LOGGED_IN_DEVICES_BUFFER SIZE=2040\n"
                                    "  MEMBER NAME=dwInitiatorCount OFFSET=0 SIZE=4 TYPE=DWORD VALUE=0x00000003\n"
                                    "  MEMBER NAME=dwListLength OFFSET=4 SIZE=4 TYPE=DWORD VALUE=0x00000030\n"
                                    "  MEMBER_STRUCTURE NAME=initiatorID OFFSET=8 SIZE=16 TYPE=INITIATORID []\n";

TEST_F(LoggedInDevicesDump, PublishesEachEntryAsAnInstanceNumberedByItsOffset)
{
    answer(loggedInReply(3, 48, {textEntry("abc"), textEntry(""), textEntry("host-two")}));
    EXPECT_EQ(dump(), HEADER_OF_THREE + "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
                                        "      MEMBER NAME=initiatorID OFFSET=0 SIZE=16 TYPE=char [] VALUE=abc\n"
                                        "    MEMBER_STRUCTURE_INSTANCE OFFSET=16\n"
                                        "      MEMBER NAME=initiatorID OFFSET=0 SIZE=16 TYPE=char [] VALUE=\n"
                                        "    MEMBER_STRUCTURE_INSTANCE OFFSET=32\n"
                                        "      MEMBER NAME=initiatorID OFFSET=0 SIZE=16 TYPE=char [] VALUE=host-two\n");
}

TEST_F(LoggedInDevicesDump, ReadsTheHeaderThenTheWholeListWithTheRequestByteOnTop)
{
    answer(loggedInReply(3, 48, {}));
    dump(false, SCSI, 0x1A5);
    ASSERT_EQ(device.sent.size(), 2u);
    for (const auto& sent : device.sent) {
        EXPECT_EQ(sent.request.opcode, 0xD8);
        EXPECT_EQ(sent.request.addressWord, 0xA5000000u);
        EXPECT_EQ(sent.request.direction, TolkRequest::DIRECTION_FROM_CONTROLLER);
    }
    EXPECT_EQ(device.sent[0].request.dataLength, 8u);
    EXPECT_EQ(device.sent[1].request.dataLength, 8u + 16u * 3u);
}

TEST_F(LoggedInDevicesDump, AnEmptyListKeepsItsMembersAndHasNoInstance)
{
    answer(loggedInReply(0, 0, {}));
    EXPECT_EQ(dump(), "STRUCTURE NAME=LOGGED_IN_DEVICES_BUFFER SIZE=2040\n"
                      "  MEMBER NAME=dwInitiatorCount OFFSET=0 SIZE=4 TYPE=DWORD VALUE=0x00000000\n"
                      "  MEMBER NAME=dwListLength OFFSET=4 SIZE=4 TYPE=DWORD VALUE=0x00000000\n"
                      "  MEMBER_STRUCTURE NAME=initiatorID OFFSET=8 SIZE=16 TYPE=INITIATORID []\n");
    ASSERT_EQ(device.sent.size(), 2u);
    EXPECT_EQ(device.sent[1].request.dataLength, 8u);
}

struct FormCase {
    const char* title;
    bool hexInitiatorIds;
    const char* busType;
    const char* value;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.title; }

class IdentifierForm : public LoggedInDevicesDump, public ::testing::WithParamInterface<FormCase> {};

TEST_P(IdentifierForm, FollowsTheFlagAndTheBusType)
{
    const FormCase& c = GetParam();
    const Bytes entry = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 'x', 'y', 'z', 0, 0, 0, 0, 0};
    answer(loggedInReply(1, 16, {entry}));
    dump(c.hexInitiatorIds, c.busType);
    const DumpRecord array = Diagnostics::findStructureMember(*parent->BeginAttribute(), "initiatorID");
    const DumpRecord member = *(*array->BeginAttribute())->BeginAttribute();
    EXPECT_EQ(Diagnostics::recordMap(*member)[Names::ATTR_NAME_VALUE].toString(), Common::string(std::string_view(c.value)))
        << c.title;
}

// The text form stops at the first zero byte, here the entry's ninth byte.
INSTANTIATE_TEST_SUITE_P(Forms, IdentifierForm,
                         ::testing::Values(FormCase{"flag set", true, SCSI, "0123456789ABCDEF"},
                                           FormCase{"fibre bus", false, FIBRE, "0123456789ABCDEF"},
                                           FormCase{"flag set on fibre", true, FIBRE, "0123456789ABCDEF"},
                                           FormCase{"other bus", false, SCSI, "\x01#Eg\x89\xAB\xCD\xEFxyz"},
                                           FormCase{"no bus", false, "", "\x01#Eg\x89\xAB\xCD\xEFxyz"}));

TEST_F(LoggedInDevicesDump, ATextWithoutAZeroByteEndsWithItsEntry)
{
    answer(loggedInReply(2, 32, {textEntry("0123456789ABCDEF"), textEntry("next")}));
    const std::string tree = dump();
    EXPECT_NE(tree.find("VALUE=0123456789ABCDEF\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("VALUE=next\n"), std::string::npos) << tree;
}

TEST_F(LoggedInDevicesDump, ShowsOnlyTheEntriesTheListReadHolds)
{
    // The header announces one entry; the list read then claims 200.
    device.script.add(ScriptedReply::withData(loggedInReply(1, 16, {})));
    device.script.add(ScriptedReply::withData(loggedInReply(200, 3200, {textEntry("only"), textEntry("beyond")})));
    const std::string tree = dump();
    EXPECT_NE(tree.find("VALUE=0x000000C8"), std::string::npos) << tree;
    EXPECT_NE(tree.find("VALUE=only\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("beyond"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("OFFSET=16\n"), std::string::npos) << tree;
}

TEST_F(LoggedInDevicesDump, ShowsOnlyTheEntriesTheCountOfTheListReadNames)
{
    // The header announces three entries; by the list read two of them have logged out.
    device.script.add(ScriptedReply::withData(loggedInReply(3, 48, {})));
    device.script.add(
        ScriptedReply::withData(loggedInReply(1, 16, {textEntry("stays"), textEntry("gone"), textEntry("gone too")})));
    const std::string tree = dump();
    EXPECT_NE(tree.find("VALUE=stays\n"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("gone"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("OFFSET=16\n"), std::string::npos) << tree;
}

TEST_F(LoggedInDevicesDump, AHugeCountIsRefusedWithoutReadingTheList)
{
    device.script.add(ScriptedReply::withData(loggedInReply(0xFFFFFFFF, 0, {})));
    EXPECT_EQ(dump(), "STRUCTURE NAME=GET_LOGGED_IN_DEVICES\n"
                      "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                      "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                      "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                      "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                      "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n");
    EXPECT_EQ(device.sent.size(), 1u);
}

TEST_F(LoggedInDevicesDump, AShortListReadShowsZerosAfterItsEnd)
{
    device.script.add(ScriptedReply::withData(loggedInReply(2, 32, {})));
    Bytes cut = loggedInReply(2, 32, {textEntry("first")});
    device.script.add(ScriptedReply::withData(cut));
    const std::string tree = dump();
    EXPECT_NE(tree.find("OFFSET=16\n      MEMBER NAME=initiatorID OFFSET=0 SIZE=16 TYPE=char [] VALUE=\n"),
              std::string::npos)
        << tree;
}

struct FailureCase {
    const char* title;
    ScriptedReply reply;
    std::size_t sends;
    const char* tree;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.title; }

class FailedLoggedInDevicesRead : public LoggedInDevicesDump, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedLoggedInDevicesRead, LeavesOnlyTheErrorRecord)
{
    const FailureCase& c = GetParam();
    device.script.add(c.reply);
    EXPECT_EQ(dump(), c.tree) << c.title;
    EXPECT_EQ(TestSupport::childCount(parent), 1u);
    EXPECT_EQ(device.sent.size(), c.sends) << c.title;
}

// A controller that refuses the command answers good SCSI status with an invalid command.
ScriptedReply invalidCommand()
{
    ScriptedReply reply = ScriptedReply::withData(loggedInReply(5, 80, {}));
    reply.commandStatus = 4;
    return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedLoggedInDevicesRead,
    ::testing::Values(FailureCase{"check condition", ScriptedReply::checkCondition(0x05, 0x20), 1,
                                  "STRUCTURE NAME=GET_LOGGED_IN_DEVICES\n"
                                  "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                                  "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x20\n"
                                  "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"},
                      FailureCase{"refused header read", invalidCommand(), 1,
                                  "STRUCTURE NAME=GET_LOGGED_IN_DEVICES\n"
                                  "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0004\n"
                                  "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x00\n"
                                  "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x00\n"
                                  "  ERROR NAME=bASC TYPE=BYTE VALUE=0x00\n"
                                  "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x00\n"},
                      FailureCase{"transport failure", ScriptedReply::transportFailure(0x80000005), 1,
                                  "STRUCTURE NAME=GET_LOGGED_IN_DEVICES\n"
                                  "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x80000005\n"}));

TEST_F(LoggedInDevicesDump, HoldsEachKeyInItsRecordForm)
{
    answer(loggedInReply(1, 16, {textEntry("abc")}));
    dump();
    const DumpRecord structure = *parent->BeginAttribute();
    EXPECT_NE(Diagnostics::recordMap(*structure)[Names::ATTR_NAME_SIZE].GetAs<unsigned int>(), nullptr);
    const DumpRecord count = Diagnostics::findStructureMember(structure, "dwInitiatorCount");
    EXPECT_NE(Diagnostics::recordMap(*count)[Names::ATTR_NAME_OFFSET].GetAs<unsigned int>(), nullptr);
    EXPECT_NE(Diagnostics::recordMap(*count)[Names::ATTR_NAME_SIZE].GetAs<unsigned char>(), nullptr);
    EXPECT_NE(Diagnostics::recordMap(*count)[Names::ATTR_NAME_VALUE].GetAs<Common::string>(), nullptr);
    const DumpRecord array = Diagnostics::findStructureMember(structure, "initiatorID");
    EXPECT_NE(Diagnostics::recordMap(*array)[Names::ATTR_NAME_SIZE].GetAs<unsigned int>(), nullptr);
    const DumpRecord instance = *array->BeginAttribute();
    EXPECT_NE(Diagnostics::recordMap(*instance)[Names::ATTR_NAME_OFFSET].GetAs<unsigned int>(), nullptr);
    const AttributeMap member = Diagnostics::recordMap(**instance->BeginAttribute());
    EXPECT_NE(member.find(Names::ATTR_NAME_OFFSET)->second.GetAs<unsigned char>(), nullptr);
    EXPECT_NE(member.find(Names::ATTR_NAME_SIZE)->second.GetAs<unsigned int>(), nullptr);
}

} // namespace
