// The machine file's logical-drive layouts beyond one parity group and one data copy: RAID
// 50 and 60 over parity groups, RAID 1 ADM and 1+0 ADM, spares shared by arrays; what the
// loader refuses, what the writer keeps, and how the emulated controller reports them in the
// configuration record and the mirror drive pair information.
#include <gtest/gtest.h>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/ControllerCommands.h"
#include "simulator/machine/MachineFileReader.h"
#include "simulator/machine/MachineFileWriter.h"
#include "support/SimulatedMachine.h"

namespace {

using TestSupport::fieldAt;
using TestSupport::legacyRead;

constexpr std::uint8_t MIRROR_DRIVE_PAIR_INFO_OPCODE = 0x5D;
constexpr std::uint8_t SENSE_CONFIGURATION_OPCODE = 0x50;
constexpr std::uint8_t IDENTIFY_CONTROLLER_OPCODE = 0x11;
constexpr std::uint8_t CACHE_OPCODE = 0xC1;
// Joined by OR with a logical drive number in the low 16 bits, so the statistics of drive 1 are
// asked for with 0x10001.
constexpr std::uint32_t STATISTICS = 1U << 16;

// Gives the inside of a JSON list, without brackets, for bays 1 to count of port 1I, box 1. The
// controller numbers these drives from 0, so bay 14 is drive 13 in the maps and tables checked
// further down.
std::string drives(unsigned count)
{
    std::string list;
    for (unsigned bay = 1; bay <= count; ++bay)
        list += std::string(list.empty() ? "" : ",") + R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) +
                R"(, "size": "300 GB", "type": "sas", "serialNumber": "S)" + std::to_string(bay) + R"(", "model": "M"})";
    return list;
}

// Both ends are included: locations(1, 3) gives ["1I:1:1", "1I:1:2", "1I:1:3"], brackets and all,
// ready to be the drives or spares of an array.
std::string locations(unsigned first, unsigned last)
{
    std::string list;
    for (unsigned bay = first; bay <= last; ++bay)
        list += std::string(list.empty() ? "" : ", ") + "\"1I:1:" + std::to_string(bay) + "\"";
    return "[" + list + "]";
}

// One SAS controller with `count` drives and the given arrays.
std::string machineWith(unsigned count, const std::string& arrays, const std::string& features = "[]")
{
    // features and arrays are pasted in as they are: features is a whole JSON list with its
    // brackets, while arrays is one or more objects joined by commas, since the brackets around
    // them are added here.
    return R"({"controllers": [{"model": "Vantis Bramolen SAS", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1.0",
              "features": )" + features + R"(, "drives": [)" + drives(count) + R"(], "arrays": [)" + arrays + "]}]}";
}

// members and spares are whole JSON lists, logicalDrive is a whole object. Empty spares leave the
// key out of the file altogether, which is not the same text as an empty list.
std::string array(const std::string& members, const std::string& logicalDrive, const std::string& spares = "")
{
    return R"({"drives": )" + members + (spares.empty() ? "" : R"(, "spares": )" + spares) + R"(, "logicalDrives": [)" +
           logicalDrive + "]}";
}

// A machine file the reader must refuse, and the complete message it must give. The tests compare
// for equality, so a change to the path, the numbers or the wording of a message has to be made
// here too.
struct Refusal {
    std::string text;
    std::string message;
};

