/*
 * Checks the text that showLogicalDrive prints for a logical drive in its one-line, configuration
 * listing and detailed forms, against literal strings or expected files. The fixture builds a tree
 * of one controller and two arrays. A test hangs scripted drives under an array, shapes their
 * attributes, associations and operations, and shows them last, because the text is made from the
 * tree as it stands at that moment. A show object remembers the headings it printed, so one helper
 * starts with that memory fresh and shows several drives in a row, while another fills it in
 * beforehand to get the detailed block alone.
 */
#include "cli/show/LogicalDriveView.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/output/ErrorReporter.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/ShowViewNames.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/DiskExtent.h"
#include "schema/MirrorGroup.h"
#include "schema/ParityGroup.h"
#include "tests/stovane/cli/show/DriveViewFixture.h"

namespace {

using namespace DriveViewTest;
using ShowTest::expectedText;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace Array = Interface::StorageMod::Array;
namespace Statistics = Interface::DiagnosticMod::LogicalDrive;

using LogicalDriveNode = Common::shared_ptr<Scripted<Schema::LogicalDrive>>;

// The count is in blocks of 512 bytes: 143305920 * 512 = 73372631040 bytes, which is 68.33 times
// 1024 * 1024 * 1024 and is printed as 68.3 GB. Changing it changes every expected text that holds
// this size.
constexpr char BLOCKS_68GB[] = "143305920";

// GoogleTest makes a new fixture object for each test, so the tree built here starts fresh each
// time. Static members of the code under test do not, and a test that changes them has to put them
// back.
class LogicalDriveViewTest : public DriveViewFixture {
protected:
    void SetUp() override
    {
        DriveViewFixture::SetUp();
        // The controller has to exist before the arrays, which are added under it. Its slot "1"
        // reappears in the heading that detailOf pretends was already printed.
        controller = addLocalController(root, "c1", "1", "P1");
        arrayA = addArray(controller, "A", 0, "A");
        arrayB = addArray(controller, "B", 1, "B");
    }

    // Makes a drive with a usable set of defaults (68.3 GB, RAID 1+0, status OK) and hangs it
    // under the array. The number counts from zero while the view prints it plus one, so number 0
    // is shown as logical drive 1. The label does not appear in the printed text; it identifies
    // the drive in the journal of operations.
    LogicalDriveNode addVolume(const DevicePtr& array, const std::string& label, std::uint16_t number, Attributes attributes)
    {
        LogicalDriveNode drive(new Scripted<Schema::LogicalDrive>(label, number, Common::string("0"), Common::string("0"),
                                                                   Common::string("0"), Common::string(""), 0u, false,
                                                                   Common::string("")));
        publishAll(*drive, {{LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, BLOCKS_68GB},
                            {LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_10},
                            {LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_OK}});
        // The caller's attributes go on after the defaults, so a status or RAID level given by a
        // test replaces the default one. In the other order the defaults would win. To have a
        // drive without a default attribute, a test must unpublish it afterwards.
        publishAll(*drive, attributes);
        array->PublishDevice(drive);
        return drive;
    }

    // The array's data drives, as many as given.
    void giveDataDrives(const DevicePtr& array, int count)
    {
        std::vector<DevicePtr> drives;
        // The association is published on the array even for a count of 0, so the array then has
        // an empty list of data drives, which is not the same as having no such association.
        Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(Array::ASSOCIATION_DATA_DRIVE));
        for (int index = 0; index < count; ++index) {
            // The drives are added to the controller and only associated with the array. Index 0
            // becomes drive d0 in bay 1, since the bays count from one.
            association->PublishDevice(addDrive(controller, "d" + std::to_string(index), static_cast<std::uint16_t>(index),
                                                "1I", "1", std::to_string(index + 1), Drive::ATTR_VALUE_DRIVE_TYPE_DATA));
        }
        array->PublishAssociation(association);
    }

    // Shows the drives in the given order through a single show object, so a heading printed for
    // one drive is remembered for the next. Separate objects would each start again with the
    // controller and array headings.
    std::string showAll(const ShowFlags& flags, std::initializer_list<DevicePtr> drives)
    {
        CShowOp op = show(flags);
        for (const DevicePtr& drive : drives) {
            op.showLogicalDrive(drive);
        }
        return takePrinted();
    }

    // The detailed block of the drive, after the headings of a show object that printed
    // them already.
    std::string detailOf(const DevicePtr& drive)
    {
        CShowOp op = show(detailed());
        // Both remembered headings must equal what the view works out for this drive, or it prints
        // them and the text no longer starts at the "Logical Drive:" line. The drive therefore has
        // to hang under an array with a number, and its controller has to be the one in slot 1.
        op.m_sLastHeader = "Vantis Tuvell in Slot 1";
        op.m_sLastArray = toStd(drive->GetParent()->GetValueFor(Array::ATTR_NAME_ARRAY_NUMBER));
        op.showLogicalDrive(drive);
        return takePrinted();
    }

