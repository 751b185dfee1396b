// The host attributes and host modes of an external storage system, as structure dumps built
// by hand.
#include "diagnostics/DumpHostModes.h"

#include "DumpTreeText.h"
#include "StorageSystemFake.h"
#include "interface/DiagnosticRecordNames.h"
#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace Names = Interface::DiagnosticMod::AttributeComposite;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;
using TestSupport::ScriptedReply;
using TestSupport::StorageSystemFake;

// Each service action is both the key under which the fake holds the scripted reply and byte 1 of
// the command block that a dumper sends.
constexpr std::uint8_t REPORT_HOST_MODES = 0x18;
constexpr std::uint8_t REPORT_HOST_ATTRIBUTES = 0x19;
// The two configured codes differ, so a test can tell which one a dumper sends. The tests expect
// this one on the first send, while PROBE appears just in the checks that neither code leaks into
// a record.
const std::string MANAGEMENT = "MGMTKEY7";
const std::string PROBE = "PROBEKY3";

// A 40-byte host-attribute entry; the bytes the records do not keep are filled with 0xEE.
std::vector<std::uint8_t> attribute(std::uint8_t mode, std::uint8_t status, const std::vector<std::uint8_t>& portName,
                                    const std::string& alias, const std::vector<std::uint8_t>& lunOffset)
{
    // Bytes 2 to 7 and 36 to 39 keep the filler, so a dumper that reads a field from the wrong
    // place shows 0xEE bytes in its text and fails the comparison.
    std::vector<std::uint8_t> entry(40, 0xEE);
    entry[0] = mode;
    entry[1] = status;
    std::copy(portName.begin(), portName.end(), entry.begin() + 8);
    // The alias field is zeroed before the copy so that a short alias is padded with NULs: "alpha"
    // leaves eleven of them, which the expected text shows as \0. An alias of 16 characters fills
    // the field with no terminator, and a longer one would run into the LUN offset, so callers
    // must stay within 16.
    std::fill(entry.begin() + 16, entry.begin() + 32, 0);
    std::memcpy(entry.data() + 16, alias.data(), alias.size());
    // An empty list is allowed and leaves these four bytes at 0xEE; the tests that pass one do not
    // look at the offset.
    std::copy(lunOffset.begin(), lunOffset.end(), entry.begin() + 32);
    return entry;
}

// Builds a 20-byte host-mode entry with the number in byte 0, filler in byte 1 and the name from
// byte 4. The name is cut to the 16 bytes of its field, so "VMware-ESX-Hosts-2" is stored as
// "VMware-ESX-Hosts" without a terminator.
std::vector<std::uint8_t> mode(std::uint8_t number, const std::string& name)
{
    std::vector<std::uint8_t> entry(20, 0);
    entry[0] = number;
    entry[1] = 0xEE;
    std::memcpy(entry.data() + 4, name.data(), std::min<std::size_t>(name.size(), 16));
    return entry;
}

std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& entries)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& one : entries)
        bytes.insert(bytes.end(), one.begin(), one.end());
    return bytes;
}

const std::vector<std::uint8_t> PORT_A = {0x50, 0x01, 0x43, 0x80, 0x0A, 0x0B, 0x00, 0x01};
const std::vector<std::uint8_t> PORT_C = {0x21, 0x00, 0x00, 0x24, 0xFF, 0x3C, 0x5D, 0x0B};
// An entry with an all-zero port name is expected to be dropped, which is why the "no port" entry
// of the attribute reply has no instance in the expected tree.
const std::vector<std::uint8_t> NO_PORT(8, 0);

