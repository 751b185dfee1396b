// The access-control list of a storage system with selective presentation, as a structure
// dump built by hand.
#include "diagnostics/DumpAccessListEntries.h"

#include "DumpTreeText.h"
#include "StorageSystemFake.h"
#include "interface/DiagnosticRecordNames.h"
#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;
using TestSupport::StorageSystemFake;

constexpr std::uint8_t REPORT_ACL = 0x00;
// Two distinct codes, so that the list of sent codes shows which one each request used.
const std::string MANAGEMENT = "MGMTKEY7";
const std::string PROBE = "PROBEKY3";

// One access-control page: its code (1 grants all), identifier type and 24 identifier bytes,
// then a flat-space descriptor per logical unit.
std::vector<std::uint8_t> page(std::uint8_t code, std::uint8_t identifierType, const std::vector<std::uint8_t>& identifier,
                               const std::vector<std::uint16_t>& units)
{
    // Builds a page from a 32-byte header and 20 bytes per unit. The identifier must not exceed 24
    // bytes: it is copied to bytes 8 to 31, and a longer one would run into the descriptors.
    std::vector<std::uint8_t> bytes(32 + 20 * units.size());
    bytes[0] = code;
    // The page length does not count the four bytes up to and including itself. Two units make a
    // page of 72 bytes with a length of 68, stored high byte first.
    const std::size_t pageLength = 28 + 20 * units.size();
    bytes[2] = static_cast<std::uint8_t>(pageLength >> 8);
    bytes[3] = static_cast<std::uint8_t>(pageLength);
    bytes[5] = identifierType;
    bytes[7] = 24;
    std::copy(identifier.begin(), identifier.end(), bytes.begin() + 8);
    for (std::size_t n = 0; n < units.size(); ++n) {
        // The 0x40 marks flat-space addressing and leaves six bits for the high part of the unit
        // number, so units must stay below 0x4000. Unit 0x0123 is stored as 0x41 0x23 and has to
        // come out of the dump as 0x0123 again.
        bytes[32 + 20 * n + 4] = static_cast<std::uint8_t>(0x40 | (units[n] >> 8));
        bytes[32 + 20 * n + 5] = static_cast<std::uint8_t>(units[n]);
    }
    return bytes;
}

// A Fibre Channel TransportID: protocol 0, the port name at identifier byte 8.
std::vector<std::uint8_t> fibreChannel(std::uint8_t code, const std::vector<std::uint16_t>& units)
{
    // The bytes around the name stay zero, including the protocol in byte 0. The dump prints the
    // eight name bytes as 16 hexadecimal digits.
    std::vector<std::uint8_t> identifier(24);
    const std::uint8_t name[] = {0x50, 0x01, 0x43, 0x80, 0x0A, 0x0B, 0xC4, 0x2D};
    std::memcpy(identifier.data() + 8, name, sizeof name);
    return page(code, 1, identifier, units);
}

// A SAS TransportID: protocol 6, the SAS address at identifier byte 4.
std::vector<std::uint8_t> sas(const std::vector<std::uint16_t>& units)
{
    std::vector<std::uint8_t> identifier(24);
    identifier[0] = 6;
    const std::uint8_t address[] = {0x50, 0x06, 0x05, 0xB0, 0x00, 0x00, 0x27, 0x10};
    std::memcpy(identifier.data() + 4, address, sizeof address);
    return page(0, 1, identifier, units);
}

// An AccessID: its first 16 bytes are the identifier.
std::vector<std::uint8_t> accessId(const std::string& text)
{
    // The text may be at most 16 characters to be shown whole. The rest of the identifier stays
    // zero, so the ten characters of HOST-ALPHA appear in the dump followed by six \0.
    std::vector<std::uint8_t> identifier(24);
    std::memcpy(identifier.data(), text.data(), text.size());
    return page(0, 0, identifier, {});
}

// Places the pages back to back without padding, so the reader can find the next page only through
// the length of the one before.
std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& pages)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& one : pages)
        bytes.insert(bytes.end(), one.begin(), one.end());
    return bytes;
}