    // The one detailed line that starts with the label, or the empty text.
    std::string detailLine(const DevicePtr& drive, const std::string& label)
    {
        // Each call shows the drive again, including any operation the detailed block runs, so it
        // is not for use where the journal is checked afterwards.
        const std::string text = detailOf(drive);
        // The search takes the first hit anywhere in the block, and the result begins at the
        // label, without the indent. "Status: " thus finds the drive's own status line, which
        // comes before the parity initialization one. A label must be chosen with the earlier
        // lines in mind.
        const std::size_t start = text.find(label);
        return start == std::string::npos ? std::string() : text.substr(start, text.find('\n', start) - start);
    }

    static std::string toStd(const Common::string& text) { return text.c_str(); }

    ControllerNode controller;
    DevicePtr arrayA, arrayB;
};

// Four drives over two arrays share one show object, so the expected file also fixes where the
// headings come and that a second drive of the same array goes under the existing one.
TEST_F(LogicalDriveViewTest, OneLineFormsUnderTheirHeadings)
{
    const DevicePtr first = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION,
                                                          LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN}});
    const DevicePtr recovering = addVolume(arrayA, "ld2", 1, {{LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RECOVERING},
                                                              {LogicalDrive::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "12.6"},
                                                              {LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_5}});
    // This caching volume names its primary volume, whereas the next one has the same association
    // but no primary to name.
    const DevicePtr caching = addVolume(arrayB, "ld3", 2, {{LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION,
                                                            LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN},
                                                           {LogicalDrive::ATTR_NAME_PRIMARY_LUN, "1"},
                                                           {LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_TRANSFORMING}});
    const DevicePtr bare = addVolume(arrayB, "ld4", 3, {{LogicalDrive::ATTR_NAME_CACHING_ASSOCIATION,
                                                         LogicalDrive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN}});
    // addVolume gives each drive a size and a status, so they can only be taken away after it has
    // run. The one-line form must still print something sensible for a drive that lacks its
    // number, size and status.
    for (const char* name : {LogicalDrive::ATTR_NAME_DRIVE_NUMBER, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, LogicalDrive::ATTR_NAME_STATUS}) {
        bare->UnpublishAttribute(name);
    }
    EXPECT_EQ(showAll(ShowFlags(), {first, recovering, caching, bare}), expectedText("logicaldrive/one-line.txt"));
}

TEST_F(LogicalDriveViewTest, ConfigurationListingOpensEachGroupWithAnEmptyLine)
{
    const DevicePtr first = addVolume(arrayA, "ld1", 0, {});
    const DevicePtr second = addVolume(arrayA, "ld2", 1, {});
    ShowFlags flags;
    // In the configuration listing neither controller nor array headings are printed, as the
    // expected text shows; an empty line before the first drive separates the group instead.
    flags.configTree = true;
    CShowOp op = show(flags);
    op.showLogicalDrive(first);
    op.showLogicalDrive(second);
    // The first drive shown sets this flag, which is why no empty line comes before the second
    // one. Clearing it is how a new group is opened, and the next drive gets an empty line again.
    op.m_bLogicalDriveBlankLineDone = false;
    op.showLogicalDrive(first);
    EXPECT_EQ(takePrinted(), "\n      logicaldrive 1 (68.3 GB, RAID 1+0, OK)\n      logicaldrive 2 (68.3 GB, RAID 1+0, OK)\n"
                             "\n      logicaldrive 1 (68.3 GB, RAID 1+0, OK)\n");
}

// While the status is "erase in progress", the one-line form prints the erase status in its place,
// here "Queued For Erase". The detailed form keeps the plain status on its Status line.
TEST_F(LogicalDriveViewTest, OneLineFormShowsTheEraseStatusWhileAnEraseRuns)
{
    const DevicePtr erasing = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS},
                                                           {LogicalDrive::ATTR_NAME_ERASE_STATUS,
                                                            LogicalDrive::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE}});
    ShowFlags flags;
    flags.configTree = true;
    // Marking the empty line as already done makes the expected text start with the drive itself.
    flags.logicalDriveBlankLineDone = true;
    EXPECT_EQ(showAll(flags, {erasing}), "      logicaldrive 1 (68.3 GB, RAID 1+0, Queued For Erase)\n");
    EXPECT_EQ(detailLine(erasing, "Status: "), "Status: Erase In Progress");
}

