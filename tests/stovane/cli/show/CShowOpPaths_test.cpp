/*
 * Checks how the paths to a drive are listed. Each test publishes a list of path records on one
 * drive, calls showMultiDomainPaths and compares the whole text. Records flagged active are
 * printed under one heading and the others under a second one, each group in list order, and a
 * heading appears only when its group has a path. The shared records and line constants are
 * combined into the expected texts, so a change of layout is made in the constants.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;

const PathEntries ACTIVE_1E{{Drive::ATTR_NAME_PORT, "1E"},
                            {Drive::ATTR_NAME_BOX, "2"},
                            {Drive::ATTR_NAME_BAY, "3"},
                            {Names::ATTR_NAME_IS_PATH_ACTIVE, Names::ATTR_VALUE_IS_PATH_ACTIVE_TRUE},
                            {Names::ATTR_NAME_MULTI_DOMAIN_STATUS, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"}};
// The entries stand in another order than in ACTIVE_1E, yet the line still reads port, box, bay:
// the printed order does not follow the record.
const PathEntries FAILED_2E{{Names::ATTR_NAME_MULTI_DOMAIN_STATUS, Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE},
                            {Drive::ATTR_NAME_BAY, "3"},
                            {Drive::ATTR_NAME_BOX, "2"},
                            {Drive::ATTR_NAME_PORT, "2E"},
                            {Names::ATTR_NAME_IS_PATH_ACTIVE, "ATTR_VALUE_IS_PATH_ACTIVE_FALSE"}};
// Neither an active flag nor a status is given. Such a path counts as redundant and gets no
// failure text.
const PathEntries STANDBY_3E{{Drive::ATTR_NAME_PORT, "3E"}, {Drive::ATTR_NAME_BOX, "2"}, {Drive::ATTR_NAME_BAY, "3"}};
// Active and failed, but without port, box or bay, so only the indentation and the failure text
// remain.
const PathEntries NOWHERE{{Names::ATTR_NAME_MULTI_DOMAIN_STATUS, Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE},
                          {Names::ATTR_NAME_IS_PATH_ACTIVE, Names::ATTR_VALUE_IS_PATH_ACTIVE_TRUE}};

constexpr const char ACTIVE_HEADING[] = "         Active Path:\n";
constexpr const char REDUNDANT_HEADING[] = "         Redundant Path(s):\n";
constexpr const char LINE_1E[] = "            Port: 1E Box: 2 Bay: 3 \n";
// The failure text brings its own leading blank, which together with the blank after the bay makes
// two before the dash.
constexpr const char LINE_2E[] = "            Port: 2E Box: 2 Bay: 3  -  Path Failure\n";
constexpr const char LINE_3E[] = "            Port: 3E Box: 2 Bay: 3 \n";

class ShowPathsTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        drive = addDrive(addLocalController(root, "c1", "1", "P1"), "d1", 0, "1E", "2", "3",
                         Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    }

    DevicePtr drive;
};

TEST_F(ShowPathsTest, ActivePathsComeFirstThenTheRedundantOnesInListOrder)
{
    struct Case {
        const char* name;
        std::vector<PathEntries> paths;
        std::string printed;
    };
    // "redundant before active" shows the grouping: the list is 3E, 2E, 1E, but 1E is printed
    // first and then 3E and 2E in their list order. Equal records are not merged, so the same
    // active path given twice prints two lines. An empty record still gives an indented line,
    // while an empty list gives no heading at all.
    const std::vector<Case> cases{
        {"active and failed redundant", {ACTIVE_1E, FAILED_2E},
         std::string(ACTIVE_HEADING) + LINE_1E + REDUNDANT_HEADING + LINE_2E},
        {"redundant before active", {STANDBY_3E, FAILED_2E, ACTIVE_1E},
         std::string(ACTIVE_HEADING) + LINE_1E + REDUNDANT_HEADING + LINE_3E + LINE_2E},
        {"redundant only", {FAILED_2E, STANDBY_3E}, std::string(REDUNDANT_HEADING) + LINE_2E + LINE_3E},
        {"two active", {ACTIVE_1E, ACTIVE_1E}, std::string(ACTIVE_HEADING) + LINE_1E + LINE_1E},
        {"no location", {NOWHERE}, std::string(ACTIVE_HEADING) + "             -  Path Failure\n"},
        {"empty record", {{}}, std::string(REDUNDANT_HEADING) + "            \n"},
        {"no path", {}, ""},
    };
    for (const Case& item : cases) {
        // Publishing again replaces the list of the case before, so one drive serves all cases.
        publishPaths(drive, item.paths);
        show().showMultiDomainPaths(drive);
        EXPECT_EQ(takePrinted(), item.printed) << item.name;
    }
}

TEST_F(ShowPathsTest, ADriveWithoutPathsOrWithAnotherValuePrintsNothing)
{
    // The first call finds no path attribute and the second finds plain text instead of a list.
    // The output is taken once at the end and covers both.
    show().showMultiDomainPaths(drive);
    publish(*drive, Names::ATTR_NAME_MULTI_DOMAIN_PATHS, "1E:2:3");
    show().showMultiDomainPaths(drive);
    EXPECT_EQ(takePrinted(), "");
}

TEST_F(ShowPathsTest, AnElementThatIsNoRecordIsARedundantPathWithoutLocation)
{
    // The list is built by hand because its element has to be plain text instead of a record. Its
    // text 1E must not appear in the output as a port.
    Common::list<Core::AttributeValue> records;
    records.push_back(Core::AttributeValue("1E"));
    drive->PublishAttribute(Core::Attribute(Names::ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(records)));
    show().showMultiDomainPaths(drive);
    EXPECT_EQ(takePrinted(), std::string(REDUNDANT_HEADING) + "            \n");
}

} // namespace
