#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "interface/CachingLogicalDriveNames.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/LogicalDriveCacheSteps.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "tests/stovane/operations/creation/CachingTree.h"

namespace {

using namespace CachingTest;
using Arguments = std::map<std::string, std::string>;
using Sent = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

constexpr std::uint32_t CREATE_ADDRESS = 1u << 16;
constexpr std::size_t EXTENDED_MAP_AT = 300;

void give(Core::DeviceOperation& operation, const Arguments& arguments)
{
    for (const auto& [name, value] : arguments)
        operation.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name.c_str()), Core::AttributeValue(value.c_str()))));
}

std::string argumentNameOf(const Core::OperationReturn& result)
{
    return result.GetValueFor(Common::string(ResultNames::ATTR_NAME_ARGUMENT_NAME)).c_str();
}

std::string statusOf(const Core::OperationReturn& result)
{
    return result.GetValueFor(Common::string(ResultNames::ATTR_NAME_STATUS)).c_str();
}

// The controller cache use of a new logical drive, in the small home of the map.
struct CacheUseCase {
    const char* name;
    std::uint32_t map;
    std::uint8_t flag;
    std::uint16_t drive;
    Arguments arguments;
    bool caching;
    std::uint32_t writtenMap;
    std::uint8_t writtenFlag;
};

void PrintTo(const CacheUseCase& c, std::ostream* out) { *out << c.name; }

const char* const LD_ACCELERATOR = DriveNames::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR;
const char* const CONTROLLER_CACHE = DriveNames::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE;
const char* const ARRAY_ACCELERATOR = DriveNames::ATTR_NAME_ARRAY_ACCELERATOR;

const CacheUseCase CACHE_USE_CASES[] = {
    {"EnabledDriveKeepsTheOthers", 5, 0, 3, {{LD_ACCELERATOR, CONTROLLER_CACHE}}, false, 5, 0},
    {"ArrayAcceleratorDisabledOverrides", 5, 0, 3, {{LD_ACCELERATOR, CONTROLLER_CACHE}, {ARRAY_ACCELERATOR, DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED}}, false, 0xD, 0},
    {"ArrayAcceleratorEnabledOverrides", 5, 0, 3, {{ARRAY_ACCELERATOR, DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED}}, false, 5, 0},
    {"NoArgumentLeavesTheCacheOff", 0, 0, 3, {}, false, 8, 0},
    {"AllDisabledFlagAndOneEnabled", 0, 1, 3, {{LD_ACCELERATOR, CONTROLLER_CACHE}}, false, 0xFFFFFFF7, 0},
    {"TheOnlyEnabledDriveSwitchedOff", 0xFFFFFFFE, 0, 0, {}, false, 0xFFFFFFFF, 1},
    {"ACachingVolumeNeverGetsTheCache", 0, 0, 3, {{LD_ACCELERATOR, CONTROLLER_CACHE}, {ARRAY_ACCELERATOR, DriveNames::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED}}, true, 8, 0},
};

struct CacheUse : ::testing::TestWithParam<CacheUseCase> {
    CachingTree tree;
};

TEST_P(CacheUse, WritesTheMapWithTheDriveSwitched)
{
    const CacheUseCase& c = GetParam();
    tree.answerCacheConfiguration(cacheConfiguration(c.map, c.flag));
    Operations::WriteCreateLogicalDrive plain;
    Operations::WriteCreateCachingLogicalDrive caching;
    Operations::WriteCreateLogicalDrive& operation = c.caching ? caching : plain;
    give(operation, c.arguments);
    Core::OperationReturn result;
    Operations::applyLogicalDriveCacheSetting(operation, *tree.array, c.drive, result);
    EXPECT_TRUE(result.IsSuccess());
    const std::vector<Bytes> written = tree.writtenConfigurations();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(dwordAt(written[0], 0), c.writtenMap);
    EXPECT_EQ(written[0][8], c.writtenFlag);
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheUse, ::testing::ValuesIn(CACHE_USE_CASES),
                         [](const ::testing::TestParamInfo<CacheUseCase>& info) { return std::string(info.param.name); });

