/*
 * Checks the wear lines that showSSDWearStatus prints for a drive. Each test builds a drive
 * through solidState with just the attributes it needs and reads the result through wear, which
 * also empties the printed text for the next drive. The drive's interface and the flag that wear
 * information is supported decide whether there is anything to print; after that each line depends
 * on its own attribute.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
namespace Names = DriveViewNames;

constexpr const char NINE[] = "         ";

class ShowWearTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        controller = addLocalController(root, "c1", "1", "P1");
    }

    DevicePtr solidState(const std::vector<std::pair<const char*, std::string>>& attributes,
                         const char* interface = Drive::ATTR_VALUE_INTERFACE_SAS_SSD)
    {
        // The counter supplies the label, the drive number and the bay, so drives made in one test
        // stay distinct: the first is s1 in bay 1, the second s2 in bay 2.
        const std::uint16_t number = ++drives;
        const DevicePtr drive = addDrive(controller, "s" + std::to_string(number), number, "1I", "1",
                                         std::to_string(number), Drive::ATTR_VALUE_DRIVE_TYPE_DATA,
                                         {{Drive::ATTR_NAME_INTERFACE, interface}});
        for (const auto& [name, value] : attributes) {
            publish(*drive, name, value);
        }
        return drive;
    }

    std::string wear(const DevicePtr& drive)
    {
        show().showSSDWearStatus(drive);
        return takePrinted();
    }

    ControllerNode controller;
    std::uint16_t drives = 0;
};

TEST_F(ShowWearTest, TheRemainingUsageIsTakenFromTheSinglePrecisionUsedPercentage)
{
    // Remaining is 100 minus used, with two decimals and no clamping: 105.5 gives -5.50. Text that
    // is no number counts as 0 used, hence 100.00 for "worn". The 0.015 case pins the precision:
    // in single precision 100 - 0.015 becomes about 99.9850006 and rounds to 99.99, while in
    // double precision it falls just below 99.985 and would print 99.98.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"12.340000", "87.66"}, {"0.000000", "100.00"}, {"100.000000", "0.00"},
        {"105.500000", "-5.50"}, {"0.015000", "99.99"}, {"worn", "100.00"},
    };
    for (const auto& [used, remaining] : cases) {
        const DevicePtr drive = solidState({{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                                            {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, used}});
        EXPECT_EQ(wear(drive), std::string(NINE) + "Usage remaining: " + remaining + "%\n") << used;
    }
}

TEST_F(ShowWearTest, AFullyReportingDrivePrintsEveryLineInOrder)
{
    // SATA is passed here in place of the default SAS interface, so both solid state interfaces
    // are covered by the tests.
    const DevicePtr drive = solidState({{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                                        {Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "97.500000"},
                                        {Names::ATTR_NAME_EXINFO_POWER_ON_HOURS, "1234"},
                                        {Names::ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT, "40"},
                                        {Names::ATTR_NAME_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT,
                                         Names::ATTR_VALUE_EXINFO_HAS_RERAV_TRIP_SSD_WEAROUT_TRUE},
                                        {Names::ATTR_NAME_EXINFO_HAS_56DAY_WARNING,
                                         Names::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE},
                                        {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING,
                                         Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT},
                                        {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_TRUE}},
                                       Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
    EXPECT_EQ(wear(drive), expectedOutput("wear-all-lines.txt"));
}

TEST_F(ShowWearTest, TheFivePercentWarningStandsAlone)
{
    // No utilization is published, so the warning must appear without a usage line before it.
    const DevicePtr drive = solidState({{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE},
                                        {Names::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING,
                                         Names::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT}});
    EXPECT_EQ(wear(drive), std::string(NINE) + "SSD Drive has less than 5% life remaining before wearout.\n");
}

TEST_F(ShowWearTest, UnsupportedWearInformationPrintsOneLineWhateverTheDriveSays)
{
    // The supported flag is absent, not false. That alone replaces the usage and log lines with
    // the single line below.
    const DevicePtr drive = solidState({{Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "12.0"},
                                        {Names::ATTR_NAME_EXINFO_LOG_FULL, Names::ATTR_VALUE_EXINFO_LOG_FULL_TRUE}});
    EXPECT_EQ(wear(drive), std::string(NINE) + "SSD Rerav Trip Wearout: Not Supported\n");
}

TEST_F(ShowWearTest, RotatingDrivesAndSilentDrivesPrintNothing)
{
    // A rotating drive does not even get the "Not Supported" line. The second drive supports wear
    // information but has no values, so there is nothing to say either.
    EXPECT_EQ(wear(solidState({{Names::ATTR_NAME_EXINFO_SSD_UTILIZATION, "12.0"}}, Drive::ATTR_VALUE_INTERFACE_SAS)), "");
    EXPECT_EQ(wear(solidState({{Names::ATTR_NAME_EXINFO_SUPPORTED, Names::ATTR_VALUE_EXINFO_SUPPORTED_TRUE}})), "");
}

} // namespace