// The instance offsets rise by 32 whatever the page sizes in the reply: the first page takes 72
// bytes there, yet the second entry is at 32. The drive list's size counts two bytes per unit, so
// it is 4 for two units and 0 for an entry that grants all.
const char* const FOUR_ENTRIES =
    "STRUCTURE NAME=SSP2_ACLENTRIES\n"
    "  MEMBER_STRUCTURE NAME=array TYPE=SSP2_ACLENTRY []\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
    "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=BYTE VALUE=0x01\n"
    "      MEMBER NAME=initiatorID SIZE=16 TYPE=char [] VALUE=500143800A0BC42D\n"
    "      MEMBER NAME=isGrantAll SIZE=1 TYPE=BYTE VALUE=0x00\n"
    "      MEMBER NAME=wLogicalDriveList SIZE=4 TYPE=WORD [] VALUE=0x0001 0x0002\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=32\n"
    "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=BYTE VALUE=0x01\n"
    "      MEMBER NAME=initiatorID SIZE=16 TYPE=char [] VALUE=500143800A0BC42D\n"
    "      MEMBER NAME=isGrantAll SIZE=1 TYPE=BYTE VALUE=0x01\n"
    "      MEMBER NAME=wLogicalDriveList SIZE=0 TYPE=WORD [] VALUE=\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=64\n"
    "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=BYTE VALUE=0x01\n"
    "      MEMBER NAME=initiatorID SIZE=16 TYPE=char [] VALUE=500605B000002710\n"
    "      MEMBER NAME=isGrantAll SIZE=1 TYPE=BYTE VALUE=0x00\n"
    "      MEMBER NAME=wLogicalDriveList SIZE=2 TYPE=WORD [] VALUE=0x0123\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=96\n"
    "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=BYTE VALUE=0x00\n"
    "      MEMBER NAME=initiatorID SIZE=16 TYPE=char [] VALUE=HOST-ALPHA\\0\\0\\0\\0\\0\\0\n"
    "      MEMBER NAME=isGrantAll SIZE=1 TYPE=BYTE VALUE=0x00\n"
    "      MEMBER NAME=wLogicalDriveList SIZE=0 TYPE=WORD [] VALUE=\n";

// A list without entries still shows its array member, only with no instances below it.
const char* const EMPTY_LIST =
    "STRUCTURE NAME=SSP2_ACLENTRIES\n"
    "  MEMBER_STRUCTURE NAME=array TYPE=SSP2_ACLENTRY []\n";

// Each test gets a storage system with the four-entry list ready. No access code is accepted until
// the test names one, so a test that leaves the list of accepted codes alone sees refusals.
class AccessListDumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        storage.replies[REPORT_ACL] = ScriptedReply::withData(TestSupport::reportReply(
            joined({fibreChannel(0, {1, 2}), fibreChannel(1, {}), sas({0x123}), accessId("HOST-ALPHA")})));
    }

    // The dump's records below a fresh diagnostic-data record, as text.
    std::string dump()
    {
        // Returns an empty text when no record was published. Only the first child is rendered, so
        // a second call on the same parent would show the first dump again.
        Diagnostics::dumpSSP2ACLEntries(&storage, parent);
        return TestSupport::childCount(parent) == 0 ? std::string() : TestSupport::treeText(*parent->BeginAttribute());
    }

    // The settings receive pointers into the two namespace constants, which outlive the fixture.
    TestSupport::CodeSettings settings{MANAGEMENT.c_str(), PROBE.c_str()};
    StorageSystemFake storage;
    DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
};

TEST_F(AccessListDumpTest, AStorageSystemThatAnswersTheProbeCodePresentsEverythingAndGetsNoRecord)
{
    storage.accepted = {StorageSystemFake::sent(PROBE)};
    EXPECT_EQ(dump(), "");
    EXPECT_EQ(TestSupport::childCount(parent), 0u);
    // The probe code is sent twice and no other code follows, so the list is not asked for under
    // the access code.
    EXPECT_EQ(storage.sentCodes(), (std::vector<std::string>{PROBE, PROBE}));
}

struct AcceptedCase {
    const char* what;
    std::string accepted;
    std::vector<std::string> codes;
};