// The drives sit in different arrays, so each one calls for an array heading of its own and the
// place of the notice is checked both for an initialization that runs and for one that waits.
TEST_F(LogicalDriveViewTest, ParityInitializationNoticeComesBeforeTheArrayHeading)
{
    const DevicePtr initializing = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_STATUS,
                                                                 LogicalDrive::ATTR_VALUE_STATUS_RPI_IN_PROGRESS}});
    const DevicePtr queued = addVolume(arrayB, "ld2", 1, {{LogicalDrive::ATTR_NAME_STATUS, LogicalDrive::ATTR_VALUE_STATUS_RPI_QUEUED}});
    EXPECT_EQ(showAll(ShowFlags(), {initializing, queued}), expectedText("logicaldrive/parity-initialization.txt"));
}

TEST_F(LogicalDriveViewTest, DetailedBlockWithEverySection)
{
    // The full stripe size is worked out from the array's data drives. With RAID 5, 4 drives and a
    // strip of 128 blocks, 3 strips hold data: 3 * 128 blocks * 512 bytes = 192 KB.
    giveDataDrives(arrayA, 4);
    const LogicalDriveNode drive = addVolume(
        arrayA, "ld1", 0,
        {{LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_5},
         {LogicalDrive::ATTR_NAME_HEADS, "255"},
         {LogicalDrive::ATTR_NAME_SECTORS, "32"},
         {LogicalDrive::ATTR_NAME_CYLINDERS, "17562"},
         {LogicalDrive::ATTR_NAME_STRIPE_SIZE, "128"},
         {LogicalDrive::ATTR_NAME_MULTI_DOMAIN_STATUS, "ATTR_VALUE_MULTI_DOMAIN_STATUS_OK"},
         {LogicalDrive::ATTR_NAME_ARRAY_ACCELERATOR, LogicalDrive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED},
         {Array::ATTR_NAME_ACCELERATION_MODE, Array::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH},
         {LogicalDrive::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LogicalDrive::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED},
         {LogicalDrive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "600508B1001C0001"},
         {LogicalDrive::ATTR_NAME_ERASE_PATTERN, LogicalDrive::ATTR_VALUE_ERASE_PATTERN_2},
         {LogicalDrive::ATTR_NAME_ERASE_PERCENT_COMPLETE, "99.6"},
         {LogicalDrive::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sda"},
         {LogicalDrive::ATTR_NAME_VOLUME_DISK_ID, "0"},
         {LogicalDrive::ATTR_NAME_VOLUME_BUS_ID, "0"},
         {LogicalDrive::ATTR_NAME_VOLUME_TARGET_ID, "1"},
         {LogicalDrive::ATTR_NAME_VOLUME_LUN_ID, "0"},
         {LogicalDrive::ATTR_NAME_DRIVE_IN_USE_BY_OS, LogicalDrive::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE},
         {LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_NAME, "DATA"},
         {LogicalDrive::ATTR_NAME_BACKUP_TIMESTAMP, "2024-03-05   10:15"},
         {LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}});
    // Without this operation the block has no mount points line at all; with it, and no disk
    // extents under the drive, the line reads "None".
    drive->addOperation(action(LogicalDrive::OPERATION_DISCOVER_DISK_EXTENTS));
    const ControllerNode other = addLocalController(root, "c2", "2", "P2");
    // The two controllers get different I/O slots, and the preferred path below lists both, so the
    // block has more than one controller to name.
    publish(*controller, Controller::ATTR_NAME_IO_SLOT, "0");
    publish(*other, Controller::ATTR_NAME_IO_SLOT, "1");
    associate(drive, Controller::ASSOCIATION_PREFERRED_PATH, {controller, other});
    EXPECT_EQ(showAll(detailed(), {drive}), expectedText("logicaldrive/detail-full.txt"));
}

// The size is the strip size times the strips that hold data, within one parity group where the
// level has them. RAID 50 with 8 drives in 2 groups has (8 - 2) / 2 = 3 such strips of 256 KB, so
// 768 KB. With 7 drives it is 2.5 strips, so 640 KB, which shows that the division must not be
// rounded early. With 3 groups, 5 / 3 * 256 = 426.67 is cut to 426 KB.
TEST_F(LogicalDriveViewTest, FullStripeSizeByRaidLevel)
{
    namespace L = LogicalDrive;
    // The strip is a text in blocks of 512 bytes, so "512" means 256 KB. A null parityGroups
    // leaves the attribute unpublished, and an empty line means that the block must have no full
    // stripe line.
    struct Case {
        const char* raid;
        int drives;
        const char* parityGroups;
        const char* strip;
        const char* line;
    };
    // A strip text that is not a number counts as 0 and still gives a line, while a strip too
    // large for 32 bits gives none. RAID 60 with 4 drives in 2 groups spends all 4 on parity, and
    // RAID 5 with a single drive spends its only one, so neither has a strip left for data.
    const Case cases[] = {
        {L::ATTR_VALUE_RAID_5, 4, nullptr, "128", "Full Stripe Size: 192 KB"},
        {L::ATTR_VALUE_RAID_10, 4, nullptr, "512", "Full Stripe Size: 512 KB"},
        {L::ATTR_VALUE_RAID_6, 6, nullptr, "256", "Full Stripe Size: 512 KB"},
        {L::ATTR_VALUE_RAID_50, 8, "2", "512", "Full Stripe Size: 768 KB"},
        {L::ATTR_VALUE_RAID_50, 7, "2", "512", "Full Stripe Size: 640 KB"},
        {L::ATTR_VALUE_RAID_50, 8, "3", "512", "Full Stripe Size: 426 KB"},
        {L::ATTR_VALUE_RAID_60, 8, "2", "512", "Full Stripe Size: 512 KB"},
        {L::ATTR_VALUE_RAID_0, 3, nullptr, "512", "Full Stripe Size: 256 KB"},
        {L::ATTR_VALUE_RAID_0, 3, nullptr, "3", "Full Stripe Size: 1 KB"},
        {L::ATTR_VALUE_RAID_1ADM, 3, nullptr, "512", "Full Stripe Size: 256 KB"},
        {L::ATTR_VALUE_RAID_10ADM, 6, nullptr, "512", "Full Stripe Size: 512 KB"},
        {L::ATTR_VALUE_RAID_4, 5, nullptr, "128", "Full Stripe Size: 320 KB"},
        {L::ATTR_VALUE_RAID_51, 2, nullptr, "128", "Full Stripe Size: 128 KB"},
        {L::ATTR_VALUE_RAID_5, 4, nullptr, "none", "Full Stripe Size: 0 KB"},
        // No sound stripe: no parity groups, or no strips left for data.
        {L::ATTR_VALUE_RAID_50, 8, "0", "512", ""},
        {L::ATTR_VALUE_RAID_50, 8, nullptr, "512", ""},
        {L::ATTR_VALUE_RAID_60, 4, "2", "512", ""},
        {L::ATTR_VALUE_RAID_5, 1, nullptr, "512", ""},
        {L::ATTR_VALUE_RAID_5, 0, nullptr, "512", ""},
        {L::ATTR_VALUE_RAID_5, 4, nullptr, "99999999999", ""},
    };
    for (const Case& test : cases) {
        const DevicePtr array = addArray(controller, "X", 7, "X");
        giveDataDrives(array, test.drives);
        const DevicePtr drive = addVolume(array, "ld", 0, {{L::ATTR_NAME_RAID, test.raid}, {L::ATTR_NAME_STRIPE_SIZE, test.strip}});
        // A missing count and a count of "0" are separate cases, and neither may lead to a
        // division by zero.
        if (test.parityGroups != nullptr) {
            publish(*drive, L::ATTR_NAME_PARITY_GROUP_COUNT, test.parityGroups);
        }
        const std::string text = detailOf(drive);
        EXPECT_EQ(detailLine(drive, "Full Stripe Size: "), test.line) << test.raid << " " << test.drives << " " << test.strip;
        // A stripe line that is left out must not cut the block short: the status line, which
        // comes later, is still there.
        EXPECT_NE(text.find("         Status: OK\n"), std::string::npos);
        // The next case adds an array with the same number 7, so this one has to go first or two
        // arrays would share the number.
        controller->UnpublishDevice(array);
    }
}

// The first drive has a RAID level and parity groups but no strip size, so both stripe lines are
// missing. The second has a strip size but no RAID level: the strip of 512 blocks is shown as 256
// KB, and the fault tolerance line is dropped. The status line differs from these, as it keeps its
// label with nothing after it.
TEST_F(LogicalDriveViewTest, GeometryLinesNeedTheirAttributes)
{
    const DevicePtr stripless = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_50},
                                                             {LogicalDrive::ATTR_NAME_PARITY_GROUP_COUNT, "2"}});
    const DevicePtr raidless = addVolume(arrayB, "ld2", 1, {{LogicalDrive::ATTR_NAME_STRIPE_SIZE, "512"}});
    raidless->UnpublishAttribute(LogicalDrive::ATTR_NAME_RAID);
    raidless->UnpublishAttribute(LogicalDrive::ATTR_NAME_STATUS);
    EXPECT_EQ(detailOf(stripless), "      Logical Drive: 1\n         Size: 68.3 GB\n         Fault Tolerance: 50\n"
                                   "         Number of Parity Groups: 2\n         Status: OK\n");
    EXPECT_EQ(detailOf(raidless), "      Logical Drive: 2\n         Size: 68.3 GB\n         Strip Size: 256 KB\n         Status: \n");
}