// Two of the three entries in the reply come out, in reply order. The LUN offset is read with its
// lowest byte first: 5,0,0,0 becomes 0x00000005 and 0,0,0,5 becomes 0x05000000. The second alias
// has exactly 16 characters and must end at its field's edge.
const char* const ATTRIBUTES =
    "STRUCTURE NAME=HOST_MODE_ATTRIBUTES\n"
    "  MEMBER_STRUCTURE NAME=array TYPE=HOST_MODE_ATTRIBUTE []\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
    "      MEMBER NAME=bHostModeNumber SIZE=1 TYPE=BYTE VALUE=0x02\n"
    "      MEMBER NAME=bHostStatus SIZE=1 TYPE=BYTE VALUE=0x80\n"
    "      MEMBER NAME=bWWPN SIZE=16 TYPE=char [] VALUE=500143800A0B0001\n"
    "      MEMBER NAME=bHostAlias SIZE=16 TYPE=char [] VALUE=alpha\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\n"
    "      MEMBER NAME=dwLUNOffset SIZE=4 TYPE=DWORD VALUE=0x00000005\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=31\n"
    "      MEMBER NAME=bHostModeNumber SIZE=1 TYPE=BYTE VALUE=0x07\n"
    "      MEMBER NAME=bHostStatus SIZE=1 TYPE=BYTE VALUE=0x00\n"
    "      MEMBER NAME=bWWPN SIZE=16 TYPE=char [] VALUE=21000024FF3C5D0B\n"
    "      MEMBER NAME=bHostAlias SIZE=16 TYPE=char [] VALUE=sixteen-chars-ok\n"
    "      MEMBER NAME=dwLUNOffset SIZE=4 TYPE=DWORD VALUE=0x05000000\n";

// The reply lists modes 7, 2, 0 and 7 again, but the tree holds 0, 2 and 7: instances are ordered
// by number, and a number given twice appears once with the later name, here the 16 characters
// kept of "VMware-ESX-Hosts-2". The empty name of mode 0 still gets its instance.
const char* const ELEMENTS =
    "STRUCTURE NAME=HOST_MODE_ELEMENTS\n"
    "  MEMBER_STRUCTURE NAME=array TYPE=HOST_MODE_ELEMENT []\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
    "      MEMBER NAME=bHostModeNumber SIZE=1 TYPE=BYTE VALUE=0x00\n"
    "      MEMBER NAME=bHostModeName SIZE=16 TYPE=char [] VALUE=\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
    "      MEMBER NAME=bHostModeNumber SIZE=1 TYPE=BYTE VALUE=0x02\n"
    "      MEMBER NAME=bHostModeName SIZE=16 TYPE=char [] VALUE=Linux\n"
    "    MEMBER_STRUCTURE_INSTANCE OFFSET=0\n"
    "      MEMBER NAME=bHostModeNumber SIZE=1 TYPE=BYTE VALUE=0x07\n"
    "      MEMBER NAME=bHostModeName SIZE=16 TYPE=char [] VALUE=VMware-ESX-Hosts\n";

using Dumper = std::function<void(SCSIDevice&, DumpRecord)>;

// One dumper with its command, a good reply and the texts expected from it, so that both dumpers
// run through the same checks.
struct DumperCase {
    const char* name;
    Dumper dump;
    std::uint8_t serviceAction;
    std::vector<std::uint8_t> reply;
    const char* tree;
    // The tree of a structure without entries. Its first line is also what a dump that ends in an
    // error has to begin with.
    const char* emptyTree;
};

// The order matters to callers that pick by position: index 0 is the attribute dumper and index 1
// the mode dumper.
std::vector<DumperCase> dumpers()
{
    return {
        {"host attributes", Diagnostics::dumpHostModeAttributes, REPORT_HOST_ATTRIBUTES,
         TestSupport::reportReply(joined({attribute(2, 0x80, PORT_A, "alpha", {5, 0, 0, 0}),
                                          attribute(3, 0x80, NO_PORT, "no port", {1, 0, 0, 0}),
                                          attribute(7, 0, PORT_C, "sixteen-chars-ok", {0, 0, 0, 5})})),
         ATTRIBUTES,
         "STRUCTURE NAME=HOST_MODE_ATTRIBUTES\n"
         "  MEMBER_STRUCTURE NAME=array TYPE=HOST_MODE_ATTRIBUTE []\n"},
        {"host modes", Diagnostics::dumpHostModeElements, REPORT_HOST_MODES,
         TestSupport::reportReply(joined({mode(7, "VMware"), mode(2, "Linux"), mode(0, ""), mode(7, "VMware-ESX-Hosts-2")})),
         ELEMENTS,
         "STRUCTURE NAME=HOST_MODE_ELEMENTS\n"
         "  MEMBER_STRUCTURE NAME=array TYPE=HOST_MODE_ELEMENT []\n"},
    };
}