TEST_F(AccessListDumpTest, TheListReadUnderTheAccessCodeOrTheEmptyCodeIsPublishedEntryByEntry)
{
    // sent() gives a code in the form in which the fake records it, so the same text serves for
    // accepting a code and for comparing the codes sent.
    const std::string empty = StorageSystemFake::sent("");
    const AcceptedCase cases[] = {
        {"the access code", MANAGEMENT, {PROBE, MANAGEMENT, MANAGEMENT}},
        {"only the empty code", empty, {PROBE, MANAGEMENT, empty, empty}},
    };
    for (const AcceptedCase& c : cases) {
        // A new device per case starts with no sent codes, so the comparison below sees the
        // requests of this case only.
        StorageSystemFake device;
        device.replies = storage.replies;
        device.accepted = {c.accepted};
        const DumpRecord record = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Diagnostics::dumpSSP2ACLEntries(&device, record);
        ASSERT_EQ(TestSupport::childCount(record), 1u) << c.what;
        EXPECT_EQ(TestSupport::treeText(*record->BeginAttribute()), FOUR_ENTRIES) << c.what;
        EXPECT_EQ(device.sentCodes(), c.codes) << c.what;
    }
}

TEST_F(AccessListDumpTest, RefusedUnderEveryCodeItPublishesTheStatusOfTheEmptyCodeSend)
{
    // This scripted refusal belongs to the empty code alone. Finding its 0x05, 0x26 and 0x02 in
    // the record shows that the status comes from the last send, not from the probe or the access
    // code.
    storage.refusals[StorageSystemFake::sent("")] = ScriptedReply::checkCondition(0x05, 0x26, 0x02);
    EXPECT_EQ(dump(), "STRUCTURE NAME=SSP2_ACLENTRIES\n"
                      "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                      "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                      "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                      "  ERROR NAME=bASC TYPE=BYTE VALUE=0x26\n"
                      "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x02\n");
    EXPECT_EQ(TestSupport::childCount(parent), 1u);
}

TEST_F(AccessListDumpTest, ATransportFailureOfTheLastSendIsItsErrorRecord)
{
    // With a transport failure only the low-level status is published, without any of the SCSI
    // status or sense fields.
    storage.refusals[StorageSystemFake::sent("")] = ScriptedReply::transportFailure(0x1001);
    EXPECT_EQ(dump(), "STRUCTURE NAME=SSP2_ACLENTRIES\n"
                      "  ERROR NAME=i32LowLevelStatus TYPE=INT32 VALUE=0x00001001\n");
}

struct ListCase {
    const char* what;
    std::vector<std::uint8_t> reply;
    const char* tree;
};

TEST_F(AccessListDumpTest, AnEmptyOrCutListGivesTheStructureWithTheEntriesItHolds)
{
    // This page is 72 bytes long: a header of 32 and two descriptors of 20. The cut copy keeps 52
    // bytes, while its own length field still says 68.
    const std::vector<std::uint8_t> twoUnits = fibreChannel(0, {1, 2});
    // The page names two descriptors, the data length covers one.
    const std::vector<std::uint8_t> cutPage(twoUnits.begin(), twoUnits.end() - 20);
    // The announced data length limits what is read, even when the device sends more. In the third
    // case 20 bytes cannot hold a 32-byte page header, so the page is dropped whole. In the last
    // case the header and one descriptor fit, and the entry is published with unit 1 only.
    const ListCase cases[] = {
        {"a data length of 0", TestSupport::reportReply(0, {}), EMPTY_LIST},
        {"only the generation", TestSupport::reportReply({}), EMPTY_LIST},
        {"a data length that names only part of the page header", TestSupport::reportReply(20, joined({fibreChannel(0, {1})})),
         EMPTY_LIST},
        {"a page length past the data length: the descriptors inside it", TestSupport::reportReply(cutPage),
         "STRUCTURE NAME=SSP2_ACLENTRIES\n"
         "  MEMBER_STRUCTURE NAME=array TYPE=SSP2_ACLENTRY []\n"
         "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
         "      MEMBER NAME=bIdentifierType SIZE=1 TYPE=BYTE VALUE=0x01\n"
         "      MEMBER NAME=initiatorID SIZE=16 TYPE=char [] VALUE=500143800A0BC42D\n"
         "      MEMBER NAME=isGrantAll SIZE=1 TYPE=BYTE VALUE=0x00\n"
         "      MEMBER NAME=wLogicalDriveList SIZE=2 TYPE=WORD [] VALUE=0x0001\n"},
    };
    for (const ListCase& c : cases) {
        StorageSystemFake device;
        device.accepted = {MANAGEMENT};
        device.replies[REPORT_ACL] = ScriptedReply::withData(c.reply);
        const DumpRecord record = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        Diagnostics::dumpSSP2ACLEntries(&device, record);
        // Even an empty list must give exactly one structure record, which keeps it apart from the
        // storage system that gets no record at all.
        ASSERT_EQ(TestSupport::childCount(record), 1u) << c.what;
        EXPECT_EQ(TestSupport::treeText(*record->BeginAttribute()), c.tree) << c.what;
    }
}

