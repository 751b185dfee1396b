/*
 * Runs two operations on a stubbed controller and checks both the commands they send and the
 * attributes they return. The read fetches one binary sample and turns it into a record of
 * controller counters with nested records for the drives; the switch sends a start or a stop
 * command. A test typically builds a rig, adds drives to its tree, sets the stub's reply and then
 * calls the operation, in that order, because the reply and the tree have to be in place when the
 * command goes out. The filter test applies the availability checks to a controller and runs no
 * operation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/records/DumpRecord.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "operations/control/ReadPMSData.h"
#include "operations/control/WriteSetPMSState.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

// The performance-monitoring sample read and switch against a recording controller: the
// flags sent, the argument checks, the records of samples of each structure version, samples
// whose records reach past the buffer, and the refusals of the switch.
namespace {

namespace Names = Interface::DiagnosticMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;
using namespace ReadsTest;
using Diagnostics::AttributeMap;
using Diagnostics::DumpRecord;

constexpr std::uint8_t START = 0xA7;
constexpr std::uint8_t SAMPLE = 0xA8;
constexpr std::uint8_t STOP = 0xA9;
// The length the first read asks for. Samples are built with this size unless a test needs a
// longer one.
constexpr std::uint32_t SAMPLE_SIZE = 5464;

// A sample of the given structure version, little-endian, records filled by the test.
struct SampleBytes {
    // Bytes that a test does not set stay zero, so an unset counter reads as "0". The version lies
    // at offset 4.
    explicit SampleBytes(std::uint32_t version, std::uint32_t size = SAMPLE_SIZE) : bytes(size, 0) { put(4, version); }

    // Writes the low byte first: put(4, 100) stores 64 00 00 00 in hex. The access is checked, so
    // an offset past the buffer throws instead of writing outside it. Returning the object allows
    // chained calls.
    SampleBytes& put(std::uint64_t offset, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }

    Bytes bytes;
};

// Turns keys and values into standard strings, so that numbers and names compare alike and a
// failed check prints readable text.
std::map<std::string, std::string> mapOf(const Core::AttributeComposite& record)
{
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : Diagnostics::recordMap(record))
        texts[key.c_str()] = value.toString().c_str();
    return texts;
}

// The entries of the record's association map as texts.
std::map<std::string, std::string> associationOf(const Core::AttributeComposite& record)
{
    std::map<std::string, std::string> texts;
    const AttributeMap map = Diagnostics::recordMap(record);
    // A missing association and one of another type both give an empty map, so the caller's
    // comparison fails with a readable difference instead of following a null pointer.
    const auto found = map.find("ATTR_NAME_ASSOCIATION");
    if (found == map.end() || found->second.GetAs<AttributeMap>() == nullptr)
        return texts;
    for (const auto& [key, value] : *found->second.GetAs<AttributeMap>())
        texts[key.c_str()] = value.toString().c_str();
    return texts;
}

DumpRecord sampleOf(const Core::OperationReturn& result)
{
    // Kept in a local because the pointer below points into it; the record is copied out before
    // the value ends.
    const Core::AttributeValue value = result.GetValue(Names::ATTR_NAME_PMS_DATA);
    const DumpRecord* record = value.GetAs<DumpRecord>();
    // A result without a sample gives an empty record, which the tests catch with ASSERT_TRUE
    // before they dereference it.
    return record != nullptr ? *record : DumpRecord();
}

// The nested drive records are published as attributes of the sample's record, so walking its
// attributes gives the children in their published order.
std::vector<DumpRecord> childrenOf(const DumpRecord& record)
{
    return std::vector<DumpRecord>(record->BeginAttribute(), record->EndAttribute());
}

struct PMSRig {
    PMSRig()
    {
        // The drive count and the firmware family are what the operations' filters look at; these
        // values describe a configured controller of a family that has monitoring.
        publish(*tree.controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2");
        tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
            Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Common::Any(Common::string(Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS))));
    }

    // A null argument is left out of the operation altogether, which differs from passing an empty
    // text. Each call makes a new operation, so anything remembered between two reads is held
    // outside it.
    Core::OperationReturn read(const char* reset = Names::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE,
                               const char* type = Names::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES)
    {
        auto* operation = new Operations::ReadPMSData;
        if (reset != nullptr)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_RESET_PMS_COUNTERS, reset)});
        if (type != nullptr)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_PMS_DATA_TYPE, type)});
        return perform(*tree.controller, operation);
    }

    Core::OperationReturn setState(const char* state)
    {
        auto* operation = new Operations::WriteSetPMSState;
        if (state != nullptr)
            operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_PMS_STATE, state)});
        return perform(*tree.controller, operation);
    }

    ControllerStub stub;
    // The 4 is the number of logical-drive records this controller's samples have room for; the
    // tests below rely on it when they compute where the physical records start.
    DriveTree tree{true, 4, 8};
};

TEST(ReadPMSData, SendsTheFlagsOfItsArguments)
{
    struct Case {
        const char* reset;
        const char* type;
        std::uint32_t flags;
    };
    // Each argument adds its own bit to 0x0C00: a reset adds 0x0100 and raw data adds 0x0200, so
    // both together give 0x0F00.
    const Case cases[] = {
        {Names::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, Names::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, 0x0C00},
        {Names::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, Names::ATTR_VALUE_PMS_DATA_TYPE_AVERAGES, 0x0D00},
        {Names::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, Names::ATTR_VALUE_PMS_DATA_TYPE_RAW, 0x0E00},
        {Names::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, Names::ATTR_VALUE_PMS_DATA_TYPE_RAW, 0x0F00},
    };
    for (const Case& c : cases) {
        PMSRig rig;
        const Core::OperationReturn result = rig.read(c.reset, c.type);
        EXPECT_TRUE(result.IsSuccess());
        const std::vector<TolkSent> sent = rig.stub.sentWith(SAMPLE);
        ASSERT_EQ(sent.size(), 1u) << c.flags;
        EXPECT_EQ(sent[0].address, c.flags);
        EXPECT_EQ(sent[0].length, SAMPLE_SIZE);
    }
}

TEST(ReadPMSData, ReportsTheFirstArgumentItCannotUseAndSendsNothing)
{
    struct Case {
        const char* reset;
        const char* type;
        const char* status;
        const char* argument;
    };
    // The reset argument is checked before the data type, so where both are missing or wrong the
    // reset is the one named. The lower-case row shows that values are compared with their case,
    // and the empty text counts as invalid, not as missing.
    const Case cases[] = {
        {nullptr, nullptr, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_RESET_PMS_COUNTERS},
        {Names::ATTR_VALUE_RESET_PMS_COUNTERS_TRUE, nullptr, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_PMS_DATA_TYPE},
        {"attr_value_reset_pms_counters_true", Names::ATTR_VALUE_PMS_DATA_TYPE_RAW, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Names::ATTR_NAME_RESET_PMS_COUNTERS},
        {"", "OTHER", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_RESET_PMS_COUNTERS},
        {Names::ATTR_VALUE_RESET_PMS_COUNTERS_FALSE, "OTHER", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_PMS_DATA_TYPE},
    };
    for (const Case& c : cases) {
        PMSRig rig;
        const Core::OperationReturn result = rig.read(c.reset, c.type);
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), c.status) << c.argument;
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_ARGUMENT_NAME), c.argument);
        EXPECT_TRUE(rig.stub.sentWith(SAMPLE).empty());
        EXPECT_FALSE(result.HasAttribute(Names::ATTR_NAME_PMS_DATA));
    }
}

TEST(ReadPMSData, FailedSampleCarriesTheCommandErrorAndNoData)
{
    PMSRig rig;
    // The sense key 5 of this reply has to reach the caller as text, while the sample attribute
    // stays absent rather than empty.
    rig.stub.answer(CONTROLLER_HANDLE, SAMPLE, StubReply::checkCondition(5, 0x24));
    const Core::OperationReturn result = rig.read();
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(textOf(result, Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_FALSE(result.HasAttribute(Names::ATTR_NAME_PMS_DATA));
}

TEST(ReadPMSData, ControllerCountersComeFromTheirFixedOffsets)
{
    PMSRig rig;
    SampleBytes sample(100);
    // Offsets are bytes from the start of the sample. The largest 32-bit value at 96 shows that
    // counters are read as unsigned; as a signed number it would come out as -1.
    sample.put(0, 30).put(12, 55).put(68, 7).put(92, 1234).put(96, 4294967295u);
    rig.stub.answer(CONTROLLER_HANDLE, SAMPLE, sample.bytes);
    const DumpRecord data = sampleOf(rig.read());
    ASSERT_TRUE(data);
    const auto map = mapOf(*data);
    // The tree has no drives here, so the 22 entries belong to the controller itself. The exact
    // count catches a counter that is added or lost.
    EXPECT_EQ(map.size(), 22u);
    EXPECT_EQ(map.at("ATTR_NAME_TYPE"), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    EXPECT_EQ(map.at("ATTR_NAME_SAMPLE_INTERVAL"), "30");
    EXPECT_EQ(map.at("ATTR_NAME_STRUCTURE_VERSION"), "100");
    EXPECT_EQ(map.at("ATTR_NAME_PERCENT_BUSY"), "55");
    EXPECT_EQ(map.at("ATTR_NAME_PERCENT_TIME_WAITING_FOR_DMA"), "7");
    EXPECT_EQ(map.at("ATTR_NAME_AVG_WRITE_CACHE_SECTORS_AVAILABLE"), "1234");
    EXPECT_EQ(map.at("ATTR_NAME_AVG_DIRTY_CACHE_LINES"), "4294967295");
}

// The records of logical drives 0 and 2 and physical drives 1 and 3 of a sample of each
// version: where they lie, how many counters each carries, and one counter of each.
struct VersionCase {
    const char* name;
    std::uint32_t version;
    // True when the sample says at bytes 80 and 84 where its drive records start; false when they
    // follow at fixed places from byte 88.
    bool headerOffsets;
    // Bytes from one logical-drive record to the next. The physical records are 52 bytes apart in
    // each version tested.
    std::uint32_t volumeStride;
    // Counters in one logical-drive record, without the two other entries that each published
    // record has.
    std::uint32_t volumeCounters;
    std::uint32_t physicalCounters; // 0: no physical-drive records
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class SampleVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SampleVersions, PublishTheRecordsOfTheControllersDrives)
{
    const VersionCase& c = GetParam();
    constexpr std::uint32_t LOGICAL_LIMIT = 4;
    constexpr std::uint32_t VOLUME_OFFSET = 400;
    constexpr std::uint32_t PHYSICAL_OFFSET = 3000;
    PMSRig rig;
    rig.tree.addLogicalDrive(0, 0x5000);
    rig.tree.addLogicalDrive(2, 0x5001);
    rig.tree.addPhysicalDrive(1, 0x6000);
    rig.tree.addPhysicalDrive(3, 0x6001);
    SampleBytes sample(c.version);
    // With fixed places, four records of 64 bytes from 88 put the physical records at 88 + 256 =
    // 344. With header offsets, even the largest stride fits: 400 + 4 * 320 = 1680, well below
    // 3000.
    const std::uint32_t volumes = c.headerOffsets ? VOLUME_OFFSET : 88;
    const std::uint32_t physicals = c.headerOffsets ? PHYSICAL_OFFSET : 88 + LOGICAL_LIMIT * c.volumeStride;
    // Written for the older versions too. A read that wrongly followed them there would find zeros
    // instead of 222 and 333.
    sample.put(80, VOLUME_OFFSET).put(84, PHYSICAL_OFFSET);
    // For version 108 this is 400 + 2 * 96 + 4 = 596, for version 100 it is 88 + 2 * 64 + 4 = 220.
    // A wrong stride misses the value.
    sample.put(volumes + 2 * c.volumeStride + 4, 222); // logical reads of drive 2
    sample.put(physicals + 3 * 52 + 0, 333);            // read requests of drive 3
    rig.stub.answer(CONTROLLER_HANDLE, SAMPLE, sample.bytes);

    const DumpRecord data = sampleOf(rig.read());
    ASSERT_TRUE(data);
    const std::vector<DumpRecord> children = childrenOf(data);
    // Logical records come first and physical ones after them, each in drive order, so the indexes
    // below are drives 0 and 2, then 1 and 3.
    const std::size_t physicalChildren = c.physicalCounters != 0 ? 2 : 0;
    ASSERT_EQ(children.size(), 2 + physicalChildren);
    EXPECT_STREQ(children[0]->first.c_str(), Names::ATTR_NAME_PMS_VOLUME_DATA);
    const auto second = mapOf(*children[1]);
    // The two entries on top of the counters are not numbers from the sample; one of them is the
    // association that ties the record to its drive.
    EXPECT_EQ(second.size(), 2 + c.volumeCounters);
    EXPECT_EQ(second.at("ATTR_NAME_LOGICAL_READS"), "222");
    EXPECT_EQ(mapOf(*children[0]).at("ATTR_NAME_LOGICAL_READS"), "0");
    // Version 100 has no physical records. The 333 written above must then leave no trace, which
    // the child count has already checked.
    if (physicalChildren == 0)
        return;
    EXPECT_STREQ(children[2]->first.c_str(), Names::ATTR_NAME_PMS_PHYSICAL_DATA);
    const auto fourth = mapOf(*children[3]);
    EXPECT_EQ(fourth.size(), 2 + c.physicalCounters);
    EXPECT_EQ(fourth.at("ATTR_NAME_READ_REQUESTS"), "333");
    EXPECT_EQ(associationOf(*children[3]), (std::map<std::string, std::string>{{"ATTR_NAME_DEVICE_NUMBER", "3"}}));
}

// The lambda at the end names each test after its case instead of its index. GoogleTest needs
// these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ReadPMSData, SampleVersions,
                         ::testing::Values(VersionCase{"Version100", 100, false, 64, 8, 0},
                                           VersionCase{"Version104IgnoresTheHeaderOffsets", 104, false, 64, 14, 5},
                                           VersionCase{"Version107", 107, true, 64, 16, 6},
                                           VersionCase{"Version108", 108, true, 96, 21, 6},
                                           VersionCase{"Version110", 110, true, 320, 22 + 56, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// A record is published when its drive is in the tree and its number is below the record count.
// Records 0, 2 and 3 have no drive and drive 4 has no record, which leaves drive 1. Its counters
// are zero, so an empty record is still published.
TEST(ReadPMSData, LeavesOutDrivesWithoutARecordAndRecordsWithoutADrive)
{
    PMSRig rig;
    rig.tree.addLogicalDrive(1, 0x5000);
    rig.tree.addLogicalDrive(4, 0x5001); // not below the controller's record count of 4
    rig.stub.answer(CONTROLLER_HANDLE, SAMPLE, SampleBytes(101).bytes);
    const DumpRecord data = sampleOf(rig.read());
    ASSERT_TRUE(data);
    const std::vector<DumpRecord> children = childrenOf(data);
    ASSERT_EQ(children.size(), 1u); // logical drive 1 alone
    EXPECT_EQ(associationOf(*children[0]), (std::map<std::string, std::string>{
                                               {"ATTR_NAME_DRIVE_NUMBER", "1"}, {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}));
}

// Records that reach past the sample the controller returned are neither read nor published.
TEST(ReadPMSData, RecordsPastTheSampleAreLeftOut)
{
    struct Case {
        const char* name;
        std::uint32_t volumeOffset;
        std::uint32_t physicalOffset;
        std::size_t children;
    };
    // Logical records take 320 bytes, physical ones 52, and the sample ends at 5464. In the second
    // case the logical records start at 4188, so drive 3 covers 5148 to 5468, four bytes too many,
    // while drive 0 fits. In the last case physical drive 0 covers 5412 to 5464 and just fits, but
    // drive 7 would start at 5776.
    const Case cases[] = {
        {"all inside", 104, 104 + 4 * 320, 4},
        {"last logical record ends past the end", SAMPLE_SIZE - 4 * 320 + 4, 104, 3},
        {"offsets far beyond the sample", 0xFFFFFF00u, 0xFFFFFFF0u, 0},
        {"physical records past the end", 104, SAMPLE_SIZE - 20, 2},
        {"first physical record inside, last past it", 104, SAMPLE_SIZE - 52, 3},
    };
    for (const Case& c : cases) {
        PMSRig rig;
        rig.tree.addLogicalDrive(0, 0x5000);
        rig.tree.addLogicalDrive(3, 0x5001);
        rig.tree.addPhysicalDrive(0, 0x6000);
        rig.tree.addPhysicalDrive(7, 0x6001);
        SampleBytes sample(110);
        // The far offsets also test the arithmetic: 0xFFFFFF00 + 3 * 320 wraps to 704 in 32 bits,
        // which lies inside the sample. A wrapped sum would publish records from the wrong place,
        // so the expected count is 0.
        sample.put(80, c.volumeOffset).put(84, c.physicalOffset);
        rig.stub.answer(CONTROLLER_HANDLE, SAMPLE, sample.bytes);
        const DumpRecord data = sampleOf(rig.read());
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(childrenOf(data).size(), c.children) << c.name;
    }
}

TEST(ReadPMSData, LearnsALongerSampleOnceAndReadsItWhole)
{
    PMSRig rig;
    rig.tree.addLogicalDrive(0, 0x5000);
    SampleBytes sample(110, 9000);
    // The value at 72 tells the full length of the sample. The logical records start at 8000,
    // beyond the 5464 bytes of the first request, so the 77 can only come from the second, longer
    // one.
    sample.put(72, 9000).put(80, 8000).put(84, 104);
    sample.put(8000 + 4, 77);
    rig.stub.answer(CONTROLLER_HANDLE, SAMPLE, sample.bytes);
    const DumpRecord data = sampleOf(rig.read());
    ASSERT_TRUE(data);
    const std::vector<TolkSent> sent = rig.stub.sentWith(SAMPLE);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].length, SAMPLE_SIZE);
    EXPECT_EQ(sent[1].length, 9000u);
    ASSERT_EQ(childrenOf(data).size(), 1u);
    EXPECT_EQ(mapOf(*childrenOf(data)[0]).at("ATTR_NAME_LOGICAL_READS"), "77");
    // Another operation on the same controller asks for 9000 bytes at once, so the total rises by
    // one command, not two.
    rig.read();
    ASSERT_EQ(rig.stub.sentWith(SAMPLE).size(), 3u);
    EXPECT_EQ(rig.stub.sentWith(SAMPLE)[2].length, 9000u);
}

TEST(PerformanceMonitoringFilters, OfferTheOperationsOnLocalConfiguredControllers)
{
    struct Case {
        const char* name;
        const char* location;
        const char* logicalDrives;
        const char* family;
        const char* readReason;  // null: available
        const char* stateReason; // null: available
    };
    namespace Reasons = Interface::MAVEMod::UnavailableOperationReason;
    namespace StorageReasons = Interface::StorageMod::UnavailableOperationReason;
    const char* const SAS = Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS;
    // A count that is not a number is treated like zero drives. The two operations differ in one
    // row: the read is offered to the family without monitoring, while the switch is not.
    const Case cases[] = {
        {"configured", Controller::ATTR_VALUE_LOCATION_LOCAL, "2", SAS, nullptr, nullptr},
        {"remote", Controller::ATTR_VALUE_LOCATION_REMOTE, "2", SAS, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
         Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"no logical drives", Controller::ATTR_VALUE_LOCATION_LOCAL, "0", SAS,
         StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED,
         StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
        {"count without digits", Controller::ATTR_VALUE_LOCATION_LOCAL, "none", SAS,
         StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED,
         StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
        {"family without monitoring", Controller::ATTR_VALUE_LOCATION_LOCAL, "2",
         Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE, nullptr, Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"family Feskar", Controller::ATTR_VALUE_LOCATION_LOCAL, "1", Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FESKAR,
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ControllerTree tree(Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, c.location);
        publish(*tree.controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, c.logicalDrives);
        tree.controller->PublishPrivateAttribute(
            Core::PrivateAttribute(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Common::Any(Common::string(c.family))));
        const Common::shared_ptr<Core::Device> device = tree.controller;
        // The temporary operation lives until the end of the statement, so its filter is applied
        // while the operation still exists.
        const Core::FilterReturn read = Operations::ReadPMSData().GetFilter()->Apply(device);
        const Core::FilterReturn state = Operations::WriteSetPMSState().GetFilter()->Apply(device);
        EXPECT_EQ(read.m_available, c.readReason == nullptr) << c.name;
        // For an available operation this checks that no reason is published at all, since a null
        // reason stands for an absent attribute.
        EXPECT_EQ(textOf(read, Reasons::ATTR_NAME_UNAVAILABLE_REASON), textOrAbsent(c.readReason)) << c.name;
        EXPECT_EQ(state.m_available, c.stateReason == nullptr) << c.name;
        EXPECT_EQ(textOf(state, Reasons::ATTR_NAME_UNAVAILABLE_REASON), textOrAbsent(c.stateReason)) << c.name;
    }
}

TEST(WriteSetPMSState, SendsTheCommandOfTheStateWithoutData)
{
    struct Case {
        const char* state;
        std::uint8_t opcode;
    };
    for (const Case c : {Case{Names::ATTR_VALUE_PMS_STATE_ENABLED, START}, Case{Names::ATTR_VALUE_PMS_STATE_DISABLED, STOP}}) {
        PMSRig rig;
        const Core::OperationReturn result = rig.setState(c.state);
        EXPECT_TRUE(result.IsSuccess()) << c.state;
        // Comparing the whole list of opcodes shows that exactly one command went out, with
        // nothing before or after it.
        ASSERT_EQ(rig.stub.opcodes(), std::vector<std::uint8_t>{c.opcode});
        EXPECT_EQ(rig.stub.tolk[0].length, 0u);
        EXPECT_EQ(rig.stub.tolk[0].address, 0u);
        EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_OPERATION_FAILURE_REASON));
    }
}

TEST(WriteSetPMSState, RefusedCommandsReportTheirErrorAndAStartItsReason)
{
    struct Case {
        const char* name;
        const char* state;
        std::uint8_t opcode;
        StubReply reply;
        const char* reason; // null: none
    };
    // The pair 5 and 0x20 on a start is the one reply read as "already enabled"; changing either
    // number, or failing in the transport, gives the general reason. The same pair on a stop gives
    // no reason, so the reason depends on the requested state as well as on the reply.
    const Case cases[] = {
        {"already on", Names::ATTR_VALUE_PMS_STATE_ENABLED, START, StubReply::checkCondition(5, 0x20),
         Names::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED},
        {"illegal otherwise", Names::ATTR_VALUE_PMS_STATE_ENABLED, START, StubReply::checkCondition(5, 0x24),
         Result::ATTR_VALUE_STATUS_NOT_SUPPORTED},
        {"another sense key", Names::ATTR_VALUE_PMS_STATE_ENABLED, START, StubReply::checkCondition(4, 0x20),
         Result::ATTR_VALUE_STATUS_NOT_SUPPORTED},
        {"transport", Names::ATTR_VALUE_PMS_STATE_ENABLED, START, StubReply::transportFailure(0x80000001),
         Result::ATTR_VALUE_STATUS_NOT_SUPPORTED},
        {"stop refused", Names::ATTR_VALUE_PMS_STATE_DISABLED, STOP, StubReply::checkCondition(5, 0x20), nullptr},
    };
    for (const Case& c : cases) {
        PMSRig rig;
        rig.stub.answer(CONTROLLER_HANDLE, c.opcode, c.reply);
        const Core::OperationReturn result = rig.setState(c.state);
        EXPECT_FALSE(result.IsSuccess()) << c.name;
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), textOrAbsent(c.reason)) << c.name;
        // Which attribute appears depends on how far the command got: a reply from the device has
        // a SCSI status, a transport failure a low-level one. The check accepts either.
        EXPECT_TRUE(result.HasAttribute(Result::ATTR_NAME_SCSI_STATUS) || result.HasAttribute(Result::ATTR_NAME_LOW_LEVEL_STATUS))
            << c.name;
    }
}

TEST(WriteSetPMSState, MissingOrUnknownStateSendsNothing)
{
    struct Case {
        const char* state;
        const char* status;
    };
    // Leaving the state out and passing an unknown one are reported differently, and the
    // lower-case text shows that case matters here too. Both name the argument at fault.
    for (const Case c : {Case{nullptr, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
                         Case{"attr_value_pms_state_enabled", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID}}) {
        PMSRig rig;
        const Core::OperationReturn result = rig.setState(c.state);
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), c.status);
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_ARGUMENT_NAME), Names::ATTR_NAME_PMS_STATE);
        // Looks at the full record of commands, not at one opcode, so neither a start nor a stop
        // may slip out.
        EXPECT_TRUE(rig.stub.tolk.empty());
    }
}

} // namespace