class HostModeDumpTest : public testing::Test {
protected:
    // What the dumper publishes below a fresh diagnostic-data record, as text.
    std::string dump(const DumperCase& c)
    {
        // The record is handed over by value, yet the children added by the dumper are visible
        // here, because the copies refer to one and the same record. A new parent for each call
        // keeps the child count free of earlier dumps.
        const DumpRecord parent = Diagnostics::makeRecord(Names::ATTR_NAME_DIAGNOSTIC_DATA, AttributeMap());
        c.dump(storage, parent);
        children = TestSupport::childCount(parent);
        // With no child there is nothing to dereference, so the text is empty. Otherwise just the
        // first child is rendered, which is why the tests also check that children is 1.
        return children == 0 ? std::string() : TestSupport::treeText(*parent->BeginAttribute());
    }

    TestSupport::CodeSettings settings{MANAGEMENT.c_str(), PROBE.c_str()};
    StorageSystemFake storage;
    // Set by dump() and valid for the latest call alone, so it has to be checked before the next
    // dump.
    std::size_t children = 0;
};

TEST_F(HostModeDumpTest, UnderTheAccessCodeTheReplyIsPublishedEntryByEntry)
{
    for (const DumperCase& c : dumpers()) {
        // The fixture lives for the whole test, so a new fake for each case drops the replies, the
        // sent codes and the command blocks of the case before.
        storage = StorageSystemFake();
        storage.accepted = {MANAGEMENT};
        storage.replies[c.serviceAction] = ScriptedReply::withData(c.reply);
        EXPECT_EQ(dump(c), c.tree) << c.name;
        EXPECT_EQ(children, 1u) << c.name;
        EXPECT_EQ(storage.sentCodes(), std::vector<std::string>{MANAGEMENT}) << c.name;
        // The count has to hold before the command block is indexed. It also shows that an
        // accepted code leads to a single send.
        ASSERT_EQ(storage.cdbs.size(), 1u);
        EXPECT_EQ(storage.cdbs[0][1], c.serviceAction) << c.name;
    }
}

TEST_F(HostModeDumpTest, ARefusedAccessCodeIsSentOnceMoreAsZeroBytesAndLeavesNoTrace)
{
    const std::string empty = StorageSystemFake::sent("");
    for (const DumperCase& c : dumpers()) {
        storage = StorageSystemFake();
        // Accepting just the empty code makes the first send, with the management code, fail and
        // the second succeed. The tree must then equal the one from a first-try success, with no
        // error record left from the refusal.
        storage.accepted = {empty};
        storage.replies[c.serviceAction] = ScriptedReply::withData(c.reply);
        EXPECT_EQ(dump(c), c.tree) << c.name;
        EXPECT_EQ(children, 1u) << c.name;
        EXPECT_EQ(storage.sentCodes(), (std::vector<std::string>{MANAGEMENT, empty})) << c.name;
    }
}

TEST_F(HostModeDumpTest, RefusedTwiceItPublishesTheStatusOfTheSecondSendAlone)
{
    for (const DumperCase& c : dumpers()) {
        storage = StorageSystemFake();
        // The two refusals differ in kind, so the source of the published status is plain: the
        // first would show command status 0x1001, the second shows 0x0000 with SCSI status 0x02
        // and sense 05/26/02.
        storage.refusals[MANAGEMENT] = ScriptedReply::transportFailure(0x1001);
        storage.refusals[StorageSystemFake::sent("")] = ScriptedReply::checkCondition(0x05, 0x26, 0x02);
        const std::string tree = dump(c);
        EXPECT_EQ(children, 1u) << c.name;
        EXPECT_EQ(tree.substr(tree.find('\n') + 1), "  ERROR NAME=wCommandStatus TYPE=WORD VALUE=0x0000\n"
                                                     "  ERROR NAME=bScsiStatus TYPE=BYTE VALUE=0x02\n"
                                                     "  ERROR NAME=bSenseKey TYPE=BYTE VALUE=0x05\n"
                                                     "  ERROR NAME=bASC TYPE=BYTE VALUE=0x26\n"
                                                     "  ERROR NAME=bASCQ TYPE=BYTE VALUE=0x02\n")
            << c.name;
        // Below the structure's own line there are just the error records, so that line is
        // compared separately with the start of the empty tree.
        EXPECT_EQ(tree.substr(0, tree.find('\n')), std::string(c.emptyTree).substr(0, tree.find('\n'))) << c.name;
    }
}