// A drive status that says the initialization runs or is queued takes precedence over the parity
// initialization status attribute, even when that one says completed. For the progress, the
// extended percentage is preferred and printed with two decimals (42.5 becomes 42.50%), and the
// plain one is printed as it stands (37%). When the initialization has not started, the plain
// percentage is left out.
TEST_F(LogicalDriveViewTest, ParityInitializationStatusAndProgress)
{
    namespace L = LogicalDrive;
    struct Case {
        Attributes attributes;
        const char* lines;
    };
    const Case cases[] = {
        {{{L::ATTR_NAME_STATUS, L::ATTR_VALUE_STATUS_RPI_IN_PROGRESS},
          {L::ATTR_NAME_PARITY_INITIALIZATION_STATUS, L::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED}},
         "         Parity Initialization Status: Parity Initialization In Progress\n"},
        {{{L::ATTR_NAME_STATUS, L::ATTR_VALUE_STATUS_RPI_QUEUED}, {L::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "0"}},
         "         Parity Initialization Status: Unavailable: Queued for Rapid Parity Initialization\n"
         "         Parity Initialization Progress: 0.00% complete\n"},
        {{{L::ATTR_NAME_PARITY_INITIALIZATION_STATUS, L::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED},
          {L::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "42.5"},
          {L::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, "42"}},
         "         Parity Initialization Status: Initialization Completed\n"
         "         Parity Initialization Progress: 42.50% complete\n"},
        {{{L::ATTR_NAME_PARITY_INITIALIZATION_STATUS, L::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS},
          {L::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, "37"}},
         "         Parity Initialization Status: In Progress\n         Parity Initialization Progress: 37% complete\n"},
        {{{L::ATTR_NAME_PARITY_INITIALIZATION_STATUS, L::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED},
          {L::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, "37"}},
         "         Parity Initialization Status: Queued\n"},
    };
    for (const Case& test : cases) {
        const DevicePtr drive = addVolume(arrayA, "ld1", 0, test.attributes);
        const std::string text = detailOf(drive);
        const std::size_t start = text.find("         Parity");
        // Stops here when there is no parity line, because substr throws when its start is npos.
        ASSERT_NE(start, std::string::npos);
        // The text is compared from the first parity line to the end of the block, so an
        // unexpected line after it fails the test too.
        EXPECT_EQ(text.substr(start), test.lines);
        // Each case uses the same label and number, so the drive is taken out before the next one
        // is added.
        arrayA->UnpublishDevice(drive);
    }
}