TEST_F(AccessListDumpTest, MoreThan91PagesGive91Instances32Apart)
{
    // Each page is a bare 32-byte header, since an entry that grants all needs no descriptors. The
    // nine pages beyond the limit must be dropped without an error.
    std::vector<std::vector<std::uint8_t>> pages(100, fibreChannel(1, {}));
    storage.accepted = {MANAGEMENT};
    storage.replies[REPORT_ACL] = ScriptedReply::withData(TestSupport::reportReply(joined(pages)));
    Diagnostics::dumpSSP2ACLEntries(&storage, parent);
    // Goes down two levels, from the structure to its array member, whose children are the
    // instances.
    const DumpRecord array = *(*parent->BeginAttribute())->BeginAttribute();
    ASSERT_EQ(TestSupport::childCount(array), 91u);
    DumpRecord last;
    for (auto child = array->BeginAttribute(); child != array->EndAttribute(); ++child)
        last = *child;
    // Instance 90 is the last, at 90 * 32 = 2880.
    EXPECT_EQ(Diagnostics::recordMap(*last)[Names::ATTR_NAME_OFFSET].toString(), "2880");
}

TEST_F(AccessListDumpTest, AHugeDataLengthIsReadNoFurtherThanTheDeviceTransfers)
{
    storage.accepted = {MANAGEMENT};
    // 8 bytes of reply header plus one page of 32 + 20 bytes, so the transfer ends exactly before
    // the second page.
    storage.maxTransferLength = 8 + 52;
    storage.replies[REPORT_ACL] =
        ScriptedReply::withData(TestSupport::reportReply(0xFFFFFFF0, joined({fibreChannel(0, {7}), fibreChannel(0, {8})})));
    const std::string tree = dump();
    EXPECT_NE(tree.find("VALUE=0x0007"), std::string::npos);
    EXPECT_EQ(tree.find("VALUE=0x0008"), std::string::npos);
}

TEST_F(AccessListDumpTest, TheRetryReadsIntoClearedBuffersSoNothingOfTheRefusedReplyRemains)
{
    const std::vector<std::uint8_t> first = accessId("FIRST-HOST");
    const std::vector<std::uint8_t> full = TestSupport::reportReply(joined({first, accessId("STALE-HOST")}));
    ScriptedReply refused = ScriptedReply::checkCondition(0x05, 0x20);
    // The refused reply brings the complete two-page list with it, so the stale second page may
    // already lie in a buffer when the retry starts.
    refused.data = full;
    storage.refusals[MANAGEMENT] = refused;
    storage.accepted = {StorageSystemFake::sent("")};
    // The accepted reply announces both pages but carries only the first.
    storage.replies[REPORT_ACL] =
        ScriptedReply::withData(std::vector<std::uint8_t>(full.begin(), full.begin() + 8 + static_cast<std::ptrdiff_t>(first.size())));
    const std::string tree = dump();
    EXPECT_NE(tree.find("FIRST-HOST"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("STALE"), std::string::npos) << tree;
}

TEST_F(AccessListDumpTest, NeitherCodeReachesAnyRecordOrTheLog)
{
    // The log has to be recorded from before the first dump, so that messages from both runs are
    // searched.
    TestSupport::RecordedDebugLog log;
    Diagnostics::dumpSSP2ACLEntries(&storage, parent);
    // The first dump was refused under every code and took the error path. With the access code
    // accepted, the second takes the list path, so both kinds of record are searched.
    storage.accepted = {MANAGEMENT};
    Diagnostics::dumpSSP2ACLEntries(&storage, parent);
    ASSERT_EQ(TestSupport::childCount(parent), 2u);
    const std::string tree = TestSupport::treeText(parent);
    EXPECT_EQ(tree.find(MANAGEMENT), std::string::npos);
    EXPECT_EQ(tree.find(PROBE), std::string::npos);
    // Shows that a code really was sent; otherwise finding none in the tree and the log would
    // prove nothing.
    EXPECT_EQ(storage.sentCodes().front(), PROBE);
    for (const std::string& piece : log.sink().pieces) {
        EXPECT_EQ(piece.find(MANAGEMENT), std::string::npos);
        EXPECT_EQ(piece.find(PROBE), std::string::npos);
    }
}

} // namespace