TEST(CacheUseHomes, MoreThan32DrivesUseTheExtendedMapAndClearTheSmallHome)
{
    CachingTree tree(40);
    tree.answerCacheConfiguration(cacheConfiguration(0xFFFFFFFF, 0, EXTENDED_MAP_AT, {0, 0, 0, 0, 0}));
    Operations::WriteCreateLogicalDrive operation;
    Core::OperationReturn result;
    Operations::applyLogicalDriveCacheSetting(operation, *tree.array, 35, result);
    ASSERT_EQ(tree.writtenConfigurations().size(), 1u);
    const Bytes written = tree.writtenConfigurations()[0];
    EXPECT_EQ(dwordAt(written, 0), 0u);
    EXPECT_EQ(written[EXTENDED_MAP_AT + 4], 0x08) << "drive 35 disabled";
    EXPECT_EQ(wordAt(written, 9), EXTENDED_MAP_AT);
}

TEST(CacheUseHomes, TheSmallHomeDropsAnExtendedOffsetInsideTheRecord)
{
    CachingTree tree;
    tree.answerCacheConfiguration(cacheConfiguration(0, 0, EXTENDED_MAP_AT));
    Operations::WriteCreateLogicalDrive operation;
    Core::OperationReturn result;
    Operations::applyLogicalDriveCacheSetting(operation, *tree.array, 2, result);
    ASSERT_EQ(tree.writtenConfigurations().size(), 1u);
    EXPECT_EQ(wordAt(tree.writtenConfigurations()[0], 9), 0);
    EXPECT_EQ(dwordAt(tree.writtenConfigurations()[0], 0), 4u);
}

TEST(CacheUseHomes, ARecordWithoutPlaceForTheMapIsNotWritten)
{
    CachingTree tree(40);
    tree.answerCacheConfiguration(cacheConfiguration(0, 0, 0));
    Operations::WriteCreateLogicalDrive operation;
    Core::OperationReturn result;
    Operations::applyLogicalDriveCacheSetting(operation, *tree.array, 35, result);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(tree.writtenConfigurations().empty());
}

TEST(CacheUseHomes, AFailedReadWritesNothing)
{
    CachingTree tree;
    tree.stub.answer(CONTROLLER_HANDLE, CACHE_SENSE, ReadsTest::StubReply::checkCondition(5, 0x20));
    Operations::WriteCreateLogicalDrive operation;
    Core::OperationReturn result;
    Operations::applyLogicalDriveCacheSetting(operation, *tree.array, 1, result);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(tree.writtenConfigurations().empty());
}

// A caching volume 7 on the caching array for the data logical drive 2; the controller has
// 500 cache lines for hashing.
struct CachingSetUp : ::testing::Test {
    CachingSetUp()
    {
        Operations::CachingMemory::clearCachingMemoryInfo();
        tree.addDataDrive(2, 0x400000);
        tree.answerRamInfo(ramInfo(40000, {{1, 64, 8000, 10, 20}}));
        tree.answerCacheConfiguration(cacheConfiguration(0xFFFFFFFF, 0, 0, {}, 1024));
    }

    bool configure(const Arguments& arguments = {}, std::uint16_t primary = 2)
    {
        give(operation, arguments);
        return Operations::configureCachingLogicalDrive(operation, *tree.cachingArray, primary, 7, result);
    }

    Bytes createRecord() const
    {
        for (const ReadsTest::TolkSent& command : tree.stub.sentWith(CACHE_SET))
            if (command.address == (CREATE_ADDRESS | 7))
                return command.data;
        return {};
    }

    Sent sentWithoutMemoryReads() const
    {
        Sent sent;
        for (const auto& command : tree.cacheCommands())
            if (command.second != RAM_INFO_ADDRESS)
                sent.push_back(command);
        return sent;
    }

    CachingTree tree;
    Operations::WriteCreateCachingLogicalDrive operation;
    Core::OperationReturn result;
};

TEST_F(CachingSetUp, WithoutArgumentsTheDefaultsAreSent)
{
    ASSERT_TRUE(configure());
    EXPECT_EQ(sentWithoutMemoryReads(), (Sent{{CACHE_SENSE, 0}, {CACHE_SET, 0}, {CACHE_SENSE, 0}, {CACHE_SET, CREATE_ADDRESS | 7}}));
    const Bytes record = createRecord();
    ASSERT_EQ(record.size(), 512u);
    EXPECT_EQ(record[3], 1) << "hashing";
    EXPECT_EQ(record[4], 2) << "write-through";
    EXPECT_EQ(wordAt(record, 5), 2) << "primary";
    EXPECT_EQ(dwordAt(record, 7), 128u);
    EXPECT_EQ(record[11], 0);
    EXPECT_EQ(record[12], 0);
    EXPECT_EQ(record[75], 3) << "warm depth";
}