// One shape of reply for both commands, with the number of instances that each dumper should
// publish from it.
struct ReplyCase {
    const char* what;
    std::vector<std::uint8_t> attributes;
    std::vector<std::uint8_t> modes;
    std::size_t attributeInstances;
    std::size_t modeInstances;
};

// The instances under the "array" record of the one structure published.
std::size_t instances(const std::string& tree)
{
    std::size_t count = 0;
    // Only the instance lines contain this word in the trees counted here, since no alias or mode
    // name used with it does. The search resumes one character further on, so no match is counted
    // twice.
    for (std::size_t at = tree.find("INSTANCE"); at != std::string::npos; at = tree.find("INSTANCE", at + 1))
        ++count;
    return count;
}

TEST_F(HostModeDumpTest, EmptyShortAndHostileRepliesAreReadOnlyWithinTheReplyBuffer)
{
    std::vector<std::vector<std::uint8_t>> manyAttributes;
    std::vector<std::vector<std::uint8_t>> manyModes;
    for (unsigned n = 0; n < 200; ++n) {
        // The last byte runs from 1 to 200, which gives each entry its own port name, and none is
        // all zero, so no entry is dropped for lacking a port.
        const std::vector<std::uint8_t> port = {0x50, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n + 1)};
        manyAttributes.push_back(attribute(1, 0, port, "", {}));
        manyModes.push_back(mode(static_cast<std::uint8_t>(n), "m"));
    }
    const std::vector<std::uint8_t> oneAttribute = attribute(1, 0, PORT_A, "a", {});
    const std::vector<std::uint8_t> oneMode = mode(4, "Solaris");
    // The list length counts four bytes beyond the entries, so 4 + 39 ends one byte short of a
    // 40-byte attribute and gives none. With an 8-byte header, 127 attributes end at byte 5088 and
    // 129 modes at byte 2588; one more entry of either kind is not published, however large the
    // announced length. In the last case three attributes are announced and one arrives, and one
    // is published; a mode with 10 of its 20 bytes still counts.
    const ReplyCase cases[] = {
        {"no entries", TestSupport::reportReply({}), TestSupport::reportReply({}), 0, 0},
        {"a list length of 0", TestSupport::reportReply(0, {}), TestSupport::reportReply(0, {}), 0, 0},
        {"a list length below 4 names no entries", TestSupport::reportReply(3, oneAttribute),
         TestSupport::reportReply(3, oneMode), 0, 0},
        {"a list length that ends inside the first entry", TestSupport::reportReply(4 + 39, oneAttribute),
         TestSupport::reportReply(4 + 19, oneMode), 0, 0},
        {"200 entries named and given", TestSupport::reportReply(joined(manyAttributes)),
         TestSupport::reportReply(joined(manyModes)), 127, 129},
        {"a huge list length", TestSupport::reportReply(0xFFFFFFFF, joined(manyAttributes)),
         TestSupport::reportReply(0xFFFFFFFF, joined(manyModes)), 127, 129},
        {"a reply cut short of its list length", TestSupport::reportReply(4 + 40 * 3, oneAttribute),
         TestSupport::reportReply(4 + 20, std::vector<std::uint8_t>(oneMode.begin(), oneMode.begin() + 10)), 1, 1},
    };
    for (const ReplyCase& c : cases) {
        storage = StorageSystemFake();
        storage.accepted = {MANAGEMENT};
        storage.replies[REPORT_HOST_ATTRIBUTES] = ScriptedReply::withData(c.attributes);
        storage.replies[REPORT_HOST_MODES] = ScriptedReply::withData(c.modes);
        const std::vector<DumperCase> both = dumpers();
        const std::string attributes = dump(both[0]);
        EXPECT_EQ(children, 1u) << c.what;
        EXPECT_EQ(instances(attributes), c.attributeInstances) << c.what;
        const std::string modes = dump(both[1]);
        EXPECT_EQ(children, 1u) << c.what;
        EXPECT_EQ(instances(modes), c.modeInstances) << c.what;
    }
}

