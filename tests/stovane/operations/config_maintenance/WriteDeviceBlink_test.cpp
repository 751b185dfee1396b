/*
 * Performs the device blink on different kinds of devices and checks the maintenance state that
 * goes back to the controller. The operation reads the state with a sense command, changes flag
 * bytes, duration and elapsed time, and writes the whole payload back with a set command. The stub
 * plays the controller: legacyState and extendedState build its reply in the two layouts, and
 * written and writtenFlags take apart what was sent back. Derived fixtures vary the SAS features
 * and the drive limit, which decide where a drive's flag lies. Stub replies stay fixed until a
 * test replaces them, so a set does not change what the next sense returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interface/ConfigModNames.h"
#include "interface/DeviceBlinkNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/WriteDeviceBlink.h"
#include "schema/DriveCage.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "support/ByteFields.h"

// The device blink: the drives each kind of device selects, the maintenance state the
// controller gets back in each case, and what a failure at each step leaves.
namespace {

using TestSupport::putDWord;

namespace Blink = Interface::ConfigMod::ArrayController;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
using ReadsTest::Bytes;
using ReadsTest::ControllerStub;
using ReadsTest::StubReply;

constexpr std::uint8_t SENSE_MAINTENANCE = 0x17;
constexpr std::uint8_t SET_MAINTENANCE = 0x16;
// The legacy table runs from byte 8 to 263, one byte for each of 256 entries, and ends right
// before the extended field at 264.
constexpr std::size_t FLAGS_AT = 8;
constexpr std::size_t EXTENDED_FIELD = 264;
constexpr std::size_t TOTAL_LENGTH_FIELD = 268;
// The two bits share one flag byte, so stopping a blink has to leave the load test bit standing.
constexpr std::uint8_t BLINK = 0x01;
constexpr std::uint8_t LOAD_TEST = 0x02;

// Copies the bytes instead of casting the pointer, which avoids a misaligned read. There is no
// bounds check: the caller makes sure that offset + 4 lies within the payload.
std::uint32_t dwordAt(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A maintenance reply of the legacy layout: duration, elapsed and flag bytes by entry.
Bytes legacyState(std::uint32_t duration, std::uint32_t elapsed, const std::map<std::size_t, std::uint8_t>& flags)
{
    // The extended field at 264 stays zero, which marks the reply as having no extended table.
    Bytes reply(512, 0);
    putDWord(reply, 0, duration);
    putDWord(reply, 4, elapsed);
    for (const auto& [entry, value] : flags)
        reply[FLAGS_AT + entry] = value;
    putDWord(reply, TOTAL_LENGTH_FIELD, 512);
    return reply;
}

// The extended layout: the flags of a controller of `limit` drives at offset 512.
Bytes extendedState(std::uint16_t limit, const std::map<std::size_t, std::uint8_t>& flags)
{
    // The table follows the 512 legacy bytes: a limit of 160 gives 672 bytes and a limit of 256
    // gives 768.
    Bytes reply(512 + limit, 0);
    // The bytes 00 02 are the little-endian offset 0x0200, which is 512, where the flags are
    // placed below.
    std::memcpy(reply.data() + EXTENDED_FIELD, "\x00\x02", 2);
    for (const auto& [entry, value] : flags)
        reply[512 + entry] = value;
    // The reply announces its full size, so a reader with a shorter buffer can learn how much room
    // it needs.
    putDWord(reply, TOTAL_LENGTH_FIELD, static_cast<std::uint32_t>(reply.size()));
    return reply;
}

// Returns a newly allocated operation that the caller must hand on or own. An empty optional
// leaves the argument unset, so a missing argument can be told from one with an odd text.
Core::DeviceOperation* blink(std::optional<const char*> interval, std::optional<const char*> concatenate = std::nullopt)
{
    auto* operation = new Operations::WriteDeviceBlink;
    if (interval)
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                               Core::Attribute(Blink::ATTR_NAME_BLINK_INTERVAL, *interval)));
    if (concatenate)
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                               Core::Attribute(Blink::ATTR_NAME_CONCATENATE, *concatenate)));
    return operation;
}

// Without a concatenate argument the start replaces the flags of all other drives.
Core::DeviceOperation* blinkOn() { return blink("3600"); }
// A stop needs both arguments. Interval 0 alone counts as a start with duration 1 that replaces
// every flag.
Core::DeviceOperation* blinkOff() { return blink("0", Blink::ATTR_VALUE_CONCATENATE_TRUE); }

// A controller tree whose stub plays the controller's maintenance state.
class DeviceBlink : public ::testing::Test {
protected:
    // Derived fixtures pass other values here and then set a reply that fits their drive limit.
    explicit DeviceBlink(bool sas = true, std::uint16_t maxPhysicalDrives = 128)
        : tree(sas, 32, maxPhysicalDrives)
    {
        // By default nothing blinks and no duration runs, so every flag in a set comes from the
        // operation under test.
        answerState(legacyState(0, 0, {}));
    }

    void answerState(const Bytes& reply) { stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_MAINTENANCE, reply); }

    // The payload of the one Set Maintenance sent; empty when none was.
    Bytes written() const
    {
        // More than one set fails the test here. Tests that perform several operations therefore
        // clear the command list in between.
        const std::vector<ReadsTest::TolkSent> sets = stub.sentWith(SET_MAINTENANCE);
        EXPECT_LE(sets.size(), 1u);
        return sets.empty() ? Bytes() : sets[0].data;
    }

    // The flag entries the Set carried that are not zero.
    std::map<std::size_t, std::uint8_t> writtenFlags(std::size_t from = FLAGS_AT, std::size_t count = 256) const
    {
        // The defaults cover the legacy table; callers pass 512 and the drive limit for the
        // extended one. With no set sent the payload is empty and so is the result, so an empty
        // map alone does not prove that a set went out.
        const Bytes payload = written();
        std::map<std::size_t, std::uint8_t> flags;
        // The second condition ends the loop at the end of a payload shorter than the table asked
        // for.
        for (std::size_t entry = 0; entry < count && from + entry < payload.size(); ++entry) {
            if (payload[from + entry] != 0)
                flags[entry] = payload[from + entry];
        }
        return flags;
    }

    // Declared before the tree, so the stub is constructed first and destroyed last.
    ControllerStub stub;
    ReadsTest::DriveTree tree;
};

TEST_F(DeviceBlink, EachKindOfDeviceSelectsItsDrives)
{
    namespace Volume = Interface::StorageMod::LogicalDrive;
    for (std::uint16_t n : {0, 1, 2, 3, 4, 5, 6})
        tree.addPhysicalDrive(n, 0x5000 + n);
    // The first list gives data drives 1 and 2, and the third gives spare 3. Drive 0 is in no
    // array, so it shows that an array selects less than the controller.
    auto array = tree.addArray(1, {{1, 2}, {1}, {3}});
    auto raid5 = tree.addLogicalDrive(1, 0x6001, array.get());
    ReadsTest::publish(*raid5, Volume::ATTR_NAME_RAID, Volume::ATTR_VALUE_RAID_5);
    auto raid0 = tree.addLogicalDrive(2, 0x6002, array.get());
    ReadsTest::publish(*raid0, Volume::ATTR_NAME_RAID, Volume::ATTR_VALUE_RAID_0);
    // This drive gets no RAID level on purpose; it must be treated like RAID 0 and leave the spare
    // out.
    auto noLevel = tree.addLogicalDrive(3, 0x6003, array.get());
    std::uint8_t target = 0;
    auto enclosure = SchemaTest::Attach(*tree.controller, Common::shared_ptr<Schema::StorageEnclosure>(
                                                             new Schema::StorageEnclosure(1, "ENC1", "E1", &target)));
    SchemaTest::Attach(*enclosure, Common::shared_ptr<Schema::DriveCage>(new Schema::DriveCage(
                                       0, 1, "1I", PhysicalDriveMap(ReadsTest::DriveBits(16, {4, 5})))));
    // Drive 6 sits in a second cage, so the enclosure has to join the drives of both cages, while
    // the cage alone gives just its own.
    auto cage = SchemaTest::Attach(*enclosure, Common::shared_ptr<Schema::DriveCage>(new Schema::DriveCage(
                                                   0, 2, "2E", PhysicalDriveMap(ReadsTest::DriveBits(16, {6})))));
    // Belongs to no array and no cage, so it turns up only for the controller and for itself.
    auto drive = tree.addPhysicalDrive(7, 0x5007);

    struct Case {
        const char* name;
        Core::Device* device;
        std::map<std::size_t, std::uint8_t> flags;
    };
    const Case cases[] = {
        {"controller: every drive", tree.controller.get(),
         {{0, BLINK}, {1, BLINK}, {2, BLINK}, {3, BLINK}, {4, BLINK}, {5, BLINK}, {6, BLINK}, {7, BLINK}}},
        {"array: data and spare drives", array.get(), {{1, BLINK}, {2, BLINK}, {3, BLINK}}},
        {"RAID 5 logical drive: with the spares", raid5.get(), {{1, BLINK}, {2, BLINK}, {3, BLINK}}},
        {"RAID 0 logical drive: data drives only", raid0.get(), {{1, BLINK}, {2, BLINK}}},
        {"logical drive without a RAID level", noLevel.get(), {{1, BLINK}, {2, BLINK}}},
        {"enclosure: the drives of its cages", enclosure.get(), {{4, BLINK}, {5, BLINK}, {6, BLINK}}},
        {"cage", cage.get(), {{6, BLINK}}},
        {"drive", drive.get(), {{7, BLINK}}},
    };
    for (const Case& c : cases) {
        // The sense reply stays in place between cases; only the record of sent commands starts
        // again.
        stub.tolk.clear();
        const Core::OperationReturn result = ReadsTest::perform(*c.device, blinkOn());
        EXPECT_TRUE(result.IsSuccess()) << c.name;
        // Whatever the device, the drives are gathered into a single set after a single sense.
        EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{SENSE_MAINTENANCE, SET_MAINTENANCE})) << c.name;
        EXPECT_EQ(writtenFlags(), c.flags) << c.name;
    }
}

TEST_F(DeviceBlink, TheArgumentsDecideTheDurationAndWhichFlagsStay)
{
    tree.addPhysicalDrive(1, 0x5001);
    auto drive = tree.addPhysicalDrive(2, 0x5002);
    struct Case {
        const char* name;
        // Leading white space and a plus sign are accepted, a text without digits counts as 0, and
        // values above the offered maximum are not cut down.
        std::optional<const char*> interval;
        // Only the exact true text merges with the flags already there; a missing value, false or
        // any other text replaces them.
        std::optional<const char*> concatenate;
        // Ten times the interval plus one, in 32 bits: 3600 gives 36001 and 0 gives 1. For
        // 429496730 the result 4294967301 exceeds the range by 2^32 and becomes 5. A stop keeps
        // the old 501.
        std::uint32_t duration;
        // A start resets the elapsed time to 0, while a stop carries on with the 40 already
        // counted.
        std::uint32_t elapsed;
        // Replacing drops drive 1's flags and drive 2's load test. Merging only adds the blink bit
        // to drive 2, and the stop only removes it.
        std::map<std::size_t, std::uint8_t> flags;
    };
    // Before: drive 1 blinks with a load test, drive 2 runs a load test, duration 501 with
    // 40 elapsed.
    const Case cases[] = {
        {"on: replaces every flag", "3600", std::nullopt, 36001, 0, {{2, BLINK}}},
        {"off: clears the drive's blink bit only", "0", Blink::ATTR_VALUE_CONCATENATE_TRUE, 501, 40,
         {{1, BLINK | LOAD_TEST}, {2, LOAD_TEST}}},
        {"merged start", "60", Blink::ATTR_VALUE_CONCATENATE_TRUE, 601, 0, {{1, BLINK | LOAD_TEST}, {2, BLINK | LOAD_TEST}}},
        {"interval 0 replacing", "0", std::nullopt, 1, 0, {{2, BLINK}}},
        {"concatenate false replaces", "10", Blink::ATTR_VALUE_CONCATENATE_FALSE, 101, 0, {{2, BLINK}}},
        {"concatenate of another text replaces", "10", "yes", 101, 0, {{2, BLINK}}},
        {"no interval: 0", std::nullopt, std::nullopt, 1, 0, {{2, BLINK}}},
        {"an interval without digits", "soon", std::nullopt, 1, 0, {{2, BLINK}}},
        {"white space and a sign", "  +7", std::nullopt, 71, 0, {{2, BLINK}}},
        {"beyond the offered maximum, used as it is", "100000", std::nullopt, 1000001, 0, {{2, BLINK}}},
        {"the duration wraps in 32 bits", "429496730", std::nullopt, 5, 0, {{2, BLINK}}},
    };
    for (const Case& c : cases) {
        stub.tolk.clear();
        answerState(legacyState(501, 40, {{1, BLINK | LOAD_TEST}, {2, LOAD_TEST}}));
        EXPECT_TRUE(ReadsTest::perform(*drive, blink(c.interval, c.concatenate)).IsSuccess()) << c.name;
        const Bytes payload = written();
        // Has to hold before the dwords are read, because dwordAt does not check the size.
        ASSERT_EQ(payload.size(), 512u) << c.name;
        EXPECT_EQ(dwordAt(payload, 0), c.duration) << c.name;
        EXPECT_EQ(dwordAt(payload, 4), c.elapsed) << c.name;
        EXPECT_EQ(writtenFlags(), c.flags) << c.name;
    }
}

TEST_F(DeviceBlink, TheSenseBypassesTheCommandCacheAndTheSetKeepsTheRestOfThePayload)
{
    auto drive = tree.addPhysicalDrive(3, 0x5003);
    Bytes state = legacyState(0, 0, {});
    // Fills the area with changing values, so a byte that was lost, zeroed or shifted shows up in
    // the comparison. It starts at 266 to leave the extended field at zero and the layout legacy.
    for (std::size_t offset = 266; offset < 512; ++offset)
        state[offset] = static_cast<std::uint8_t>(offset * 7);
    // The fill has just run over bytes 268 to 271, so the total length must be written again.
    putDWord(state, TOTAL_LENGTH_FIELD, 512);
    answerState(state);
    EXPECT_TRUE(ReadsTest::perform(*drive, blinkOn()).IsSuccess());
    const Bytes payload = written();
    ASSERT_EQ(payload.size(), 512u);
    // Starts at 264, right after the flag table, so all that the blink has no business with must
    // come back unchanged.
    EXPECT_TRUE(std::equal(state.begin() + 264, state.end(), payload.begin() + 264));
    const std::vector<ReadsTest::TolkSent> senses = stub.sentWith(SENSE_MAINTENANCE);
    ASSERT_EQ(senses.size(), 1u);
    EXPECT_EQ(senses[0].address, 0u);
}

TEST_F(DeviceBlink, TheSenseSkipsTheCommandCacheBothWaysAndTheSetOnlyItsLookup)
{
    TestSupport::ScriptedTOLKDevice channel;
    // Only the sense has a scripted reply; the set that follows is expected to succeed without
    // one.
    channel.script.add(TestSupport::ScriptedReply::withData(legacyState(0, 0, {})));
    ReadsTest::DriveBits selection(16, {4});
    // No device performs this operation, so the test owns it and frees it itself.
    const std::unique_ptr<Core::DeviceOperation> operation(blinkOn());
    // Calls the shared function directly, since the scripted channel exposes the cache flags of
    // each request.
    EXPECT_TRUE(Operations::applyDriveBlink(*operation, tree.controller, channel, PhysicalDriveMap(selection)).IsSuccess());
    ASSERT_EQ(channel.sent.size(), 2u);
    const TolkRequest& sense = channel.sent[0].request;
    const TolkRequest& set = channel.sent[1].request;
    EXPECT_EQ(sense.opcode, SENSE_MAINTENANCE);
    EXPECT_TRUE(sense.noCacheStore);
    // A state from the cache could be out of date, and writing it back would undo changes made
    // since; so the sense neither reads from the cache nor leaves its reply there.
    EXPECT_TRUE(sense.bypassCacheLookup);
    EXPECT_EQ(set.opcode, SET_MAINTENANCE);
    EXPECT_FALSE(set.noCacheStore);
    EXPECT_TRUE(set.bypassCacheLookup);
    // With the SAS features drive 4 uses entry 4, which is byte 12 of the payload.
    EXPECT_EQ(channel.sent[1].data.at(FLAGS_AT + 4), BLINK);
}

TEST_F(DeviceBlink, AFailureStopsWhereItHappens)
{
    auto drive = tree.addPhysicalDrive(3, 0x5003);
    struct Case {
        const char* name;
        std::uint8_t failing;
        std::vector<std::uint8_t> sent;
    };
    const Case cases[] = {
        {"sense fails: nothing is written", SENSE_MAINTENANCE, {SENSE_MAINTENANCE}},
        {"set fails", SET_MAINTENANCE, {SENSE_MAINTENANCE, SET_MAINTENANCE}},
    };
    for (const Case& c : cases) {
        stub.tolk.clear();
        // Puts the good sense reply back. Otherwise the failure planted by the first case would
        // stop the second one before its set.
        answerState(legacyState(0, 0, {}));
        stub.answer(ReadsTest::CONTROLLER_HANDLE, c.failing, StubReply::checkCondition(5, 0x24));
        const Core::OperationReturn result = ReadsTest::perform(*drive, blinkOn());
        EXPECT_FALSE(result.IsSuccess()) << c.name;
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY), "5") << c.name;
        // The code 0x24 is reported as decimal text, hence 36.
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_SCSI_ASC), "36") << c.name;
        EXPECT_EQ(stub.opcodes(), c.sent) << c.name;
    }
}

TEST_F(DeviceBlink, AnEmptySelectionChangesNothing)
{
    std::uint8_t target = 0;
    auto enclosure = SchemaTest::Attach(*tree.controller, Common::shared_ptr<Schema::StorageEnclosure>(
                                                             new Schema::StorageEnclosure(1, "ENC1", "E1", &target)));
    answerState(legacyState(501, 40, {{1, BLINK}}));
    struct Case {
        const char* name;
        Core::Device* device;
    };
    // A controller without drives and an enclosure without cages.
    const Case cases[] = {{"controller", tree.controller.get()}, {"enclosure", enclosure.get()}, {"array", tree.array.get()}};
    // Success without a single command: the operation does not even read the state when there is
    // no drive to change.
    for (const Case& c : cases) {
        // The start and the stop are both tried, because a stop with no drives must not clear the
        // flag of entry 1 either.
        for (Core::DeviceOperation* operation : {blinkOn(), blinkOff()}) {
            stub.tolk.clear();
            EXPECT_TRUE(ReadsTest::perform(*c.device, operation).IsSuccess()) << c.name;
            EXPECT_TRUE(stub.tolk.empty()) << c.name;
        }
    }
}

TEST_F(DeviceBlink, ALogicalDriveWithoutAnArrayFails)
{
    // Hung directly below the controller, so there is no array to take the data drives from. That
    // is an error, unlike the empty selection above.
    auto stray = tree.addLogicalDrive(4, 0x6004, tree.controller.get());
    EXPECT_EQ(ReadsTest::perform(*stray, blinkOn()).GetValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(stub.tolk.empty());
}

class LegacyDeviceBlink : public DeviceBlink {
protected:
    // The first argument turns the SAS features off, which moves drive n to entry n + 128.
    LegacyDeviceBlink()
        : DeviceBlink(false, 128)
    {
    }
};

TEST_F(LegacyDeviceBlink, AControllerWithoutSASFeaturesKeepsDriveNAtEntryNPlus128)
{
    tree.addPhysicalDrive(0, 0x5000);
    auto drive = tree.addPhysicalDrive(5, 0x5005);
    // Entries below 128 are not drives of this controller; the stop clears them.
    answerState(legacyState(0, 0, {{5, BLINK}, {128, BLINK}, {133, BLINK}}));
    EXPECT_TRUE(ReadsTest::perform(*drive, blinkOff()).IsSuccess());
    // Drive 5 is entry 5 + 128 = 133, and the stop clears it. Entry 128 belongs to drive 0, which
    // was not selected, and keeps its bit.
    EXPECT_EQ(writtenFlags(), (std::map<std::size_t, std::uint8_t>{{128, BLINK}}));

    stub.tolk.clear();
    EXPECT_TRUE(ReadsTest::perform(*tree.controller, blinkOn()).IsSuccess());
    // The controller selects drives 0 and 5, which gives entries 128 and 133 and nothing below
    // 128.
    EXPECT_EQ(writtenFlags(), (std::map<std::size_t, std::uint8_t>{{128, BLINK}, {133, BLINK}}));
}

TEST_F(LegacyDeviceBlink, ADriveBeyondTheFlagsIsLeftOut)
{
    // Entry 127 + 128 = 255 is the last of the legacy table. Drive 128 would need entry 256, the
    // first byte of the extended field, so it must be skipped.
    auto drive = tree.addPhysicalDrive(127, 0x507F);
    auto past = tree.addPhysicalDrive(128, 0x5080);
    EXPECT_TRUE(ReadsTest::perform(*drive, blinkOn()).IsSuccess());
    EXPECT_EQ(writtenFlags(), (std::map<std::size_t, std::uint8_t>{{255, BLINK}}));
    stub.tolk.clear();
    // A drive without an entry is left out quietly; the operation still succeeds.
    EXPECT_TRUE(ReadsTest::perform(*past, blinkOn()).IsSuccess());
    EXPECT_TRUE(writtenFlags().empty());
}

// A controller without the SAS features but with more than 128 drive numbers: its flags lie
// in the extended area, where drive n + 128 may lie past the last entry.
class LargeLegacyDeviceBlink : public DeviceBlink {
protected:
    LargeLegacyDeviceBlink()
        : DeviceBlink(false, 160)
    {
        // Entry 150 belongs to drive 22, which no test adds, so its bit shows whether foreign
        // flags are kept or replaced.
        answerState(extendedState(160, {{150, BLINK}}));
    }
};

TEST_F(LargeLegacyDeviceBlink, ADriveWhoseEntryIsPastTheTableIsNeverWritten)
{
    tree.addPhysicalDrive(20, 0x5014);
    tree.addPhysicalDrive(40, 0x5028);
    EXPECT_TRUE(ReadsTest::perform(*tree.controller, blinkOn()).IsSuccess());
    const Bytes payload = written();
    ASSERT_EQ(payload.size(), 512u + 160u);
    // Drive 20 lands on entry 148. Drive 40 would be entry 168, past the 160 entries of the table,
    // and writing it would run over the end of the payload.
    EXPECT_EQ(writtenFlags(512, 160), (std::map<std::size_t, std::uint8_t>{{148, BLINK}}));

    stub.tolk.clear();
    // The stub still answers with the state from the constructor, so entry 150 is set again
    // although the start before this replaced it.
    EXPECT_TRUE(ReadsTest::perform(*tree.controller, blinkOff()).IsSuccess());
    // The stop clears the entries below 128 and drive 20's bit; drive 40 has no entry.
    EXPECT_EQ(writtenFlags(512, 160), (std::map<std::size_t, std::uint8_t>{{150, BLINK}}));
}

class LargeDeviceBlink : public DeviceBlink {
protected:
    LargeDeviceBlink()
        : DeviceBlink(true, 256)
    {
        // Drive 3 already blinks, which lets a merging start show that it reads the extended table
        // as well as writing it.
        answerState(extendedState(256, {{3, BLINK}}));
    }
};

TEST_F(LargeDeviceBlink, TheFlagsOfALargeControllerLieInTheExtendedArea)
{
    auto drive = tree.addPhysicalDrive(200, 0x50C8);
    // Interval 5 with concatenation adds drive 200 to the blinking drive 3. With the SAS features
    // the entry is the drive number itself.
    EXPECT_TRUE(ReadsTest::perform(*drive, blink("5", Blink::ATTR_VALUE_CONCATENATE_TRUE)).IsSuccess());
    ASSERT_EQ(written().size(), 768u);
    // The legacy table must stay zero, so the flags are not written in both places.
    EXPECT_TRUE(writtenFlags(FLAGS_AT, 256).empty());
    EXPECT_EQ(writtenFlags(512, 256), (std::map<std::size_t, std::uint8_t>{{3, BLINK}, {200, BLINK}}));
    // The first sense learned the longer reply and was sent again with room for it.
    const std::vector<ReadsTest::TolkSent> senses = stub.sentWith(SENSE_MAINTENANCE);
    ASSERT_EQ(senses.size(), 2u);
    // 512 bytes plus 256 flags make up the 768 that the second request asks for.
    EXPECT_EQ(senses[1].length, 768u);
}

TEST_F(LargeDeviceBlink, AnExtendedAreaThatIsNotThereFailsBeforeAnythingIsWritten)
{
    auto drive = tree.addPhysicalDrive(1, 0x5001);
    // An offset of 600 lies inside the 768-byte reply, but a table of 256 entries from there would
    // end at 856. The start alone is therefore not enough to check.
    const struct {
        const char* name;
        std::uint16_t offset;
    } cases[] = {{"offset 0", 0}, {"past the reply", 600}};
    for (const auto& c : cases) {
        stub.tolk.clear();
        Bytes state = extendedState(256, {});
        // Overwrites only the two offset bytes; the total length still announces the full reply.
        std::memcpy(state.data() + EXTENDED_FIELD, &c.offset, sizeof c.offset);
        answerState(state);
        EXPECT_EQ(ReadsTest::perform(*drive, blinkOn()).GetValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE)
            << c.name;
        // The sense succeeded, so this shows that the layout is checked before the set and not
        // after it.
        EXPECT_TRUE(stub.sentWith(SET_MAINTENANCE).empty()) << c.name;
    }
}

TEST_F(DeviceBlink, AStorageSystemBlinksTheDrivesBelowIt)
{
    Schema::StorageSystem::ControllerInfo first;
    // The storage system and the controller in its box have different handles, 0x4200 and 0x4201,
    // so the test can tell which one receives the commands.
    first.handle = 0x4200;
    first.active = true;
    auto storageSystem = SchemaTest::Attach(*tree.root, Common::shared_ptr<Schema::StorageSystem>(new Schema::StorageSystem(
                                                            first, 32, 128, "BOX1", "PRODUCT", "Fibre Channel")));
    auto boxController = SchemaTest::Attach(
        *storageSystem, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(0x4201, 0, 32, 128, "box")));
    SchemaTest::Attach(*boxController, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(0x5101, 9, 0)));
    // The state is scripted for the storage system's own handle, and the set is expected to go
    // there too, though the drive hangs below the box's controller.
    stub.answer(0x4200, SENSE_MAINTENANCE, legacyState(0, 0, {}));
    EXPECT_TRUE(ReadsTest::perform(*storageSystem, blinkOn()).IsSuccess());
    const std::vector<ReadsTest::TolkSent> sets = stub.sentWith(SET_MAINTENANCE);
    // The flag check below reads the first set, so there has to be one.
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].handle, 0x4200u);
    // The box's controller lacks the SAS features: drive 9 is entry 137.
    EXPECT_EQ(sets[0].data[FLAGS_AT + 137], BLINK);
}

TEST(DeviceBlinkFilter, OnlyARemoteControllerIsRefused)
{
    // Only an explicit remote location refuses the operation; a controller that publishes no
    // location is accepted.
    const struct {
        const char* location;
        bool available;
    } cases[] = {{Controller::ATTR_VALUE_LOCATION_LOCAL, true}, {Controller::ATTR_VALUE_LOCATION_REMOTE, false}, {nullptr, true}};
    for (const auto& c : cases) {
        ReadsTest::ControllerTree tree(Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, c.location);
        Operations::WriteDeviceBlink operation;
        const Core::FilterReturn result = operation.GetFilter()->Apply(tree.controller);
        EXPECT_EQ(result.m_available, c.available) << (c.location ? c.location : "none");
        if (!c.available) {
            EXPECT_EQ(result.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
                      Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
    }
}

// The texts of a capability node's children, in order.
std::vector<std::string> childTexts(Core::Capability& node, const char* name)
{
    // Adds one text per child, so the positions match between attributes: in the maximum values,
    // 86400 belongs to the interval and the empty text to the concatenate flag.
    std::vector<std::string> texts;
    for (auto child = node.BeginCapability(); child != node.EndCapability(); ++child)
        texts.emplace_back((*child)->GetValueFor(name).c_str());
    return texts;
}

TEST(DeviceBlinkCapability, TheIntervalAndTheConcatenateFlagAreDescribed)
{
    Operations::WriteDeviceBlink operation;
    EXPECT_EQ(std::string(operation.GetName().c_str()), "OPERATION_WRITE_DEVICE_BLINK");
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_WRITE);
    // No device is given, so the argument description must not depend on one.
    const Common::shared_ptr<Core::Capability> root = operation.GetCapability(Common::shared_ptr<Core::Device>());
    EXPECT_EQ(childTexts(*root, Cap::ATTR_NAME_ATTRIBUTE_NAME),
              (std::vector<std::string>{Blink::ATTR_NAME_BLINK_INTERVAL, Blink::ATTR_NAME_CONCATENATE}));
    EXPECT_EQ(childTexts(*root, Cap::ATTR_NAME_INSTANCE_TYPE),
              (std::vector<std::string>{Cap::ATTR_VALUE_INSTANCE_TYPE_TIME, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING}));
    EXPECT_EQ(childTexts(*root, Cap::ATTR_NAME_INSTANCE_RANGE),
              (std::vector<std::string>{Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED}));
    EXPECT_EQ(childTexts(*root, Cap::ATTR_NAME_MAXIMUM_VALUE), (std::vector<std::string>{"86400", ""}));
    EXPECT_EQ(childTexts(*root, Cap::ATTR_NAME_MINIMUM_VALUE), (std::vector<std::string>{"0", ""}));
    // Steps over the interval, the first child, to reach the concatenate node.
    auto position = root->BeginCapability();
    ++position;
    const Common::shared_ptr<Core::Capability> concatenate = *position;
    // Looks one level deeper, at the values offered for the flag: the first of the two is marked
    // as the default and the second is not.
    EXPECT_EQ(childTexts(*concatenate, Cap::ATTR_NAME_DEFAULT_VALUE),
              (std::vector<std::string>{Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE, ""}));
    EXPECT_EQ(childTexts(*concatenate, Cap::ATTR_NAME_CURRENT_VALUE), (std::vector<std::string>{"", ""}));

    // A capability check fills in the defaults: interval 0, no concatenation.
    ReadsTest::DriveTree tree;
    const Common::shared_ptr<Core::Device> drive = tree.addPhysicalDrive(1, 0x5001);
    Operations::WriteDeviceBlink checked;
    // This operation had no arguments set, so the values read below can only come from the check.
    checked.CheckCapability(drive);
    EXPECT_EQ(std::string(checked.GetArgumentValueFor(Blink::ATTR_NAME_BLINK_INTERVAL).c_str()), "0");
    EXPECT_EQ(std::string(checked.GetArgumentValueFor(Blink::ATTR_NAME_CONCATENATE).c_str()), Blink::ATTR_VALUE_CONCATENATE_FALSE);
}

} // namespace