// The bus, target and LUN are shown only along with a disk id. All cases publish the three, yet a
// missing or an empty disk id leaves just the access name.
TEST_F(LogicalDriveViewTest, DiskNameForms)
{
    namespace L = LogicalDrive;
    const Attributes address = {{L::ATTR_NAME_VOLUME_BUS_ID, "0"}, {L::ATTR_NAME_VOLUME_TARGET_ID, "1"}, {L::ATTR_NAME_VOLUME_LUN_ID, "2"}};
    struct Case {
        Attributes attributes;
        const char* line;
    };
    const Case cases[] = {
        {{{L::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sdb"}, {L::ATTR_NAME_VOLUME_DISK_ID, "5"}},
         "         Disk Name: /dev/sdb (Disk 5) (Bus: 0,Target: 1,Lun: 2)\n"},
        {{{L::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sdb"}, {L::ATTR_NAME_VOLUME_DISK_ID, ""}}, "         Disk Name: /dev/sdb\n"},
        {{{L::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sdb"}}, "         Disk Name: /dev/sdb\n"},
        {{{L::ATTR_NAME_VOLUME_DISK_ID, "5"}}, "(Disk 5) (Bus: 0,Target: 1,Lun: 2)\n"},
    };
    for (const Case& test : cases) {
        const DevicePtr drive = addVolume(arrayA, "ld1", 0, address);
        for (const auto& [name, value] : test.attributes) {
            drive->PublishAttribute(Core::Attribute(name, Core::AttributeValue(value.c_str())));
        }
        const std::string text = detailOf(drive);
        // The marker is 9 spaces, the 10 characters of "Status: OK" and a line break, so 20 skips
        // exactly past it, here and in the tests below. They need the default status: without the
        // marker, find gives npos, and npos + 20 wraps round to 19 instead of raising an error.
        EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20), test.line);
        arrayA->UnpublishDevice(drive);
    }
}

// Without the LUN, whose piece ends the line, the line is closed all the same.
TEST_F(LogicalDriveViewTest, DiskNameLineEndsWithoutALun)
{
    const DevicePtr drive = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_DRIVE_ACCESS_NAME, "/dev/sdb"},
                                                         {LogicalDrive::ATTR_NAME_VOLUME_DISK_ID, "5"},
                                                         {LogicalDrive::ATTR_NAME_VOLUME_BUS_ID, "0"},
                                                         {LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_NAME, "DATA"}});
    // addVolume was not given these two. Removing them makes sure that no value from the drive's
    // construction stands in for them.
    drive->UnpublishAttribute(LogicalDrive::ATTR_NAME_VOLUME_TARGET_ID);
    drive->UnpublishAttribute(LogicalDrive::ATTR_NAME_VOLUME_LUN_ID);
    const std::string text = detailOf(drive);
    // The bus piece brings its own comma, hence "(Bus: 0,)". The label line that follows proves
    // that the line break was really written.
    EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20),
              "         Disk Name: /dev/sdb (Disk 5) (Bus: 0,)\n         Logical Drive Label: DATA\n");
}

// Goes through three stages on the same drive: no discovery operation (no line), the operation
// without extents ("None"), and then extents with their mount points and sizes.
TEST_F(LogicalDriveViewTest, MountPoints)
{
    namespace Extent = Interface::StorageMod::DiskExtent;
    const LogicalDriveNode drive = addVolume(arrayA, "ld1", 0, {});
    EXPECT_EQ(detailLine(drive, "Mount Points: "), "");
    drive->addOperation(action(LogicalDrive::OPERATION_DISCOVER_DISK_EXTENTS));
    EXPECT_EQ(detailLine(drive, "Mount Points: "), "Mount Points: None");
    // The size is in blocks of 512 bytes. The new extent goes under the drive at once and its
    // handle is returned, so that a caller can still change it.
    const auto addExtent = [&drive](std::uint32_t number, std::uint64_t size, const char* mountPoints) {
        return attach(drive, new Scripted<Schema::DiskExtent>("x" + std::to_string(number), number, std::uint64_t{0}, size,
                                                              Common::string(mountPoints)),
                      {});
    };
    // One extent can carry several mount points, separated by "*-*". Each is listed with the size
    // of the extent, 4194304 * 512 bytes = 2.0 GB, and the repeated /data appears once.
    addExtent(0, 4194304, "/data*-*/backup*-*/data");
    // Exactly 1 GB (2097152 blocks) is still shown in the smaller unit, as 1024 MB; GB is used for
    // sizes above that.
    addExtent(1, 2097152, "/srv");
    const DevicePtr unsized = addExtent(2, 0, "/tmp");
    // An extent without a size shows its mount point alone. The 0 passed above is not enough for
    // that, as the attribute would still be there.
    unsized->UnpublishAttribute(Extent::ATTR_NAME_DISK_EXTENT_SIZE);
    addExtent(3, 2, "/a");
    // 3 blocks are 1536 bytes, and the fraction is dropped to give 1 KB.
    addExtent(4, 3, "/b");
    // An extent that is mounted nowhere adds nothing to the line, not even a separator, although
    // it has a size.
    addExtent(5, 9, "");
    EXPECT_EQ(detailLine(drive, "Mount Points: "),
              "Mount Points: /data 2.0 GB, /backup 2.0 GB, /srv 1024 MB, /tmp, /a 0 MB, /b 1 KB");
}

TEST_F(LogicalDriveViewTest, LockAccessAndMessages)
{
    using StateList = Common::list<Core::AttributeValue, Common::DefaultAllocator>;
    // The state holds a list of values here. Each entry gives a message line of its own, so the
    // repeated value is printed twice and the empty one leaves a bare label.
    StateList states;
    states.push_back(Core::AttributeValue(LogicalDrive::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP));
    states.push_back(Core::AttributeValue(LogicalDrive::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP));
    states.push_back(Core::AttributeValue(""));
    const DevicePtr locked = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_DRIVE_IN_USE_BY_OS,
                                                           LogicalDrive::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE}});
    locked->PublishAttribute(Core::Attribute(LogicalDrive::ATTR_NAME_STATE, Core::AttributeValue(states)));
    namespace Initiator = Interface::StorageMod::Initiator;
    const DevicePtr first = attach(controller, new Scripted<Schema::Initiator>("i1", Common::string("i1")),
                                   {{Initiator::ATTR_NAME_INITIATOR_ID, "210000E08B0A1B2C"}});
    const DevicePtr middle = attach(controller, new Scripted<Schema::Initiator>("i2", Common::string("i2")), {});
    // The constructor was given a name, so the id is removed explicitly. An initiator without the
    // attribute is skipped.
    middle->UnpublishAttribute(Initiator::ATTR_NAME_INITIATOR_ID);
    const DevicePtr last = attach(controller, new Scripted<Schema::Initiator>("i3", Common::string("i3")), {});
    // An id that is present but empty is not skipped: it gives a line that holds only the indent.
    last->PublishAttribute(Core::Attribute(Initiator::ATTR_NAME_INITIATOR_ID, Core::AttributeValue("")));
    associate(locked, LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS, {first, middle, last});
    const std::string text = detailOf(locked);
    EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20),
              "         OS Status: LOCKED\n         Unmasked AdapterId's\n            210000E08B0A1B2C\n            \n"
              "   Logical Drive Message: ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP\n"
              "   Logical Drive Message: ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP\n   Logical Drive Message: \n");
    // The counterpart of the first drive. The in-use value is compared with regard to case, so
    // this lower-case one does not lock the drive, and a state that is a single text instead of a
    // list gives no message.
    const DevicePtr unlocked = addVolume(arrayB, "ld2", 1, {{LogicalDrive::ATTR_NAME_DRIVE_IN_USE_BY_OS,
                                                             "attr_value_drive_in_use_by_os_true"},
                                                            {LogicalDrive::ATTR_NAME_STATE, "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP"}});
    // The heading depends on the association and not on the ids, so it is printed even when its
    // one initiator has nothing to show.
    associate(unlocked, LogicalDrive::ASSOCIATION_INITIATOR_WITH_ACCESS, {middle});
    const std::string plain = detailOf(unlocked);
    EXPECT_EQ(plain.substr(plain.find("         Status: OK\n") + 20), "         Unmasked AdapterId's\n");
}

