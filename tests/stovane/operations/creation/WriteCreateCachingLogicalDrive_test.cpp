/*
 * Tests the creation of a caching logical drive from the list of algorithms up to the commands
 * sent to the controller. The list and the reported memory figures together give the largest
 * cacheable size, which decides which data logical drives qualify. The operation is then run
 * against a recording stub, first with requests that must be refused before a command goes out,
 * then as a full creation, and last with a step made to fail so that the new volume has to be
 * removed. The list, the debug switch and the figures are shared by the whole process, so the list
 * must be built before a size is asked for, and the fixtures reset the state they depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "tests/stovane/operations/creation/CachingTree.h"

namespace {

using namespace CachingTest;
using Operations::WriteCreateCachingLogicalDrive;
namespace Memory = Operations::CachingMemory;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// Copies the static list into a vector, so a test can compare contents and order in one
// expectation.
std::vector<std::uint32_t> supported()
{
    return std::vector<std::uint32_t>(WriteCreateCachingLogicalDrive::m_supportedAlgorithms.begin(),
                                      WriteCreateCachingLogicalDrive::m_supportedAlgorithms.end());
}

// The list is process-wide: every test starts without it, whatever ran before.
struct SupportedAlgorithms : ::testing::Test {
    // Runs the same reset before the test as after it, since a test outside this fixture may have
    // left the list built.
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        // The switch is global as well; left on, it would make later tests build the longer list.
        Mask::m_EnableDraskelDebug = false;
        WriteCreateCachingLogicalDrive::m_supportedAlgorithms.clear();
        Memory::clearCachingMemoryInfo();
    }
};

// Building twice must give the same single entry, so the second call replaces the list and does
// not append to it.
TEST_F(SupportedAlgorithms, HashingAloneWithoutTheDebugSwitch)
{
    WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
    WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
    EXPECT_EQ(supported(), (std::vector<std::uint32_t>{1}));
}

// The comparison is by position, so a change to the order 1, 4, 2, 3 fails even if the same four
// numbers are present.
TEST_F(SupportedAlgorithms, AllFourWithTheDebugSwitchInTheirOrder)
{
    Mask::m_EnableDraskelDebug = true;
    WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
    WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
    EXPECT_EQ(supported(), (std::vector<std::uint32_t>{1, 4, 2, 3}));
}

// The switch is turned on after the operation is constructed, so the four entries can only come
// from the GetFilter call. Its result is not needed.
TEST_F(SupportedAlgorithms, EveryFilterRequestRebuildsTheList)
{
    WriteCreateCachingLogicalDrive operation;
    Mask::m_EnableDraskelDebug = true;
    operation.GetFilter();
    EXPECT_EQ(supported().size(), 4u);
}

// The largest cacheable size over the listed algorithms: those with fewer than 64 lines do
// not count.
struct SizeCase {
    // One report and the size it must yield: debug chooses the short or the long list, records are
    // the algorithms the controller reports, and available is the memory figure passed with them.
    const char* name;
    bool debug;
    std::vector<Algorithm> records;
    std::uint32_t available;
    std::uint64_t size;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// In the first row the record of algorithm 4 would give more, but the short list leaves it out, so
// the result is 100 × 2^20 = 104857600. With the long list it counts and gives 100 × 2^30 =
// 107374182400, which needs the 64-bit literal. The two middle rows test the threshold: 63 lines
// give 0, and 64 give 64 × 2^20 = 67108864.
const SizeCase SIZE_CASES[] = {
    {"HashingAlone", false, {{1, 1, 0, 0, 20}, {4, 1, 0, 0, 30}}, 100, 100u << 20},
    {"TheLargestOfAll", true, {{1, 1, 0, 0, 20}, {4, 1, 0, 0, 30}}, 100, 100ULL << 30},
    {"SixtyThreeLinesDoNotCount", false, {{1, 1, 0, 0, 20}}, 63, 0},
    {"SixtyFourLinesCount", false, {{1, 1, 0, 0, 20}}, 64, 64u << 20},
    {"NoReportNoSize", true, {}, 0, 0},
};

struct MaxCacheableSize : SupportedAlgorithms, ::testing::WithParamInterface<SizeCase> {};

// The switch has to be set before the list is built, and both the list and the report must be in
// place before the size is asked for.
TEST_P(MaxCacheableSize, OverTheListedAlgorithms)
{
    const SizeCase& c = GetParam();
    Mask::m_EnableDraskelDebug = c.debug;
    WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
    const Bytes report = ramInfo(c.available, c.records);
    // Hands the report over directly, so the calculation is tested without a controller or a
    // command.
    Memory::takeCachingMemoryReport(report.data(), report.size());
    EXPECT_EQ(WriteCreateCachingLogicalDrive::getMaxCacheableSize(), c.size);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxCacheableSize, ::testing::ValuesIn(SIZE_CASES),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The report alone would allow 100 × 2^20 blocks, but the size is taken over the listed
// algorithms, and an empty list gives 0.
TEST_F(SupportedAlgorithms, NothingIsCacheableBeforeTheListIsBuilt)
{
    const Bytes report = ramInfo(100, {{1, 1, 0, 0, 20}});
    Memory::takeCachingMemoryReport(report.data(), report.size());
    EXPECT_EQ(WriteCreateCachingLogicalDrive::getMaxCacheableSize(), 0u);
}

// A controller with 100 hashing lines of 2^15 blocks: data logical drives up to 3276800 blocks.
constexpr std::uint64_t LIMIT = 100ULL << 15;

// Base for the tests that need a device tree. It does not derive from SupportedAlgorithms, so it
// builds the list itself; the list stays built afterwards, which is why that other fixture clears
// it before each test.
struct CachingOperation : ::testing::Test {
    CachingOperation()
    {
        Memory::clearCachingMemoryInfo();
        // Needed because some tests here call findCacheableLogicalDrives without asking for a
        // filter first, and with an empty list no size would be accepted.
        WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
        tree.answerRamInfo(ramInfo(100, {{1, 1, 0, 0, 15}}));
    }
    ~CachingOperation() override { Memory::clearCachingMemoryInfo(); }

    // Reduces the drives found to their numbers, in the order returned, so an expectation can name
    // them directly.
    std::vector<std::string> cacheableNumbers()
    {
        std::vector<std::string> numbers;
        for (const auto& drive : operation.findCacheableLogicalDrives(Memory::ALGORITHM_HASHING, tree.controller))
            numbers.push_back(drive->GetValueFor(Common::string(DriveNames::ATTR_NAME_DRIVE_NUMBER)).c_str());
        return numbers;
    }

    CachingTree tree;
    WriteCreateCachingLogicalDrive operation;
};

// Drives 0 to 3 sit on both sides of the two size limits. Drives 4 to 7 have a fitting size and
// differ from drive 8 in one attribute each, so that attribute alone must exclude them. Drives 1,
// 2 and 8 remain.
TEST_F(CachingOperation, CacheableDrivesAreUncachedOkDataDrivesOfASizeInRange)
{
    // 2097151 blocks, one short of the minimum; the next drive has exactly the minimum.
    tree.addDataDrive(0, 0x1FFFFF);
    tree.addDataDrive(1, 0x200000);
    tree.addDataDrive(2, LIMIT);
    tree.addDataDrive(3, LIMIT + 1);
    publish(*tree.addDataDrive(4, 0x300000), DriveNames::ATTR_NAME_CACHING_ASSOCIATION,
            DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    publish(*tree.addDataDrive(5, 0x300000), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
    publish(*tree.addDataDrive(6, 0x300000), DriveNames::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR,
            DriveNames::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
    publish(*tree.addDataDrive(7, 0x300000), DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE,
            DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
    tree.addDataDrive(8, 0x300000);
    EXPECT_EQ(cacheableNumbers(), (std::vector<std::string>{"1", "2", "8"}));
}

// The drive has the minimum size that the test above accepts, so the empty result comes from the
// failed memory request.
TEST_F(CachingOperation, NoFiguresOfTheControllerNoCacheableDrive)
{
    tree.addDataDrive(1, 0x200000);
    tree.failRamInfo();
    EXPECT_TRUE(cacheableNumbers().empty());
}

TEST_F(CachingOperation, IsNamedAndWrites)
{
    EXPECT_EQ(std::string(operation.GetName().c_str()), Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE);
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_WRITE);
}

// The data logical drive is checked before anything is sent to the controller.
struct RefusedPrimary {
    const char* name;
    // With nullptr the test neither changes the drive nor passes the argument, which covers a
    // request that names no data logical drive.
    const char* attribute; // changed on the named data logical drive; nullptr: none named
    const char* value;
};

void PrintTo(const RefusedPrimary& c, std::ostream* out) { *out << c.name; }

const RefusedPrimary REFUSED_PRIMARIES[] = {
    {"NoneNamed", nullptr, nullptr},
    {"AlreadyCached", DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN},
    {"ACacheVolume", DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE},
};

struct PrimaryChecks : CachingOperation, ::testing::WithParamInterface<RefusedPrimary> {};

// The data logical drive exists in each case, including the one that does not name it, so the
// operation must refuse and not pick a drive by itself. The other two cases name it by its unique
// ID after making it unsuitable.
TEST_P(PrimaryChecks, RefuseBeforeAnyCommand)
{
    const RefusedPrimary& c = GetParam();
    auto primary = tree.addDataDrive(2, 0x300000);
    auto* created = new WriteCreateCachingLogicalDrive;
    if (c.attribute != nullptr) {
        publish(*primary, c.attribute, c.value);
        created->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(Common::string(DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE),
                            Core::AttributeValue(primary->GetValueFor(Common::string(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID)).c_str()))));
    }
    const Core::OperationReturn result = ReadsTest::perform(*tree.cachingArray, created);
    // Both the status and the argument's name are checked, so a refusal over some other argument
    // would not pass.
    EXPECT_EQ(std::string(result.GetValueFor(Common::string(ResultNames::ATTR_NAME_STATUS)).c_str()),
              ResultNames::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(std::string(result.GetValueFor(Common::string(ResultNames::ATTR_NAME_ARGUMENT_NAME)).c_str()),
              DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE);
    // The stub's record also takes in requests for the memory figures, so an empty record means
    // that not even those were read.
    EXPECT_TRUE(tree.stub.tolk.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrimaryChecks, ::testing::ValuesIn(REFUSED_PRIMARIES),
                         [](const ::testing::TestParamInfo<RefusedPrimary>& info) { return std::string(info.param.name); });

// Here the data logical drive is the target itself, so it needs no argument, but it must pass the
// same check as a named one.
TEST_F(CachingOperation, ADataLogicalDriveAlreadyCachedIsRefusedBeforeAnyCommand)
{
    auto primary = tree.addDataDrive(2, 0x300000);
    publish(*primary, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    const Core::OperationReturn result = ReadsTest::perform(*primary, new WriteCreateCachingLogicalDrive);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// The drive is suitable, but with the second array turned into a data array there is nowhere to
// put the cache volume. No argument is at fault, so a plain failure is expected.
TEST_F(CachingOperation, ADataLogicalDriveOfAControllerWithoutCachingArrayFails)
{
    auto primary = tree.addDataDrive(2, 0x300000);
    publish(*tree.cachingArray, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
    const Core::OperationReturn result = ReadsTest::perform(*primary, new WriteCreateCachingLogicalDrive);
    EXPECT_EQ(std::string(result.GetValueFor(Common::string(ResultNames::ATTR_NAME_STATUS)).c_str()),
              ResultNames::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// The target is suitable and a caching array exists, so the write policy is the only thing to
// object to. The returned argument name confirms that it was the cause.
TEST_F(CachingOperation, AnInvalidCachingArgumentIsRefusedBeforeAnyConfigurationCommand)
{
    auto primary = tree.addDataDrive(2, 0x300000);
    auto* created = new WriteCreateCachingLogicalDrive;
    created->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Common::string(DriveNames::ATTR_NAME_CACHE_WRITE_POLICY), Core::AttributeValue("ATTR_VALUE_CACHE_WRITE_POLICY_NONE"))));
    const Core::OperationReturn result = ReadsTest::perform(*primary, created);
    EXPECT_EQ(std::string(result.GetValueFor(Common::string(ResultNames::ATTR_NAME_ARGUMENT_NAME)).c_str()),
              DriveNames::ATTR_NAME_CACHE_WRITE_POLICY);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// The named drive is suitable, so the refusal must come from the target: this is the tree's data
// array, not its caching array.
TEST_F(CachingOperation, ADataArrayIsNoPlaceForACacheVolume)
{
    auto primary = tree.addDataDrive(2, 0x300000);
    auto* created = new WriteCreateCachingLogicalDrive;
    created->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Common::string(DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE),
                        Core::AttributeValue(primary->GetValueFor(Common::string(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID)).c_str()))));
    const Core::OperationReturn result = ReadsTest::perform(*tree.array, created);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// The whole creation on the caching array for data logical drive 2, against the recording
// router: the new cache volume is number 0.
struct CachingCreation : CachingOperation {
    using Sent = std::vector<std::pair<std::uint8_t, std::uint32_t>>;
    static constexpr std::uint8_t READ_CONFIGURATION = 0x50;
    static constexpr std::uint8_t WRITE_CONFIGURATION = 0x51;
    static constexpr std::uint8_t IDENTIFY = 0x11;
    // Bit 16 alone, 65536. The expected binding command combines it with the new volume's number,
    // which is 0.
    static constexpr std::uint32_t CREATE_ADDRESS = 1u << 16;

    CachingCreation()
    {
        // Number 2 keeps the primary apart from the new volume, number 0, when the recorded
        // commands are read.
        primary = tree.addDataDrive(2, 0x300000);
        tree.answerCacheConfiguration(cacheConfiguration(0, 0, 0, {}, 1024));
    }

    // Sends the request on the caching array with the primary's unique ID, the RAID level and a
    // size of 2097152 blocks. Results are left to the caller, so the successful and the failing
    // tests share it.
    Core::OperationReturn create()
    {
        auto* created = new WriteCreateCachingLogicalDrive;
        const auto argument = [&](const char* name, const Common::string& value) {
            created->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                                 Core::Attribute(Common::string(name), Core::AttributeValue(value.c_str()))));
        };
        argument(DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE, primary->GetValueFor(Common::string(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID)));
        argument(DriveNames::ATTR_NAME_RAID, Common::string(DriveNames::ATTR_VALUE_RAID_0));
        argument(DriveNames::ATTR_NAME_USEABLE_BLOCKS, Common::string("2097152"));
        return ReadsTest::perform(*tree.cachingArray, created);
    }

    // The configuration and cache commands in order: (opcode, logical drive or cache address).
    Sent sent() const
    {
        Sent commands;
        for (const ReadsTest::TolkSent& command : tree.stub.tolk) {
            // Only the low 16 bits of the unit are kept; they give the logical drive number to
            // compare.
            if (command.opcode == READ_CONFIGURATION || command.opcode == WRITE_CONFIGURATION)
                commands.emplace_back(command.opcode, command.unit & 0xFFFF);
            else if ((command.opcode == CACHE_SET || command.opcode == CACHE_SENSE) && command.address != RAM_INFO_ADDRESS)
                commands.emplace_back(command.opcode, command.address);
        }
        return commands;
    }

    // Reads one field out of the index-th configuration write, counted from 0. An index past the
    // last write throws, so callers check the number of writes first.
    std::uint16_t assignedDrivesOfWrite(std::size_t index) const
    {
        LOGICAL_DRIVE_CONFIG record{};
        const Bytes data = tree.stub.sentWith(WRITE_CONFIGURATION).at(index).data;
        // The copy is bounded by the smaller of the two sizes, so neither the record nor the data
        // is overrun; bytes that were not sent stay zero.
        std::memcpy(&record, data.data(), std::min(sizeof record, data.size()));
        return record.wAssignedDrives;
    }

    Common::shared_ptr<Schema::LogicalDrive> primary;
};

TEST_F(CachingCreation, CreatesTheVolumeWithoutControllerCacheThenBindsItToThePrimary)
{
    const Core::OperationReturn result = create();
    // Stops here on failure and prints the status, since the sequence below means nothing for a
    // creation that did not finish.
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Common::string(ResultNames::ATTR_NAME_STATUS)).c_str();
    // The volume is first written as number 0, and its cache use is read and changed. Its
    // configuration is then read back, the primary's cache use is read and changed, and the last
    // pair binds the two. The binding comes last, once both drives have their cache settings.
    EXPECT_EQ(sent(), (Sent{{READ_CONFIGURATION, 0}, {WRITE_CONFIGURATION, 0},
                            {CACHE_SENSE, 0}, {CACHE_SET, 0},
                            {READ_CONFIGURATION, 0},
                            {CACHE_SENSE, 0}, {CACHE_SET, 0}, {CACHE_SENSE, 0}, {CACHE_SET, CREATE_ADDRESS | 0}}));
    const std::vector<Bytes> cacheUse = tree.writtenConfigurations();
    // Must hold before the two entries are indexed. The binding is also a cache set command but is
    // not among these, so two is the full count.
    ASSERT_EQ(cacheUse.size(), 2u);
    // The flags are tested in the first 32-bit word: bit 0 must be set for the cache volume, and
    // bit 2 must be clear for the primary. Other bits are not checked.
    EXPECT_EQ(dwordAt(cacheUse[0], 0) & 1u, 1u) << "the cache volume's controller cache is off";
    EXPECT_EQ(dwordAt(cacheUse[1], 0) & 4u, 0u) << "the primary's is on";
}

// A cache volume whose set-up fails after it was written is taken out again, whatever step
// failed: the cache-use read or write, or the binding.
struct FailedSetUpCase {
    const char* name;
    std::uint8_t opcode;
    std::uint32_t address;
};

void PrintTo(const FailedSetUpCase& c, std::ostream* out) { *out << c.name; }

// Address 0 matches the cache-use commands and 65536 only the binding, so in the last case both
// cache-use writes still succeed and the failure comes at the final step. The first two cases
// already fail on the new volume's own settings.
const FailedSetUpCase FAILED_SET_UPS[] = {
    {"CacheUseRead", CACHE_SENSE, 0},
    {"CacheUseWrite", CACHE_SET, 0},
    {"Binding", CACHE_SET, 1u << 16},
};

struct FailedSetUp : CachingCreation, ::testing::WithParamInterface<FailedSetUpCase> {};

TEST_P(FailedSetUp, TakesTheNewVolumeOutAgain)
{
    const FailedSetUpCase& c = GetParam();
    // The failing reply is tied to one opcode and address, so the configuration writes still work,
    // including the one that takes the volume out.
    tree.stub.answer(CONTROLLER_HANDLE, c.opcode, ReadsTest::StubReply::checkCondition(5, 0x24), ReadsTest::ControllerStub::ANY,
                     c.address);
    const Core::OperationReturn result = create();
    EXPECT_FALSE(result.IsSuccess());
    const std::vector<ReadsTest::TolkSent> writes = tree.stub.sentWith(WRITE_CONFIGURATION);
    // One write creates the volume and the second removes it. The check stops the test before
    // writes[1] is touched if the removal never happened.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].unit & 0xFFFF, 0u);
    EXPECT_EQ(assignedDrivesOfWrite(1), 0) << "the record written back deletes the volume";
    // The array's own map must agree with the controller: number 0 may not stay marked as in use
    // after the removal.
    EXPECT_FALSE(tree.cachingArray->getLogicalDriveMap().isDriveSet(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSetUp, ::testing::ValuesIn(FAILED_SET_UPS),
                         [](const ::testing::TestParamInfo<FailedSetUpCase>& info) { return std::string(info.param.name); });

} // namespace