TEST(VolumeRoles, InconsistentLayoutsAreRefused)
{
    // The path counts arrays from 0 while the messages name them by letter, so arrays[0] is array
    // A and arrays[1] is array B.
    const std::string at = "machine file m.json: $.controllers[0].arrays";
    // The group cases rest on the default of two groups: 7 drives do not divide evenly by 2, and 6
    // drives give RAID 60 groups of 3 where it needs 4. For the size case, 1.3 TB over 4 data
    // drives is 325000000000 bytes each, rounded up to 1239777 strips of 262144 bytes, or
    // 325000101888. When one array's spare is another's data drive, the error points at the data
    // entry, whichever array comes first in the file.
    const Refusal cases[] = {
        {machineWith(6, array(locations(1, 6), R"({"raid": "5", "parityGroups": 2, "size": "1 GB"})")),
         at + "[0].logicalDrives[0].parityGroups: only RAID 50 and 60 have parity groups"},
        {machineWith(7, array(locations(1, 7), R"({"raid": "50", "size": "1 GB"})")),
         at + "[0].logicalDrives[0].raid: RAID 50 needs 2 or more parity groups of at least 3 drives each, the same number in every group, array A has 7"},
        {machineWith(6, array(locations(1, 6), R"({"raid": "60", "size": "1 GB"})")),
         at + "[0].logicalDrives[0].raid: RAID 60 needs 2 or more parity groups of at least 4 drives each, the same number in every group, array A has 6"},
        {machineWith(6, array(locations(1, 6), R"({"raid": "50", "parityGroups": 1, "size": "1 GB"})")),
         at + "[0].logicalDrives[0].raid: RAID 50 needs 2 or more parity groups of at least 3 drives each, the same number in every group, array A has 6"},
        {machineWith(4, array(locations(1, 4), R"({"raid": "1adm", "size": "1 GB"})")),
         at + "[0].logicalDrives[0].raid: RAID 1adm needs exactly 3 drives, array A has 4"},
        {machineWith(8, array(locations(1, 8), R"({"raid": "1+0adm", "size": "1 GB"})")),
         at + "[0].logicalDrives[0].raid: RAID 1+0adm needs at least 6, a multiple of 3 drives, array A has 8"},
        // Four data drives of the six carry the logical drive, in whole 256 KiB strips.
        {machineWith(6, array(locations(1, 6), R"({"raid": "50", "size": "1.3 TB"})")),
         at + "[0].logicalDrives[0].size: the logical drives of array A need 325000101888 B of each drive, its smallest drive holds 300 GB"},
        {machineWith(4, array(locations(1, 2), R"({"raid": "1", "size": "1 GB"})", R"(["1I:1:4", "1I:1:4"])")),
         at + "[0].spares[1]: drive 1I:1:4 is listed twice in array A"},
        {machineWith(4, array(locations(1, 2), R"({"raid": "1", "size": "1 GB"})", R"(["1I:1:3"])") + "," +
                            array(locations(3, 4), R"({"raid": "1", "size": "1 GB"})")),
         at + "[1].drives[0]: drive 1I:1:3 is a spare and cannot hold data"},
        {machineWith(3, array(locations(1, 2), R"({"raid": "1", "size": "1 GB"})") + "," +
                            array(locations(3, 3), R"({"raid": "0", "size": "1 GB"})", R"(["1I:1:1"])")),
         at + "[0].drives[0]: drive 1I:1:1 is a spare and cannot hold data"},
        {machineWith(2, array(locations(1, 2), R"({"raid": "5+0", "size": "1 GB"})")),
         at + "[0].logicalDrives[0].raid: \"5+0\" is not one of \"0\", \"1\", \"1+0\", \"5\", \"6\", \"1adm\", \"1+0adm\", \"50\", \"60\""},
    };
    // ok and message are both checked, so a file that fails for another reason than the one meant
    // does not pass.
    for (const Refusal& c : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

// A controller of three drives, the last two solid-state, and its arrays.
std::string cachingMachine(const std::string& caching, const std::string& features = R"(["ssdCaching"])",
                           const char* cacheDrive = "1I:1:2")
{
    // This text takes the place of the type and serial number that drives() wrote, so it has to
    // keep their order and spacing.
    const std::string ssd = R"(, "type": "ssd", "serialNumber": "C)";
    std::string list = drives(3);
    for (const char* bay : {"\"bay\": 2", "\"bay\": 3"}) {
        // The inner find goes to the bay first, so that the match is that drive's own type and not
        // the one of an earlier bay.
        const std::size_t at = list.find(R"(, "type": "sas", "serialNumber": "S)", list.find(bay));
        // The one character more than the new text is the bay digit of the serial number, so S2
        // and S3 both become C. This counts on bays of a single digit.
        list.replace(at, ssd.size() + 1, ssd);
    }
    // Array A on bay 1 holds logical drive 0, the one to be cached; the array on cacheDrive holds
    // logical drive 1, which carries the caching entry. Bay 3 stays outside both arrays unless
    // cacheDrive names it.
    return R"({"controllers": [{"model": "Vantis Bramolen SAS", "family": "sas", "slot": 1, "serialNumber": "S", "firmware": "1.0",
              "features": )" + features + R"(, "drives": [)" + list + R"(], "arrays": [)" +
           array(R"(["1I:1:1"])", R"({"raid": "0", "size": "1 GB"})") + "," +
           array("[\"" + std::string(cacheDrive) + "\"]", R"({"raid": "0", "size": "1 GB", "caching": )" + caching + "}") +
           "]}]}";
}

TEST(VolumeRoles, ImpossibleCachingPairsAreRefused)
{
    const std::string at = "machine file m.json: $.controllers[0].arrays[1].logicalDrives[0].caching";
    // The cache is logical drive 1, so a primary of 1 is the drive itself, and 5 does not exist.
    // Putting the cache on 1I:1:1 is refused for the drive already being in array A, before its
    // caching entry is reported on.
    const Refusal cases[] = {
        {cachingMachine(R"({"primary": 0})", "[]"), at + ": a cache logical drive needs the controller feature \"ssdCaching\""},
        {cachingMachine(R"({"primary": 0})", R"(["ssdCaching"])", "1I:1:1"),
         "machine file m.json: $.controllers[0].arrays[1].drives[0]: drive 1I:1:1 is already in array A"},
        {cachingMachine(R"({"primary": 1})"), at + ".primary: a logical drive cannot cache itself"},
        {cachingMachine(R"({"primary": 5})"), at + ".primary: there is no logical drive 5"},
        {cachingMachine(R"({"primary": 0, "state": "asleep"})"),
         at + ".state: \"asleep\" is not one of \"good\", \"limited\", \"cache offline\", \"primary offline\", \"destroyed\", \"flushing\", \"configuring\""},
        {cachingMachine(R"({"algorithm": "hashing"})"), at + ".primary: missing"},
    };
    for (const Refusal& c : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

TEST(VolumeRoles, ACacheOnRotatingDrivesIsRefused)
{
    std::string text = cachingMachine(R"({"primary": 0})");
    // The first match is bay 2, the drive that array B uses, and 13 is the length of the text
    // replaced. Bay 3 stays solid-state, which must not help, as it is not in the array.
    text.replace(text.find(R"("type": "ssd")"), 13, R"("type": "sas")");
    const Simulator::MachineReadResult result = Simulator::readMachine(text, "m.json");
    EXPECT_EQ(result.message, "machine file m.json: $.controllers[0].arrays[1].logicalDrives[0].caching: a cache logical drive lies "
                              "on solid-state drives; array B holds 1I:1:2 of type sas");
}

TEST(VolumeRoles, BothMembersOfACachingPairNameEachOther)
{
    const std::string text = cachingMachine(
        R"({"primary": 0, "algorithm": "simple", "writePolicy": "writebacksafe", "lineSize": 128, "state": "flushing",
            "statistics": {"readHits": 9, "readMisses": 1, "writeHits": 2, "writeMisses": 6}})");
    const Simulator::MachineReadResult read = Simulator::readMachine(text, "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    // The caching entry has to survive a read and a write: writing what was read back gives the
    // same text again.
    EXPECT_EQ(Simulator::writeMachine(Simulator::readMachine(Simulator::writeMachine(read.machine), "m.json").machine),
              Simulator::writeMachine(read.machine));
    // The commands below do not name this machine, but it has to stay alive for as long as they
    // are sent.
    TestSupport::SimulatedMachine machine{text};
    // What differs between the two members: the role bits, the number of the partner and the
    // property bit. The other caching fields must read the same from either side.
    struct Member {
        std::uint16_t number;
        std::uint8_t bits;
        std::uint16_t other;
        std::uint8_t property;
    };
    // Drive 0 is the cached one, with bits 0x02 and partner 1; drive 1 is the cache, with bits
    // 0x01 and partner 0. The property bit 0x04 is set on the cache and clear on the drive it
    // caches.
    for (const Member& member : {Member{0, 0x02, 1, 0x00}, Member{1, 0x01, 0, 0x04}}) {
        const TestSupport::Passthrough sent = legacyRead(SENSE_CONFIGURATION_OPCODE, member.number, 512);
        ASSERT_EQ(sent.commandStatus(), 0);
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, bLUCacheBits)), member.bits);
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, wLUCacheOtherUnitNumber)), member.other);
        // The file's words arrive as codes: "simple" is 4 and "writebacksafe", in the next check,
        // is 3. The line size of 128 is passed on as the number it is.
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, bLUCacheCachingAlgorithm)), 4);
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, bLUCacheWritePolicy)), 3);
        EXPECT_EQ(fieldAt<std::uint32_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, dwCacheLineSizeBlocks)), 128u);
        // The mask leaves out the other property bits, which this test says nothing about.
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, bLogicalDriveProperty)) & 0x04, member.property);
        // The numbers are asked for through each member in turn, and both must give the same ones,
        // although the file keeps them in the entry of the cache.
        const TestSupport::Passthrough stats = legacyRead(CACHE_OPCODE, 1, 512, STATISTICS | member.number);
        ASSERT_EQ(stats.commandStatus(), 0);
        // 0x20 is how the state "flushing" from the file is reported.
        EXPECT_EQ(fieldAt<std::uint8_t>(stats.data, offsetof(LU_CACHE_STATS, bCacheState)), 0x20);
        EXPECT_EQ(fieldAt<std::uint64_t>(stats.data, offsetof(LU_CACHE_STATS, qwReadCacheHits)), 9u);
        EXPECT_EQ(fieldAt<std::uint64_t>(stats.data, offsetof(LU_CACHE_STATS, qwReadCacheMissTotal)), 1u);
        EXPECT_EQ(fieldAt<std::uint64_t>(stats.data, offsetof(LU_CACHE_STATS, qwWriteCacheMissTotal)), 6u);
    }
}