TEST_F(LogicalDriveViewTest, MirrorAndParityGroupsWithTheirDrives)
{
    const DevicePtr drive = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_BACKUP_TIMESTAMP, "2024-03-05   10:15"}});
    // Takes over a new group of either kind, hangs it under the drive and associates its drives.
    // Parity groups use the mirror group's association name as well.
    const auto addGroup = [&drive](auto* group, std::initializer_list<DevicePtr> drives) {
        const DevicePtr handle = attach(drive, group, {});
        associate(handle, Interface::StorageMod::MirrorGroup::ASSOCIATION_DATA_DRIVE, drives);
        return handle;
    };
    const DevicePtr a = addDrive(controller, "a", 0, "1I", "1", "1", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    const DevicePtr b = addDrive(controller, "b", 1, "1I", "1", "2", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    const DevicePtr c = addDrive(controller, "c", 2, "1I", "1", "3", Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    // The parity group is added ahead of the mirror groups, so the order in the expected file
    // cannot be put down to a tree that was already sorted by kind.
    addGroup(new Scripted<Schema::ParityGroup>("p0", std::uint8_t{0}, Schema::DeviceNumberList()), {c});
    addGroup(new Scripted<Schema::MirrorGroup>("m0", std::uint8_t{0}, Schema::DeviceNumberList()), {a});
    addGroup(new Scripted<Schema::MirrorGroup>("m1", std::uint8_t{1}, Schema::DeviceNumberList()), {b, c});
    // A group whose drives are not associated shows its heading alone.
    attach(drive, new Scripted<Schema::MirrorGroup>("m2", std::uint8_t{2}, Schema::DeviceNumberList()), {});
    const DevicePtr unnumbered = addGroup(new Scripted<Schema::ParityGroup>("p1", std::uint8_t{1}, Schema::DeviceNumberList()), {a});
    // This group keeps its drive but loses its number, so the heading has to cope without one.
    unnumbered->UnpublishAttribute(Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER);
    const std::string text = detailOf(drive);
    EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20), expectedText("logicaldrive/groups.txt"));
}