TEST_F(CachingSetUp, ThePrimaryGetsTheWholeCacheForWriting)
{
    ASSERT_TRUE(configure());
    const Bytes written = tree.writtenConfigurations().at(0);
    EXPECT_EQ(dwordAt(written, 0), 0xFFFFFFFBu) << "drive 2 enabled";
    EXPECT_EQ(wordAt(written, 4), 0) << "read cache";
    EXPECT_EQ(wordAt(written, 6), 1024) << "write cache";
}

TEST_F(CachingSetUp, ADisableFlagStillSetAfterTheWriteIsCleared)
{
    tree.answerCacheConfiguration(cacheConfiguration(0xFFFFFFFF, 1, 0, {}, 1024));
    ASSERT_TRUE(configure());
    const std::vector<Bytes> written = tree.writtenConfigurations();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1][8], 0);
}

// Argument values and the create record fields they give.
struct ArgumentCase {
    const char* name;
    Arguments arguments;
    std::size_t offset;
    std::uint32_t value;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

const ArgumentCase ARGUMENT_CASES[] = {
    {"Simple", {{DriveNames::ATTR_NAME_CACHE_ALGORITHM, DriveNames::ATTR_VALUE_CACHE_ALGORITHM_SIMPLE}}, 3, 4},
    {"OneLine", {{DriveNames::ATTR_NAME_CACHE_ALGORITHM, DriveNames::ATTR_VALUE_CACHE_ALGORITHM_ONE_LINE}}, 3, 2},
    {"Regional", {{DriveNames::ATTR_NAME_CACHE_ALGORITHM, DriveNames::ATTR_VALUE_CACHE_ALGORITHM_REGIONAL}}, 3, 3},
    {"ReadOnly", {{DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_READONLY}}, 4, 1},
    {"WriteThroughNoLoad", {{DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGHNOLOAD}}, 4, 5},
    {"WriteBackSafe", {{DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE}}, 4, 3},
    {"WriteBackUnsafe", {{DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE}}, 4, 4},
    {"LineSize32", {{DriveNames::ATTR_NAME_CACHE_LINE_SIZE, DriveNames::ATTR_VALUE_CACHE_LINE_SIZE_32}}, 7, 32},
    {"LineSize256", {{DriveNames::ATTR_NAME_CACHE_LINE_SIZE, DriveNames::ATTR_VALUE_CACHE_LINE_SIZE_256}}, 7, 256},
    {"SixtyFourWriteCommands", {{DriveNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "64"}}, 11, 64},
    {"ReadCommands", {{DriveNames::ATTR_NAME_MAX_LU_READ_COMMANDS, "12"}}, 12, 12},
};

struct CreationArguments : CachingSetUp, ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(CreationArguments, GoIntoTheCreateRecord)
{
    const ArgumentCase& c = GetParam();
    ASSERT_TRUE(configure(c.arguments));
    const Bytes record = createRecord();
    ASSERT_EQ(record.size(), 512u);
    const std::uint32_t value = c.offset == 7 ? dwordAt(record, 7) : record[c.offset];
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, CreationArguments, ::testing::ValuesIn(ARGUMENT_CASES),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

// Arguments that are refused: nothing is sent but the memory read.
struct RefusedCase {
    const char* name;
    Arguments arguments;
    const char* argument;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

const RefusedCase REFUSED_CASES[] = {
    {"UnknownAlgorithm", {{DriveNames::ATTR_NAME_CACHE_ALGORITHM, "ATTR_VALUE_CACHE_ALGORITHM_FAST"}}, DriveNames::ATTR_NAME_CACHE_ALGORITHM},
    {"UnknownLineSize", {{DriveNames::ATTR_NAME_CACHE_LINE_SIZE, "100"}}, DriveNames::ATTR_NAME_CACHE_LINE_SIZE},
    {"LinesLongerThanTheLineCount", {{DriveNames::ATTR_NAME_CACHE_LINE_SIZE, DriveNames::ATTR_VALUE_CACHE_LINE_SIZE_512}}, DriveNames::ATTR_NAME_CACHE_LINE_SIZE},
    {"UnknownWritePolicy", {{DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, "ATTR_VALUE_CACHE_WRITE_POLICY_NONE"}}, DriveNames::ATTR_NAME_CACHE_WRITE_POLICY},
    {"SixtyFiveWriteCommands", {{DriveNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "65"}}, DriveNames::ATTR_NAME_MAX_LU_WRITE_COMMANDS},
    {"ALimitPastEightBitsIsNotCut", {{DriveNames::ATTR_NAME_MAX_LU_READ_COMMANDS, "300"}}, DriveNames::ATTR_NAME_MAX_LU_READ_COMMANDS},
};

struct RefusedArguments : CachingSetUp, ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArguments, AreReportedAndNothingIsSent)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(configure(c.arguments));
    EXPECT_EQ(statusOf(result), ResultNames::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(argumentNameOf(result), c.argument);
    EXPECT_TRUE(sentWithoutMemoryReads().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedArguments, ::testing::ValuesIn(REFUSED_CASES),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(CachingSetUp, EveryInvalidArgumentIsExaminedTheLastNamedLast)
{
    EXPECT_FALSE(configure({{DriveNames::ATTR_NAME_CACHE_ALGORITHM, "X"}, {DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, "Y"}}));
    EXPECT_EQ(argumentNameOf(result), DriveNames::ATTR_NAME_CACHE_WRITE_POLICY);
    EXPECT_TRUE(sentWithoutMemoryReads().empty());
}

TEST_F(CachingSetUp, TheLineCountIsThisControllersAtTheTimeOfTheCheck)
{
    tree.answerRamInfo(ramInfo(8000 + 64 * 32, {{1, 64, 8000, 10, 20}}));
    Operations::CachingMemory::takeCachingMemoryReport(ramInfo(40000, {{1, 64, 8000, 10, 20}}).data(), 512);
    EXPECT_FALSE(configure({{DriveNames::ATTR_NAME_CACHE_LINE_SIZE, DriveNames::ATTR_VALUE_CACHE_LINE_SIZE_64}}))
        << "32 lines on this controller, whatever another had";
    EXPECT_EQ(argumentNameOf(result), DriveNames::ATTR_NAME_CACHE_LINE_SIZE);
}

TEST_F(CachingSetUp, ALineSizeEqualToTheLineCountIsAccepted)
{
    tree.answerRamInfo(ramInfo(8000 + 64 * 32, {{1, 64, 8000, 10, 20}}));
    EXPECT_TRUE(configure({{DriveNames::ATTR_NAME_CACHE_LINE_SIZE, DriveNames::ATTR_VALUE_CACHE_LINE_SIZE_32}}));
}

TEST_F(CachingSetUp, APrimaryNumberOfNoDriveIsRefused)
{
    EXPECT_FALSE(configure({}, 9));
    EXPECT_EQ(argumentNameOf(result), DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    EXPECT_TRUE(sentWithoutMemoryReads().empty());
}

// A failure at each command ends the step there and is left in the result.
struct FailingCommand {
    const char* name;
    std::uint8_t opcode;
    std::uint32_t address;
    std::size_t sentUpTo;
};

void PrintTo(const FailingCommand& c, std::ostream* out) { *out << c.name; }

const FailingCommand FAILING_COMMANDS[] = {
    {"FirstRead", CACHE_SENSE, 0, 1},
    {"Write", CACHE_SET, 0, 2},
    {"Create", CACHE_SET, CREATE_ADDRESS | 7, 4},
};

struct FailingSetUp : CachingSetUp, ::testing::WithParamInterface<FailingCommand> {};

TEST_P(FailingSetUp, StopsAtTheFailedCommand)
{
    const FailingCommand& c = GetParam();
    tree.stub.answer(CONTROLLER_HANDLE, c.opcode, ReadsTest::StubReply::checkCondition(5, 0x20), ReadsTest::ControllerStub::ANY,
                     c.address);
    EXPECT_FALSE(configure());
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(sentWithoutMemoryReads().size(), c.sentUpTo);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingSetUp, ::testing::ValuesIn(FAILING_COMMANDS),
                         [](const ::testing::TestParamInfo<FailingCommand>& info) { return std::string(info.param.name); });

} // namespace
