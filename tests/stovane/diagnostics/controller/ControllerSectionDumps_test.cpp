/*
 * Checks three sections of a controller visit: the erase state arrays, the expansion ability
 * structure and the local NVRAM image. A test makes a controller, scripts raw reply bytes under an
 * opcode, runs the visit and compares the dump tree as text. The controller has to exist before
 * attributes are published or drives attached to it, because making a new one replaces the old
 * tree. The command stub is shared by the cases of a loop, so counts of sent commands are taken as
 * differences.
 */
#include "ControllerVisitFixture.h"

#include "diagnostics/controller/LocalNvramBoards.h"
#include "diagnostics/controller/LocalNvramDump.h"
#include "schema/LogicalDrive.h"

namespace ControllerVisitTest {
namespace {

using TestSupport::memberChildrenText;
using TestSupport::treeText;

// The member record of that name, one line; empty when the structure has none.
std::string memberLine(const DumpRecord& structure, const char* member)
{
    // The key ends in a space so that a name which is only the beginning of a longer member name
    // does not match. If the record is the last line and has no newline, find gives npos and
    // substr simply runs to the end of the text.
    const std::string text = treeText(structure);
    const std::string key = "MEMBER NAME=" + std::string(member) + " ";
    const std::size_t at = text.find(key);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

class EraseState : public ControllerVisit {
protected:
    // Builds the controller with the given drive limits, announces erase support on it and returns
    // the ERASE_STATE structure of one visit. The limits decide how many words each array should
    // have, so they must fit the offsets written into the reply.
    DumpRecord eraseState(std::uint16_t maxLogical, std::uint16_t maxPhysical, const Bytes& reply)
    {
        makeController(Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
                       maxLogical, maxPhysical);
        // Published after makeController, since the attribute lives on the tree that call has just
        // created.
        setEraseSupport(Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE);
        answer(ERASE_PROGRESS, reply);
        return structure("ERASE_STATE");
    }
};

TEST_F(EraseState, SmallControllersShowEmptyStateArrays)
{
    // With 32 logical and 128 physical drives and an all-zero reply, both arrays stay in the dump
    // as members, but with SIZE=0, no value and no index entries.
    const DumpRecord dump = eraseState(32, 128, Bytes(512, 0));
    EXPECT_EQ(memberLine(dump, "wPhysicalDriveEraseState"),
              "MEMBER NAME=wPhysicalDriveEraseState OFFSET=0 SIZE=0 TYPE=WORD [] VALUE=");
    EXPECT_EQ(memberLine(dump, "wLogicalDriveEraseState"),
              "MEMBER NAME=wLogicalDriveEraseState OFFSET=0 SIZE=0 TYPE=WORD [] VALUE=");
    EXPECT_EQ(memberChildrenText(dump, "wPhysicalDriveEraseState"), "");
}

TEST_F(EraseState, NonZeroWordsNameTheirDrives)
{
    // The reply is large enough for both arrays: 130 physical words from 512 end at 772, and 40
    // logical words from 900 end at 980, below 1024.
    Bytes reply(1024, 0);
    putDWord(reply, 0, 512);  // physical words
    putDWord(reply, 4, 900);  // logical words
    putWord(reply, 8, 130);
    putWord(reply, 10, 40);
    putDWord(reply, 12, 1024);
    putWord(reply, 512 + 2 * 5, 0x0102);
    // Index 129 is the last of the 130 physical words, at byte 770, so a loop that stops one short
    // would lose this entry.
    putWord(reply, 512 + 2 * 129, 7);
    // The same index and value as in the physical array, which shows that this one is tied to a
    // logical drive by DRIVE_NUMBER and not to a DEVICE_NUMBER.
    putWord(reply, 900 + 2 * 5, 0x0102);
    const DumpRecord dump = eraseState(40, 130, reply);
    EXPECT_EQ(memberChildrenText(dump, "wPhysicalDriveEraseState"),
              "INDEX ASSOCIATION={DEVICE_NUMBER=5} META_VALUE=ERASE_STATUS>0x0102 VALUE=5\n"
              "INDEX ASSOCIATION={DEVICE_NUMBER=129} META_VALUE=ERASE_STATUS>0x0007 VALUE=129\n");
    EXPECT_EQ(memberChildrenText(dump, "wLogicalDriveEraseState"),
              "INDEX ASSOCIATION={DRIVE_NUMBER=5 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=ERASE_STATUS>0x0102 "
              "VALUE=5\n");
    // The value text lists all 40 words, zeros included, while index entries appear for non-zero
    // words only.
    EXPECT_EQ(occurrences(memberLine(dump, "wLogicalDriveEraseState"), "0x"), 40u);
}

// A state array that reaches past the reply is shown empty, and the reply's own drive count
// does not take the entries past the words copied.
TEST_F(EraseState, StateArraysAreReadOnlyInsideTheReply)
{
    Bytes reply(512, 0);
    putDWord(reply, 0, 400);  // 130 words from 400 would end at 660
    putDWord(reply, 4, 100);  // 40 words from 100 end at 180
    // Both counts claim 65535 drives, far more than the controller's limits of 130 and 40.
    putWord(reply, 8, 0xFFFF);
    putWord(reply, 10, 0xFFFF);
    // The fill starts behind the header fields, so the offsets and counts survive. It makes each
    // logical word 0x1111, hence non-zero, and the number of index entries then equals the number
    // of words read: 40, not 65535.
    for (std::size_t byte = 100; byte < 512; ++byte) {
        reply[byte] = 0x11;
    }
    const DumpRecord dump = eraseState(40, 130, reply);
    EXPECT_EQ(memberLine(dump, "wPhysicalDriveEraseState"),
              "MEMBER NAME=wPhysicalDriveEraseState OFFSET=400 SIZE=0 TYPE=WORD [] VALUE=");
    EXPECT_EQ(memberChildrenText(dump, "wPhysicalDriveEraseState"), "");
    EXPECT_EQ(occurrences(memberChildrenText(dump, "wLogicalDriveEraseState"), "INDEX"), 40u);
}

TEST_F(EraseState, AFailedReadLeavesItsErrorRecord)
{
    makeController();
    setEraseSupport(Controller::ATTR_VALUE_DRIVE_ERASE_SUPPORTED_TRUE);
    fail(ERASE_PROGRESS);
    // The exclamation mark is how childNames marks an error record, so this finds the failed
    // section and not a normal ERASE_STATE.
    EXPECT_NE(childNames(visit()).find("ERASE_STATE!\n"), std::string::npos);
}

class ExpansionAbility : public ControllerVisit {
protected:
    // Attaches one logical drive per number to the current controller, so makeController has to
    // run first.
    void addLogicalDrives(std::initializer_list<std::uint16_t> numbers)
    {
        // The handle is incremented before use, so the first drive gets 0x7001. Each call starts
        // again from 0x7000, and a second call on the same tree would repeat handles.
        IMHandle handle = 0x7000;
        for (const std::uint16_t number : numbers) {
            SchemaTest::Attach(*tree->controller,
                               Common::shared_ptr<Schema::LogicalDrive>(
                                   new Schema::LogicalDrive(number, "0", "0", "0", "0", ++handle, false, "")));
        }
    }
};

TEST_F(ExpansionAbility, SupportBitsShowBothStates)
{
    makeController();
    Bytes reply(512, 0);
    // 0x05 sets bits 0 and 2. Bits 1, 3 and 4 are clear, yet they get entries too: 1 and 3 with a
    // NOT_SUPPORTED meaning and informational status, 4 with a NOT_APPLICABLE meaning and no
    // status.
    reply[0] = 0x05;
    answer(EXPANSION_ABILITY, reply);
    const std::string FLAG = "SUPPORT_FLAG>ATTR_VALUE_SUPPORT_FLAG_";
    EXPECT_EQ(memberChildrenText(structure("SENSE_EXPANSION_ABILITY"), "dwSupportFlags"),
              "BIT_POSITION META_VALUE=" + FLAG + "VOLUME_EXPANSION_SUPPORTED VALUE=0\n" +
                  "BIT_POSITION META_VALUE=" + FLAG +
                  "STRIPE_SIZE_MIGRATION_NOT_SUPPORTED STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=1\n" +
                  "BIT_POSITION META_VALUE=" + FLAG + "RAID_LEVEL_MIGRATION_SUPPORTED VALUE=2\n" +
                  "BIT_POSITION META_VALUE=" + FLAG +
                  "LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=3\n" +
                  "BIT_POSITION META_VALUE=" + FLAG + "EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE VALUE=4\n");
}

TEST_F(ExpansionAbility, EachExistingLogicalDriveGetsItsCapability)
{
    makeController(Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 64, 128);
    // Drive 40 is expected in the extended array only; the fixed array has entries for 1 and 2.
    addLogicalDrives({1, 2, 40});
    Bytes reply(1024, 0);
    // The fixed codes start at byte 8 and are indexed by drive number, so this is drive 1 with
    // code 2, shown as DRIVE_FAILED.
    reply[8 + 1] = 2;
    // Code 9 still reads as OK but carries an informational status, unlike code 0 in the extended
    // array, which is OK with no status.
    reply[8 + 2] = 9;
    // The extended array starts at 600 and has 64 codes, so it ends at 664, inside the 1024 bytes.
    // Drive 40's code is at byte 640.
    putWord(reply, 40, 600);
    putWord(reply, 42, 64);
    putDWord(reply, 44, 1024);
    reply[600 + 40] = 3;
    answer(EXPANSION_ABILITY, reply);
    const DumpRecord dump = structure("SENSE_EXPANSION_ABILITY");
    const std::string STATUS = "TRANSFORMATION_CAPABILITY_STATUS>ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_";
    const std::string ASSOCIATION = "INDEX ASSOCIATION={DRIVE_NUMBER=";
    EXPECT_EQ(memberChildrenText(dump, "pbTransformationCapabilityStatus"),
              ASSOCIATION + "1 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=" + STATUS +
                  "DRIVE_FAILED STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=1\n" + ASSOCIATION +
                  "2 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=" + STATUS +
                  "OK STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=2\n");
    EXPECT_EQ(memberChildrenText(dump, "bExtendedTransformationCapabilityStatus"),
              ASSOCIATION + "1 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=" + STATUS + "OK VALUE=1\n" +
                  ASSOCIATION + "2 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=" + STATUS + "OK VALUE=2\n" +
                  ASSOCIATION +
                  "40 TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} META_VALUE=" + STATUS +
                  "NO_RESERVED_SECTORS STATUS=ATTR_VALUE_STATUS_INFORMATIONAL VALUE=40\n");
}

// The extended array is read only when the reply says it is there and it lies inside the
// delivered bytes.
TEST_F(ExpansionAbility, TheExtendedArrayStaysInsideTheReply)
{
    // The bound is inclusive: 448 + 64 is exactly 512 and is shown, while 460 + 64 is 524 and is
    // not. An offset of 0 means that there is no array, although 0 + 64 would fit.
    const struct {
        const char* title;
        std::uint16_t offset;
        std::uint16_t announced;
        std::uint32_t total;
        bool shown;
    } cases[] = {
        {"inside", 448, 64, 512, true},
        {"no offset", 0, 64, 512, false},
        {"past the announced length", 460, 64, 512, false},
        // The reply announces fewer drives than the controller has: its bound test passes, but the
        // controller's 64 codes would reach past the reply.
        {"more drives than announced", 480, 16, 512, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        makeController(Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 64, 128);
        Bytes reply(512, 0);
        putWord(reply, 40, c.offset);
        putWord(reply, 42, c.announced);
        putDWord(reply, 44, c.total);
        answer(EXPANSION_ABILITY, reply);
        const std::string line = memberLine(structure("SENSE_EXPANSION_ABILITY"), "bExtendedTransformationCapabilityStatus");
        // No logical drives are attached here, so there are no index entries to look at; whether
        // the member line exists is the whole result.
        EXPECT_EQ(!line.empty(), c.shown) << line;
    }
}

class LocalNvram : public ControllerVisit {
protected:
    // An identify reply whose board id holds the lookup key with its halves exchanged.
    static Bytes identifyOfBoard(std::uint32_t key)
    {
        Bytes reply = identifyReply();
        // For the key 0x0E114070 this writes 0x0E11 first and 0x4070 second, which reads as the
        // board id 0x40700E11. The lookup exchanges the halves again and arrives at the key.
        putWord(reply, 26, static_cast<std::uint16_t>(key >> 16));
        putWord(reply, 28, static_cast<std::uint16_t>(key));
        return reply;
    }
};

// These keys are in the order the lookup table uses, not the order of the board id in the reply,
// so they go through identifyOfBoard before they are scripted.
constexpr std::uint32_t QUORVEL_KEY = 0x0E114070;
constexpr std::uint32_t DRAXEN_KEY = 0x103C323E;
constexpr std::uint32_t PLOVRIN_KEY = 0x103C3356;

TEST_F(LocalNvram, TheBoardIdsHalvesAreExchangedBeforeTheLookup)
{
    EXPECT_EQ(Diagnostics::nvramGenerationOf(0x40700E11), Diagnostics::NvramGeneration::QUORVEL);
    // Passing a key directly finds nothing, because its halves are exchanged into a value that has
    // no entry.
    EXPECT_FALSE(Diagnostics::nvramGenerationOf(QUORVEL_KEY).has_value());
    EXPECT_FALSE(Diagnostics::nvramGenerationOf(0).has_value());
}

TEST_F(LocalNvram, AKnownBoardGetsItsImageFieldByFieldAndWhole)
{
    const struct {
        const char* title;
        const char* location;
        const char* family;
        std::uint32_t key;
        std::string record;
        // A dump of n bytes is n groups of four characters with a space between them, 5n - 1 in
        // total: 1024 bytes give 5119 and 8192 give 40959.
        std::size_t valueLength;
    } cases[] = {
        {"draxen", Controller::ATTR_VALUE_LOCATION_LOCAL, nullptr, DRAXEN_KEY, "DRAXEN_LOCAL_NVRAM", 5119},
        {"plovrin", Controller::ATTR_VALUE_LOCATION_LOCAL, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER", PLOVRIN_KEY,
         "PLOVRIN_LOCAL_NVRAM", 40959},
        {"kestov", Controller::ATTR_VALUE_LOCATION_LOCAL, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV,
         DRAXEN_KEY, "", 0},
        {"remote", Controller::ATTR_VALUE_LOCATION_REMOTE, nullptr, DRAXEN_KEY, "", 0},
        {"unknown board", Controller::ATTR_VALUE_LOCATION_LOCAL, nullptr, 0x12345678, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        makeController(c.location);
        if (c.family != nullptr) {
            setFamily(c.family);
        }
        answer(IDENTIFY, identifyOfBoard(c.key));
        // The stub keeps the commands of earlier cases, so only the growth during this visit
        // counts.
        const std::size_t sentBefore = stub.sentWith(LOCAL_NVRAM).size();
        const DumpRecord record = visit();
        // A controller that gets no record must not be sent the command at all. The kestov case
        // uses a known board, so there the firmware family alone rules the read out.
        EXPECT_EQ(stub.sentWith(LOCAL_NVRAM).size() - sentBefore, c.record.empty() ? 0u : 1u);
        const std::string names = childNames(record);
        if (c.record.empty()) {
            EXPECT_EQ(names.find("LOCAL_NVRAM"), std::string::npos);
            continue;
        }
        // Compares the tail of the name list, which requires the NVRAM record to be the last child
        // and to carry no error mark.
        EXPECT_EQ(names.substr(names.size() - c.record.size() - 1), c.record + "\n");
        const DumpRecord dump = childNamed(record, c.record.c_str());
        // Reverses the length formula: (5119 + 1) / 5 is 1024, the image size that the record
        // should state.
        EXPECT_EQ(TestSupport::keyOf(dump, Records::ATTR_NAME_SIZE), std::to_string((c.valueLength + 1) / 5));
        const DumpRecord raw = Diagnostics::findStructureMember(dump, "bNVRAMRawHexDump");
        EXPECT_EQ(TestSupport::keyOf(raw, Records::ATTR_NAME_VALUE).size(), c.valueLength);
        EXPECT_EQ(TestSupport::keyOf(raw, Records::ATTR_NAME_OFFSET), "0");
    }
}

// The area where the configuration utility keeps its password never reaches the report.
TEST_F(LocalNvram, ThePasswordAreaIsMasked)
{
    makeController();
    answer(IDENTIFY, identifyOfBoard(DRAXEN_KEY));
    Bytes image(1024, 0);
    const std::string password = "Zq7!";
    std::copy(password.begin(), password.end(), image.begin() + Diagnostics::NVRAM_PASSWORD_AREA_OFFSET);
    // Non-zero markers sit directly before and behind the area, so a mask that is shifted or too
    // long would wipe one of them.
    image[Diagnostics::NVRAM_PASSWORD_AREA_OFFSET - 1] = 0x5A;
    image[Diagnostics::NVRAM_PASSWORD_AREA_OFFSET + Diagnostics::NVRAM_PASSWORD_AREA_SIZE] = 0x5B;
    answer(LOCAL_NVRAM, image);
    const std::string tree = treeText(childNamed(visit(), "DRAXEN_LOCAL_NVRAM"));
    EXPECT_EQ(tree.find("0x5A 0x71 0x37 0x21"), std::string::npos);
    // The password is searched as plain text as well as in hex, since a member could show the
    // bytes as characters.
    EXPECT_EQ(tree.find("Zq7!"), std::string::npos);
    // The first marker survives and is followed by zeros; the next check does the same for the end
    // of the area.
    EXPECT_NE(tree.find("0x5A 0x00 0x00"), std::string::npos);
    EXPECT_NE(tree.find("0x00 0x5B"), std::string::npos);
}

TEST_F(LocalNvram, AFailedReadLeavesItsErrorRecordLast)
{
    makeController();
    answer(IDENTIFY, identifyOfBoard(QUORVEL_KEY));
    fail(LOCAL_NVRAM);
    const std::string names = childNames(visit());
    // The tail is 22 characters: the 19 of the record name, the error mark and two newlines. The
    // leading newline shows that the name is complete and that another record comes before it.
    EXPECT_EQ(names.substr(names.size() - 22), "\nQUORVEL_LOCAL_NVRAM!\n");
}

} // namespace
} // namespace ControllerVisitTest