TEST_F(LogicalDriveViewTest, CachingVolumeAndItsStatistics)
{
    namespace L = LogicalDrive;
    const LogicalDriveNode drive = addVolume(arrayA, "ld1", 0,
                                             {{L::ATTR_NAME_LOGICAL_DRIVE_TYPE, L::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE},
                                              {L::ATTR_NAME_CACHE_ALGORITHM, L::ATTR_VALUE_CACHE_ALGORITHM_HASHING},
                                              {L::ATTR_NAME_CACHE_LINE_SIZE, "ATTR_VALUE_CACHE_LINE_SIZE_256"},
                                              {L::ATTR_NAME_CACHE_WRITE_POLICY, L::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH},
                                              {L::ATTR_NAME_CACHING_ASSOCIATION, L::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN},
                                              {L::ATTR_NAME_PRIMARY_LUN, "0"},
                                              {L::ATTR_NAME_CACHE_LUN, "1"},
                                              {L::ATTR_NAME_LU_CACHE_STATE, L::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE}});
    // The scripted operation stands in for the read from the controller: its reply carries the
    // counters as attributes, and the view takes them from there and not from the drive.
    drive->addOperation(action(Statistics::OPERATION_READ_SSD_CACHE_STATS, [](Core::Device&) {
        Core::OperationReturn result;
        // 5000000000 is above the 32-bit limit of 4294967295, so a counter narrowed on the way to
        // the text would show. The 50 read hits and 50 read misses agree with the hit rate of 50.0
        // below.
        const std::pair<const char*, unsigned long long> counters[] = {
            {Statistics::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL, 0},
            {Statistics::ATTR_NAME_READ_CACHE_MISSES_TOTAL, 50},
            {Statistics::ATTR_NAME_READ_CACHE_HITS, 50},
            {Statistics::ATTR_NAME_WRITE_CACHE_HITS, 5000000000ULL},
            {"ATTR_NAME_READ_CACHE_MISSES_SKIP", 3},
        };
        for (const auto& [name, count] : counters) {
            result.PublishAttribute(Core::Attribute(name, Core::AttributeValue(count)));
        }
        result.PublishAttribute(Core::Attribute(Statistics::ATTR_NAME_READ_CACHE_HIT_RATE, Core::AttributeValue(50.0)));
        return result;
    }));
    const std::string text = detailOf(drive);
    EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20), expectedText("logicaldrive/caching-volume.txt"));
    // The journal has one entry, the operation name, "@" and the drive's label, so the block reads
    // the statistics exactly once. The block is therefore shown just once before this check.
    EXPECT_EQ(takeJournal(), std::vector<std::string>{std::string(Statistics::OPERATION_READ_SSD_CACHE_STATS) + "@ld1"});
}

