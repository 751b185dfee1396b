/*
 * Runs the deletion of a whole array against a stubbed device tree and checks which commands reach
 * the controller, when the controller settings go back to their defaults and which arrays end up
 * marked. A fixture builds the arrays and logical drives, a test may plant a failure, then the
 * operation runs and the expectations read the command list, the settings log and the marks. Each
 * logged setting carries the number of commands sent before it, which ties both records into one
 * order. The later tests apply the operation's filter without deleting, mostly from a table of
 * in-use marks and cache drive orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interface/ConfigMaintenanceNames.h"
#include "operations/config_maintenance/WriteDeleteArray.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

namespace {

using namespace DeletionTest;

namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;
namespace ReasonNames = Interface::MAVEMod::UnavailableOperationReason;
using Command = std::pair<std::uint8_t, std::uint32_t>;

Core::OperationReturn deleteArray(Schema::Array& array)
{
    // A new operation is made for each call, so no argument or result carries over from an earlier
    // deletion.
    return array.PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteDeleteArray));
}

Core::FilterReturn filterOf(const Common::shared_ptr<Core::Device>& array)
{
    // The operation is asked for its filter and not performed, so one tree can be queried for
    // several arrays in turn.
    Operations::WriteDeleteArray operation;
    return operation.GetFilter()->Apply(array);
}

// A controller with data arrays A (logical drives 0 and 1) and B (logical drive 2).
struct TwoDataArrays : ::testing::Test {
    TwoDataArrays()
    {
        // The settings are offered even though no test of this fixture expects one to run: a
        // setting performed by mistake then shows up in the log.
        tree.controller->offer(SETTINGS, tree.log);
        a = tree.addArray(0, {0, 1});
        tree.addLogicalDrive(*a, 0, 0);
        tree.addLogicalDrive(*a, 1, 1000);
        b = tree.addArray(1, {2});
        tree.addLogicalDrive(*b, 2, 0);
    }
    Tree tree;
    Common::shared_ptr<Schema::Array> a;
    Common::shared_ptr<Schema::Array> b;
};

TEST_F(TwoDataArrays, AnArrayBesideAnotherGoesWithItsLogicalDrivesAndNoSettingChanges)
{
    const Core::OperationReturn result = deleteArray(*a);
    EXPECT_TRUE(result.IsSuccess());
    // One read and write pair per logical drive, 0 before 1. Logical drive 2 belongs to array B
    // and must not appear.
    EXPECT_EQ(tree.configurationCommands(),
              (std::vector<Command>{{READ_CONFIGURATION, 0}, {WRITE_CONFIGURATION, 0}, {READ_CONFIGURATION, 1}, {WRITE_CONFIGURATION, 1}}));
    EXPECT_TRUE(tree.log.performs.empty());
    EXPECT_TRUE(a->isMarkedForDeletion());
    EXPECT_FALSE(b->isMarkedForDeletion());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_OPERATION_NAME), Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY);
}

TEST_F(TwoDataArrays, AFailedDeletionKeepsTheDrivesDeletedBeforeItAndLeavesTheArrayUnmarked)
{
    // Logical drive 0 goes first and succeeds, then the write for logical drive 1 fails.
    tree.failWrite(1);
    const Core::OperationReturn result = deleteArray(*a);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5");
    // The list holds 1 although its write failed, so it counts attempted deletions, not completed
    // ones.
    EXPECT_EQ(tree.deleted(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_FALSE(a->isMarkedForDeletion());
}

// The controller's last array: the defaults come back before anything is deleted.
struct LastArray : ::testing::Test {
    LastArray()
    {
        tree.controller->offer(SETTINGS, tree.log);
        array = tree.addArray(0, {0});
    }
    Tree tree;
    Common::shared_ptr<Schema::Array> array;
};

TEST_F(LastArray, TheDefaultsAreRestoredFirst)
{
    // Number 4 differs from the array's number 0, so the expectation on the deleted drive cannot
    // be met by an array number.
    tree.addLogicalDrive(*array, 4);
    EXPECT_TRUE(deleteArray(*array).IsSuccess());
    EXPECT_EQ(tree.log.performed(), SETTINGS);
    // Checks every setting and not just the first, because a setting that ran between two
    // deletions would also break the order.
    for (const SettingsLog::Perform& perform : tree.log.performs)
        EXPECT_EQ(perform.commandsBefore, 0u) << perform.operation;
    EXPECT_EQ(tree.deleted(), std::vector<std::uint32_t>{4});
    EXPECT_TRUE(array->isMarkedForDeletion());
}

TEST_F(LastArray, AFailingSettingDeletesNothing)
{
    tree.addLogicalDrive(*array, 4);
    // One failing setting is enough: the operation reports that setting's name and stops before
    // the first configuration command.
    tree.log.failing.insert(Settings::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS);
    const Core::OperationReturn result = deleteArray(*array);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Interface::ConfigMod::OperationReturn::ATTR_NAME_FAILED_OPERATION_NAME),
              Settings::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS);
    EXPECT_TRUE(tree.configurationCommands().empty());
    EXPECT_FALSE(array->isMarkedForDeletion());
}

TEST_F(LastArray, AnArrayWithoutLogicalDrivesIsStillMarked)
{
    EXPECT_TRUE(deleteArray(*array).IsSuccess());
    // Restoring the defaults depends on this being the last array, not on there being a logical
    // drive to delete.
    EXPECT_EQ(tree.log.performed(), SETTINGS);
    EXPECT_TRUE(tree.configurationCommands().empty());
    EXPECT_TRUE(array->isMarkedForDeletion());
}

// The controller's only arrays: data array A (logical drive 0, cached) and the cache array
// (cache logical drive 1).
struct DataAndCacheArrays : ::testing::Test {
    DataAndCacheArrays()
    {
        tree.controller->offer(SETTINGS, tree.log);
        data = tree.addArray(0, {0});
        // The third argument makes this the cache array, which does not count as another data
        // array beside the first.
        cache = tree.addArray(1, {1}, true);
        Tree::pair(*tree.addLogicalDrive(*data, 0), *tree.addLogicalDrive(*cache, 1));
    }
    Tree tree;
    Common::shared_ptr<Schema::Array> data;
    Common::shared_ptr<Schema::Array> cache;
};

TEST_F(DataAndCacheArrays, TheCacheArrayGoesFirstThenTheDefaultsThenTheDataArray)
{
    EXPECT_TRUE(deleteArray(*data).IsSuccess());
    const std::vector<Command> commands = tree.configurationCommands();
    // Stops the test on a short list, since begin() + 3 below would otherwise run past its end.
    ASSERT_GE(commands.size(), 3u);
    // The cache on logical drive 1 is destroyed before that drive is read and deleted; the data
    // array's commands may only follow these three.
    EXPECT_EQ(std::vector<Command>(commands.begin(), commands.begin() + 3),
              (std::vector<Command>{{SSD_CACHE, 1}, {READ_CONFIGURATION, 1}, {WRITE_CONFIGURATION, 1}}));
    EXPECT_EQ(tree.log.performed(), SETTINGS);
    // The settings ran after the cache logical drive's deletion and before the data array's.
    const auto& sent = tree.stub.tolk;
    // Searches the full list of sent commands because commandsBefore counts positions in it. The
    // low 16 bits of the unit hold the logical drive number.
    const auto cacheWrite = std::find_if(sent.begin(), sent.end(), [](const ReadsTest::TolkSent& command) {
        return command.opcode == WRITE_CONFIGURATION && (command.unit & 0xFFFF) == 1;
    });
    const auto dataWrite = std::find_if(sent.begin(), sent.end(), [](const ReadsTest::TolkSent& command) {
        return command.opcode == WRITE_CONFIGURATION && (command.unit & 0xFFFF) == 0;
    });
    ASSERT_NE(dataWrite, sent.end());
    // With the cache write at index 2, a setting that ran after it has seen at least 3 commands.
    // With the data write at index 3, the last setting may have seen at most 3.
    EXPECT_GT(tree.log.performs.front().commandsBefore, static_cast<std::size_t>(cacheWrite - sent.begin()));
    EXPECT_LE(tree.log.performs.back().commandsBefore, static_cast<std::size_t>(dataWrite - sent.begin()));
    EXPECT_EQ(tree.deleted().back(), 0u);
    EXPECT_TRUE(cache->isMarkedForDeletion());
    EXPECT_TRUE(data->isMarkedForDeletion());
}

TEST_F(DataAndCacheArrays, AFailedDeletionOfTheCacheArrayStopsThere)
{
    tree.failWrite(1);
    const Core::OperationReturn result = deleteArray(*data);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_TRUE(tree.log.performs.empty()) << "no setting changes after the failure";
    // Logical drive 0 is missing from the list, so the data array was not touched after the cache
    // array failed.
    EXPECT_EQ(tree.deleted(), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(cache->isMarkedForDeletion());
    EXPECT_FALSE(data->isMarkedForDeletion());
}

TEST_F(DataAndCacheArrays, TheCacheArrayAloneGoesWithoutTheDefaults)
{
    EXPECT_TRUE(deleteArray(*cache).IsSuccess());
    // The data array stays on the controller, so the defaults are not restored.
    EXPECT_TRUE(tree.log.performs.empty());
    EXPECT_EQ(tree.deleted(), std::vector<std::uint32_t>{1});
    EXPECT_TRUE(cache->isMarkedForDeletion());
    EXPECT_FALSE(data->isMarkedForDeletion());
}

// The filter: every logical drive free of the operating system, and, beside other data
// arrays, the array's cache logical drives at the end of the cache array.
struct FilterCase {
    const char* name;
    std::vector<const char*> inUse;  // DRIVE_IN_USE_BY_OS of array X's drives; nullptr: absent
    // The position in this list sets the offset. An entry of 2 needs threeArrays, since Y1 does
    // not exist without it.
    std::vector<int> cacheOrder;     // the cache array's drives by increasing offset: 1 caches X1, 2 Y1, 3 X2
    bool threeArrays;                // X, Y and the cache array; else X and the cache array
    bool xAvailable;
    // Checked only when threeArrays is set; the two-array row fills it in without effect.
    bool yAvailable;
};

// GoogleTest calls this to print a parameter, so a failure shows the case name instead of raw
// bytes.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* FREE = DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE;
constexpr const char* USED = DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE;

// Beside another data array, an array passes only if its cache drives form the end of the order.
// In X1 Y1 X2, X fails because X1 lies before Y1, and Y fails because X2 follows it. In Y1 X1 X2
// the last two are both X's, so X passes. A drive without the in-use attribute counts like one in
// use.
const FilterCase FILTER_CASES[] = {
    {"AllFreeAndNoCaching", {FREE, FREE}, {}, true, true, true},
    {"ADriveInUse", {FREE, USED}, {}, true, false, true},
    {"ADriveWithoutTheInUseAttribute", {nullptr, FREE}, {}, true, false, true},
    {"CacheDrivesX1Y1X2", {FREE, FREE}, {1, 2, 3}, true, false, false},
    {"CacheDrivesY1X1X2", {FREE, FREE}, {2, 1, 3}, true, true, false},
    {"CacheDrivesX1X2Y1", {FREE, FREE}, {1, 3, 2}, true, false, true},
    {"TwoArraysDoNotLookAtTheCacheOrder", {FREE, FREE}, {3, 1}, false, true, true},
};

class DeleteableArrayFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DeleteableArrayFilterTest, AnswersForEachArray)
{
    const FilterCase& c = GetParam();
    Tree tree;
    auto x = tree.addArray(0, {0, 1});
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> xDrives;
    for (std::size_t i = 0; i < c.inUse.size(); ++i) {
        xDrives.push_back(tree.addLogicalDrive(*x, static_cast<std::uint16_t>(10 + i), i * 100));
        // The absent case removes the attribute explicitly, so it holds whatever the tree
        // published when it added the drive.
        if (c.inUse[i] != nullptr)
            publish(*xDrives.back(), DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, c.inUse[i]);
        else
            xDrives.back()->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS);
    }
    Common::shared_ptr<Schema::Array> y;
    Common::shared_ptr<Schema::LogicalDrive> y1;
    if (c.threeArrays) {
        y = tree.addArray(1, {2});
        y1 = tree.addLogicalDrive(*y, 20);
        // Y's drive is free in every case, so Y's answer depends on the cache order alone.
        publish(*y1, DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, FREE);
    }
    if (!c.cacheOrder.empty()) {
        auto cache = tree.addArray(2, {3}, true);
        std::uint64_t offset = 0;
        for (int member : c.cacheOrder) {
            // Offsets run 100, 200, 300 while the numbers follow the member. Order {2, 1, 3} gives
            // drive 32 at 100, 31 at 200 and 33 at 300, so sorting by number instead of offset
            // would give a wrong answer.
            auto cacheDrive = tree.addLogicalDrive(*cache, static_cast<std::uint16_t>(30 + member), offset += 100);
            Core::Device& cached = member == 2 ? static_cast<Core::Device&>(*y1) : *xDrives.at(member == 1 ? 0 : 1);
            Tree::pair(cached, *cacheDrive);
        }
    }
    const Core::FilterReturn xAnswer = filterOf(x);
    EXPECT_EQ(xAnswer.m_available, c.xAvailable);
    if (!c.xAvailable) {
        EXPECT_EQ(xAnswer.GetValueFor(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON),
                  Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE);
    }
    if (y) {
        EXPECT_EQ(filterOf(y).m_available, c.yAvailable);
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteableArrayFilterTest, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(DeleteableArrayFilter, DriveNumbersCompareAsExactTexts)
{
    Tree tree;
    auto x = tree.addArray(0, {0});
    auto y = tree.addArray(1, {1});
    auto cache = tree.addArray(2, {2}, true);
    // The numbers 3 and 30 are chosen because a prefix or substring match would take 30 for 3 and
    // let array X pass.
    Tree::pair(*tree.addLogicalDrive(*x, 3), *tree.addLogicalDrive(*cache, 40, 0));
    Tree::pair(*tree.addLogicalDrive(*y, 30), *tree.addLogicalDrive(*cache, 41, 100));
    EXPECT_FALSE(filterOf(x).m_available) << "the last cache drive serves 30, not 3";
    EXPECT_TRUE(filterOf(y).m_available);
}

TEST(DeleteableArrayFilter, AnArrayWithoutLogicalDrivesIsAvailable)
{
    Tree tree;
    // With no logical drive there is none that could be in use, so nothing refuses the array.
    EXPECT_TRUE(filterOf(tree.addArray(0, {0})).m_available);
}

}  // namespace