TEST_F(HostModeDumpTest, TheRetryReadsIntoAClearedBufferSoNothingOfTheRefusedReplyRemains)
{
    // The first entry has an ordinary name because the accepted reply carries it too. The later
    // ones are marked STALE, since they arrive with the refused reply alone.
    const std::vector<std::uint8_t> modes = joined({mode(1, "Windows"), mode(2, "STALE-MODE-TWO"), mode(3, "STALE-MODE-THREE")});
    const std::vector<std::uint8_t> attributes = joined({attribute(1, 0, PORT_A, "first", {}), attribute(2, 0, PORT_C, "STALE-ALIAS", {})});
    const struct {
        const DumperCase dumper;
        std::vector<std::uint8_t> full;
        // The size of one entry, 40 or 20 bytes, used to cut the accepted reply behind its header
        // and first entry.
        std::size_t firstEntry;
    } cases[] = {{dumpers()[0], TestSupport::reportReply(attributes), 40}, {dumpers()[1], TestSupport::reportReply(modes), 20}};
    for (const auto& c : cases) {
        storage = StorageSystemFake();
        // The refusal carries the complete reply as data, so the later entries do reach the
        // dumper's buffer. The second reply still announces them, and without clearing in between
        // they would be read as if they belonged to it.
        ScriptedReply refused = ScriptedReply::checkCondition(0x05, 0x20);
        refused.data = c.full;
        storage.refusals[MANAGEMENT] = refused;
        storage.accepted = {StorageSystemFake::sent("")};
        // The accepted reply announces every entry but carries only the first.
        storage.replies[c.dumper.serviceAction] =
            ScriptedReply::withData(std::vector<std::uint8_t>(c.full.begin(), c.full.begin() + 8 + static_cast<std::ptrdiff_t>(c.firstEntry)));
        const std::string tree = dump(c.dumper);
        EXPECT_EQ(tree.find("STALE"), std::string::npos) << c.dumper.name << "\n" << tree;
        EXPECT_EQ(children, 1u) << c.dumper.name;
        // Two commands prove that the retry took place; with one, the absence of STALE would show
        // nothing.
        ASSERT_EQ(storage.cdbs.size(), 2u) << c.dumper.name;
    }
}

TEST_F(HostModeDumpTest, ACutModeNameEndsWhereTheReplyStopped)
{
    storage.accepted = {MANAGEMENT};
    // Seven bytes of the entry are sent: the four before the name and then "Sol". The name has to
    // end there although the announced length covers the whole entry.
    const std::vector<std::uint8_t> oneMode = mode(4, "Solaris");
    storage.replies[REPORT_HOST_MODES] =
        ScriptedReply::withData(TestSupport::reportReply(4 + 20, std::vector<std::uint8_t>(oneMode.begin(), oneMode.begin() + 7)));
    const std::string tree = dump(dumpers()[1]);
    EXPECT_NE(tree.find("VALUE=Sol\n"), std::string::npos) << tree;
}

TEST_F(HostModeDumpTest, TheAccessCodeReachesNoRecordOrTheLog)
{
    // The recorder has to exist before the first dump so that it catches what both the accepted
    // and the refused runs write.
    TestSupport::RecordedDebugLog log;
    for (const DumperCase& c : dumpers()) {
        storage = StorageSystemFake();
        storage.accepted = {MANAGEMENT};
        storage.replies[c.serviceAction] = ScriptedReply::withData(c.reply);
        const std::string published = dump(c);
        // With no code accepted the same dumper now takes its refusal path, so the error records
        // are searched for the codes as well.
        storage.accepted.clear();
        const std::string refused = dump(c);
        for (const std::string& tree : {published, refused}) {
            EXPECT_EQ(tree.find(MANAGEMENT), std::string::npos) << c.name;
            EXPECT_EQ(tree.find(PROBE), std::string::npos) << c.name;
        }
        // Different trees show that both paths were really taken and the search did not cover the
        // same text twice.
        EXPECT_NE(published, refused) << c.name;
    }
    for (const std::string& piece : log.sink().pieces)
        EXPECT_EQ(piece.find(MANAGEMENT), std::string::npos);
}

} // namespace