// A storage system of three drives and one logical drive (number 0), with the given
// `selectivePresentation`.
std::string presentingMachine(const std::string& presentation, const char* driver = "fibre")
{
    // The driver is a parameter so that a test can give an access list to a controller that is not
    // a storage system. The presentation is pasted in as a whole JSON object.
    return R"({"controllers": [{"model": "Vantis MALVORTH 2000", "family": "sas", "driver": ")" + std::string(driver) +
           R"(", "slot": 0, "serialNumber": "S", "firmware": "1.0", "drives": [)" + drives(3) + R"(], "arrays": [)" +
           array(locations(1, 3), R"({"raid": "5", "size": "1 GB"})") + R"(], "selectivePresentation": )" + presentation + "}]}";
}

TEST(VolumeRoles, ImpossibleAccessListsAreRefused)
{
    const std::string at = "machine file m.json: $.controllers[0].selectivePresentation";
    // Logical drive 0 is the only one, so 3 names nothing. An initiator needs its port name and
    // one of two things, a list of drives or allLogicalDrives; both together are refused, and so
    // is neither.
    const Refusal cases[] = {
        {presentingMachine(R"({"initiators": []})", "tvork"),
         at + ": only a storage system (driver \"fibre\") presents selectively"},
        {presentingMachine(R"({"initiators": [{"portWwn": "0x1000000000000001", "logicalDrives": [3]}]})"),
         at + ".initiators[0].logicalDrives[0]: expected the number of a logical drive of this storage system"},
        // Logical drive 0 plus 2^32: not taken for drive 0.
        {presentingMachine(R"({"initiators": [{"portWwn": "0x1000000000000001", "logicalDrives": [4294967296]}]})"),
         at + ".initiators[0].logicalDrives[0]: expected the number of a logical drive of this storage system"},
        {presentingMachine(R"({"initiators": [{"portWwn": "0x1000000000000001", "allLogicalDrives": true, "logicalDrives": [0]}]})"),
         at + ".initiators[0].logicalDrives: an initiator with all logical drives lists none"},
        {presentingMachine(R"({"initiators": [{"logicalDrives": [0]}]})"), at + ".initiators[0].portWwn: missing"},
        {presentingMachine(R"({"initiators": [{"portWwn": "0x1000000000000001"}]})"), at + ".initiators[0].logicalDrives: missing"},
        {presentingMachine(R"({"initiators": [{"portWwn": "0x1000000000000001", "hostMode": "AIX", "logicalDrives": [0]}]})"),
         at + ".initiators[0].hostMode: expected a host mode of the storage system (see machines/README.md)"},
    };
    for (const Refusal& c : cases) {
        const Simulator::MachineReadResult result = Simulator::readMachine(c.text, "m.json");
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

TEST(VolumeRoles, AnAccessListSurvivesAWriteBack)
{
    // The two initiators cover both ways of giving access. The second has no connection name and
    // no host mode, so it also shows that these may be left out.
    const Simulator::MachineReadResult first = Simulator::readMachine(
        presentingMachine(R"({"initiators": [{"portWwn": "0x1000000000000001", "connectionName": "DB", "hostMode": "VMware", "logicalDrives": [0]},
                                             {"portWwn": "0x1000000000000002", "allLogicalDrives": true}]})"),
        "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
    const Simulator::PresentationDescription& presentation = again.machine.controllers[0].presentation;
    // ASSERT here and on the count below, because the checks that follow index into the
    // initiators.
    ASSERT_TRUE(presentation.selective);
    ASSERT_EQ(presentation.initiators.size(), 2u);
    EXPECT_EQ(presentation.initiators[0].connectionName, "DB");
    EXPECT_EQ(presentation.initiators[0].hostMode, "VMware");
    EXPECT_EQ(presentation.initiators[0].logicalDrives, std::vector<unsigned>{0});
    EXPECT_TRUE(presentation.initiators[1].allLogicalDrives);
}

// Two arrays sharing one spare, a RAID 50 of three parity groups and a RAID 1 ADM.
std::string sharedSpareMachine()
{
    // Bays 1 to 9 form array A, 10 to 12 array B, 14 is the spare of both and 13 is left free.
    // RAID 50 in three groups of three leaves 6 data drives, so 600 GB takes 100 GB of each, as
    // much as the three full copies in array B take.
    return machineWith(14,
                       array(locations(1, 9), R"({"raid": "50", "parityGroups": 3, "size": "600 GB"})", R"(["1I:1:14"])") +
                           "," + array(locations(10, 12), R"({"raid": "1adm", "size": "100 GB"})", R"(["1I:1:14"])"),
                       R"(["mirrorPairs"])");
}

TEST(VolumeRoles, ParityGroupsAndSharedSparesSurviveAWriteBack)
{
    const Simulator::MachineReadResult first = Simulator::readMachine(sharedSpareMachine(), "m.json");
    ASSERT_TRUE(first.ok) << first.message;
    const std::string written = Simulator::writeMachine(first.machine);
    const Simulator::MachineReadResult again = Simulator::readMachine(written, "m.json");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(Simulator::writeMachine(again.machine), written);
    const auto& arrays = again.machine.controllers[0].arrays;
    EXPECT_EQ(arrays[0].logicalDrives[0].roles.parityGroups, 3u);
    // A level without parity groups reads as 0, not as 1.
    EXPECT_EQ(arrays[1].logicalDrives[0].roles.parityGroups, 0u);
    // The spare must still be listed in both arrays after the write, not handed to one of them.
    EXPECT_EQ(arrays[0].spares, arrays[1].spares);
    EXPECT_NE(written.find("\"parityGroups\": 3"), std::string::npos);
}

TEST(VolumeRoles, RaidFiftyDefaultsToTwoParityGroups)
{
    // Six drives with no parityGroups in the file: the reader fills in 2, giving two groups of
    // three, the smallest RAID 50 there is.
    const Simulator::MachineReadResult read =
        Simulator::readMachine(machineWith(6, array(locations(1, 6), R"({"raid": "50", "size": "1 GB"})")), "m.json");
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.machine.controllers[0].arrays[0].logicalDrives[0].roles.parityGroups, 2u);
}