// The failed reply still carries a counter, so the view has to go by the outcome of the operation
// and not by whether attributes are there.
TEST_F(LogicalDriveViewTest, FailedStatisticsReadShowsNoStatistics)
{
    const LogicalDriveNode drive = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE,
                                                                 LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}});
    drive->addOperation(action(Statistics::OPERATION_READ_SSD_CACHE_STATS, [](Core::Device&) {
        Core::OperationReturn result = failure();
        result.PublishAttribute(Core::Attribute(Statistics::ATTR_NAME_READ_CACHE_HITS, Core::AttributeValue(7ULL)));
        return result;
    }));
    const std::string text = detailOf(drive);
    EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20), "         Drive Type: Data\n");
}

// Under the detailed block, at its indent: the reads of the drive that gave nothing, and of its
// controller's the one the block rests on (the redundancy settings, which name the preferred
// controller); the command then fails. The one-line form, which shows nothing of those reads,
// says nothing.
TEST_F(LogicalDriveViewTest, ReadsThatGaveNothingAreSaidUnderTheDetailedBlock)
{
    using Operations::ReadFault;
    const LogicalDriveNode drive = addVolume(arrayA, "ld1", 0, {{LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE,
                                                                 LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}});
    // Command 0x70 is marked on both the drive and the controller, with different faults. The
    // expected "cut short" shows that the drive's mark is the one reported. Of the controller's
    // three marks only 0x82 appears.
    Operations::markUnread(*drive, 0x10, ReadFault::NOT_VALID);
    Operations::markUnread(*drive, 0x70, ReadFault::CUT_SHORT);
    Operations::markUnread(*controller, 0x64, ReadFault::NOT_VALID);
    Operations::markUnread(*controller, 0x82, ReadFault::CUT_SHORT);
    Operations::markUnread(*controller, 0x70, ReadFault::COMMAND_FAILED);
    // The error code is static, so a value left by an earlier test would spoil the checks. It is
    // cleared again at the end for the tests that follow.
    CError::m_nErrorCode = 0;
    // The printed text is taken and dropped here; only the error code matters for this form.
    showAll(ShowFlags(), {drive});
    EXPECT_EQ(CError::m_nErrorCode, 0);
    const std::string text = detailOf(drive);
    EXPECT_EQ(text.substr(text.find("         Status: OK\n") + 20),
              "         Drive Type: Data\n"
              "         Could not read the logical drive identification (controller command 0x10: the reply was not valid)\n"
              "         Could not read the surface analysis settings (controller command 0x70: the reply was cut short)\n"
              "         Could not read the redundancy settings (controller command 0x82: the reply was cut short)\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);
    CError::m_nErrorCode = 0;
}

TEST_F(LogicalDriveViewTest, PhysicalViewForgetsTheLastEnclosure)
{
    const DevicePtr drive = addVolume(arrayA, "ld1", 0, {});
    ShowFlags flags;
    flags.physicalView = true;
    CShowOp op = show(flags);
    // Set to a heading that is not empty after the object is made, so an empty value afterwards
    // can only come from showing the drive. With it cleared, the next drive does not count as
    // being under that enclosure's heading.
    op.m_sLastEnclosure = "   Internal Drive Cage at Port 1I, Box 1, OK";
    op.showLogicalDrive(drive);
    EXPECT_EQ(op.m_sLastEnclosure, "");
}

} // namespace