// One logical drive and the values its configuration record must hold. The level is told by the
// fault tolerance and distribution codes together with the count of drives spent, so these belong
// together.
struct RecordCase {
    unsigned logicalDrive;
    std::uint16_t faultTolerance;
    std::uint8_t distributionMode;
    std::uint8_t parityGroups;
    std::uint16_t drivesForFaultTolerance;
};

TEST(VolumeRoles, TheConfigurationRecordCarriesTheLevelsLayout)
{
    TestSupport::SimulatedMachine machine{sharedSpareMachine()};
    // The RAID 50 drive has codes 3 and 7, three groups and one parity drive in each, so 3 drives
    // spent. The ADM drive has codes 6 and 2, no groups, and 2 drives spent on its second and
    // third copies.
    const RecordCase cases[] = {{0, 3, 7, 3, 3}, {1, 6, 2, 0, 2}};
    // In the spare map, drive 13 is byte 1, bit 5 (13 = 8 + 5), which gives the 0x20 expected one
    // byte into the map for both logical drives.
    for (const RecordCase& c : cases) {
        const TestSupport::Passthrough sent = legacyRead(SENSE_CONFIGURATION_OPCODE, static_cast<std::uint16_t>(c.logicalDrive), 512);
        ASSERT_EQ(sent.commandStatus(), 0);
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, wFaultToleranceMode)), c.faultTolerance);
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, bDataDistributionMode)), c.distributionMode);
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, bNumberOfParityGroups)), c.parityGroups);
        EXPECT_EQ(fieldAt<std::uint16_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, wDrivesConsumedForFaultTolerance)),
                  c.drivesForFaultTolerance);
        // The shared spare, drive 13, is a spare of both.
        EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(LOGICAL_DRIVE_CONFIG, pbBigSpareAssignmentMap) + 1), 0x20);
    }
}

TEST(VolumeRoles, PairInformationGivesParityGroupsAndMirrorSets)
{
    TestSupport::SimulatedMachine machine{sharedSpareMachine()};
    // The reply is a table of 16-bit entries indexed by drive number, so drive n is read at byte 2
    // * n; 1024 bytes have room for 512 drives.
    const TestSupport::Passthrough grouped = legacyRead(MIRROR_DRIVE_PAIR_INFO_OPCODE, 0, 1024);
    ASSERT_EQ(grouped.commandStatus(), 0);
    // Groups are made of neighbouring drives: 0 to 2, 3 to 5 and 6 to 8, numbered from 0.
    const std::uint16_t groups[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (std::size_t drive = 0; drive < std::size(groups); ++drive)
        EXPECT_EQ(fieldAt<std::uint16_t>(grouped.data, 2 * drive), groups[drive]) << "drive " << drive;
    // The three drives of the ADM array (9 to 11) are one mirror set; nothing else is entered.
    const TestSupport::Passthrough mirrored = legacyRead(MIRROR_DRIVE_PAIR_INFO_OPCODE, 1, 1024);
    ASSERT_EQ(mirrored.commandStatus(), 0);
    // The loop runs over all 14 drives of the controller. The one mirror set has number 0, the
    // same value as an entry that was left alone, so every entry reads 0.
    for (std::size_t drive = 0; drive < 14; ++drive)
        EXPECT_EQ(fieldAt<std::uint16_t>(mirrored.data, 2 * drive), 0) << "drive " << drive;
}

// Six drives in three copies: two mirror sets, each drive mirroring the drives two and four
// places on.
TEST(VolumeRoles, ThreeCopiesOverSixDrivesGiveTwoMirrorSets)
{
    TestSupport::SimulatedMachine machine{machineWith(6, array(locations(1, 6), R"({"raid": "1+0adm", "size": "100 GB"})"))};
    const TestSupport::Passthrough pairs = legacyRead(MIRROR_DRIVE_PAIR_INFO_OPCODE, 0, 1024);
    ASSERT_EQ(pairs.commandStatus(), 0);
    // The set is the drive number modulo 2: drives 0, 2 and 4 hold the same data, and so do 1, 3
    // and 5.
    const std::uint16_t sets[] = {0, 1, 0, 1, 0, 1};
    for (std::size_t drive = 0; drive < std::size(sets); ++drive)
        EXPECT_EQ(fieldAt<std::uint16_t>(pairs.data, 2 * drive), sets[drive]) << "drive " << drive;
    const TestSupport::Passthrough record = legacyRead(SENSE_CONFIGURATION_OPCODE, 0, 512);
    // The codes 6 and 2 are the same as for RAID 1 ADM. The count is what differs: two of the six
    // drives hold data and four hold copies, where RAID 1 ADM spends two.
    EXPECT_EQ(fieldAt<std::uint16_t>(record.data, offsetof(LOGICAL_DRIVE_CONFIG, wFaultToleranceMode)), 6);
    EXPECT_EQ(fieldAt<std::uint8_t>(record.data, offsetof(LOGICAL_DRIVE_CONFIG, bDataDistributionMode)), 2);
    EXPECT_EQ(fieldAt<std::uint16_t>(record.data, offsetof(LOGICAL_DRIVE_CONFIG, wDrivesConsumedForFaultTolerance)), 4)
        << "more than two drives spent: RAID 1+0 ADM, not RAID 1 ADM";
}

TEST(VolumeRoles, TheMirrorPairsFeatureSetsItsIdentifyFlag)
{
    TestSupport::SimulatedMachine machine{sharedSpareMachine()};
    const TestSupport::Passthrough sent = legacyRead(IDENTIFY_CONTROLLER_OPCODE, 0, sizeof(IDENTIFY_CONTROLLER));
    ASSERT_EQ(sent.commandStatus(), 0);
    // Masked to the single bit 0x10, since the other flags in this byte do not depend on what is
    // tested here. The feature comes from the "mirrorPairs" entry in sharedSpareMachine.
    EXPECT_EQ(fieldAt<std::uint8_t>(sent.data, offsetof(IDENTIFY_CONTROLLER, bMoreControllerFlags)) & 0x10, 0x10);
}

} // namespace
