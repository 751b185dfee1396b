/*
 * Tests WriteMigrateLogicalDrive in three stages: the filter that decides whether a logical drive
 * can be migrated, the tree of choices it offers, and the record it writes. MigrationTree holds
 * the device tree with its stub and wraps the three stages in reason(), offered() and migrate().
 * Tests change attributes, controller levels or process-wide switches before calling one of them,
 * then compare text or recorded commands. The tables build a new tree for each case where the tree
 * is changed, so that no change reaches the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TransformTree.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/WriteMigrateLogicalDrive.h"

// Migrating a logical drive to another RAID level, strip size or parity-group count: where
// it is offered and why not, what it offers, and the configuration it commits.
namespace {

using namespace TransformTest;
using Operations::VirtualArray;
using Operations::VirtualArrayFactory;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CommonReason = Interface::MAVEMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// The process-wide switches, restored whatever the test did.
struct Switches {
    // Both switches are set in every case, so a test states its whole setting and does not depend
    // on what ran before.
    Switches(bool alignment, bool experimental)
    {
        Mask::m_EnableLDAlignmentSupport = alignment;
        Mask::m_EnableExperimental = experimental;
    }
    // Sets both switches to false and not to their earlier values, so an inner Switches object
    // would also end the effect of an outer one.
    ~Switches()
    {
        Mask::m_EnableLDAlignmentSupport = false;
        Mask::m_EnableExperimental = false;
    }
    // A copy would clear the switches when it is destroyed, while the first object is still in
    // use.
    Switches(const Switches&) = delete;
    Switches& operator=(const Switches&) = delete;
};

// The device tree with one shortcut for each stage of the operation. All three act on the current
// logicalDrive, so a test that replaces this member redirects them.
struct MigrationTree : TransformTree {
    // Gives AVAILABLE or the reason of the first failing test. The filter is applied directly and
    // nothing is performed.
    std::string reason()
    {
        Operations::WriteMigrateLogicalDrive operation;
        return answerOf(operation.GetFilter()->Apply(logicalDrive));
    }

    // Renders the choices as text: braces hold the values of a choice, * marks the default and =
    // the current value, and both may stand on one value. An empty string means that nothing is
    // offered.
    std::string offered()
    {
        Operations::WriteMigrateLogicalDrive operation;
        return render(operation.GetCapability(logicalDrive));
    }

    // The logical drive on an array of four other drives whose spares roam.
    void roam()
    {
        // Replaces both array and logicalDrive, so a change to the old array made before this call
        // no longer counts. A change to the controller still does.
        array = addArray(1, {6, 7, 8, 9}, {1}, Schema::Array::SPARE_REBUILD_MODE_ROAMING);
        logicalDrive = addLogicalDrive(1, 0, 100);
    }

    // Publishes an association of the given name that holds a single drive. An index outside the
    // drives throws, because at() checks it.
    void associate(const char* name, std::size_t driveIndex)
    {
        const Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(Common::string(name)));
        association->PublishDevice(drives.at(driveIndex));
        array->PublishAssociation(association);
    }

    // Sets the arguments in the order given and performs a new operation on the logical drive. It
    // does not ask the filter first, so a test can pass arguments that were never offered.
    Core::OperationReturn migrate(const std::vector<std::pair<const char*, const char*>>& arguments)
    {
        auto* operation = new Operations::WriteMigrateLogicalDrive;
        for (const auto& [name, value] : arguments) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name), Core::AttributeValue(value))));
        }
        return ReadsTest::perform(*logicalDrive, operation);
    }
};

TEST(MigrateLogicalDriveFilter, TheFirstFailingTestGivesTheReason)
{
    using Change = std::function<void(MigrationTree&)>;
    // The inner function outlives this call, so it captures name and value by copy; a reference to
    // the parameters would dangle.
    const auto onArray = [](const char* name, const char* value) {
        return [name, value](MigrationTree& test) { publish(*test.array, name, value); };
    };
    const auto onDrive = [](const char* name, const char* value) {
        return [name, value](MigrationTree& test) { publish(*test.logicalDrive, name, value); };
    };
    // Both steps are needed: the status marks the physical drive as erasing, and the association
    // makes it one of the array's drives. The drive 5 case below has the first without the second
    // and stays available.
    const auto erasing = [](const char* association, std::size_t index) {
        return [association, index](MigrationTree& test) {
            publish(*test.drives.at(index), PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
            test.associate(association, index);
        };
    };
    // Where an entry breaks two conditions, the expected reason names the one tested first. The
    // alignment flag switches the test for unaligned drives on or off: the same array is available
    // with it off and refused with it on. An array without a status is available, whereas a failed
    // one is not.
    const struct {
        const char* what;
        Change change;
        bool alignment;
        std::string expected;
    } cases[] = {
        {"a healthy RAID 5 drive", [](MigrationTree&) {}, false, AVAILABLE},
        {"not a data logical drive, the array failed too",
         [](MigrationTree& test) {
             publish(*test.logicalDrive, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
             // The failed array would have a reason of its own, so the expected answer shows that
             // the drive type is tested earlier.
             publish(*test.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED);
         },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a controller with a cache array",
         [](MigrationTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_CACHE_ARRAY_COUNT, "1"); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE},
        {"a controller not OK",
         [](MigrationTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); }, false,
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"a transforming array holding a failed logical drive",
         [](MigrationTree& test) {
             publish(*test.array, ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE);
             // Alone, this status gives the failed logical drive reason, as a later entry shows.
             // Transforming is tested before it.
             publish(*test.logicalDrive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
         },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"no transformation cache",
         [](MigrationTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO},
        {"a failed controller cache",
         [](MigrationTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_FAILED"); },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
        {"unaligned drives, alignment off",
         onArray(ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE),
         false, AVAILABLE},
        {"unaligned drives, alignment on",
         onArray(ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE),
         true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES},
        {"an erasing data drive on an array not OK",
         [erasing](MigrationTree& test) {
             erasing(ArrayNames::ASSOCIATION_DATA_DRIVE, 1)(test);
             // The erase is reported and not the bad array status, so the erase test comes first.
             publish(*test.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED);
         },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING},
        {"an erasing spare", erasing(ArrayNames::ASSOCIATION_SPARE_DRIVE, 4), false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING},
        {"an erasing drive outside the array's associations",
         [](MigrationTree& test) {
             publish(*test.drives.at(5), PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
             // Just drive 0 is associated with the array. Drive 5 is erasing but does not belong
             // to the array's data or spare drives, so it does not count.
             test.associate(ArrayNames::ASSOCIATION_DATA_DRIVE, 0);
         },
         false, AVAILABLE},
        {"the logical drive erasing", onDrive(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS), false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING},
        {"an initializing logical drive",
         onArray(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE), false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"an array not OK", onArray(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED), false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"an array without status", [](MigrationTree& test) { test.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); }, false,
         AVAILABLE},
        {"the logical drive failed", onDrive(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED), false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
        {"another logical drive of the array failed",
         [](MigrationTree& test) {
             // The drive to be migrated is healthy here. A failed neighbour on the same array
             // blocks it too, because the test covers the array's logical drives and not just this
             // one.
             publish(*test.addLogicalDrive(1, 100, 100), DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
         },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
        {"nothing the controller lists suits", [](MigrationTree& test) { test.levels.clear(); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Set before the tree is built and cleared at the end of each round, after the tree is
        // gone.
        const Switches switches(item.alignment, false);
        MigrationTree fresh;
        item.change(fresh);
        EXPECT_EQ(fresh.reason(), item.expected);
        EXPECT_TRUE(fresh.stub.tolk.empty()) << "the filter sends nothing";
    }
}

TEST(MigrateLogicalDriveFilter, ALogicalDriveOutsideAnyArrayIsNotOffered)
{
    MigrationTree test;
    // Attached to the controller directly, so the search for an array above it finds none.
    const auto loose = SchemaTest::Attach(*test.controller, Common::shared_ptr<Schema::LogicalDrive>(
                                                                new Schema::LogicalDrive(7, "0", "0", "0", "0", 0x4300, false, "")));
    // Without the data type the filter could stop at the drive type test, and the missing array
    // would not be what is tested.
    publish(*loose, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    Operations::WriteMigrateLogicalDrive operation;
    EXPECT_EQ(answerOf(operation.GetFilter()->Apply(loose)), CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    EXPECT_EQ(render(operation.GetCapability(loose)), "");
}

TEST(MigrateLogicalDriveCapability, LevelsAndStripSizesOfTheController)
{
    // With both switches off, no alignment reserve and no experimental parity choices mix into the
    // expected text.
    const Switches switches(false, false);
    MigrationTree test;
    EXPECT_EQ(test.offered(), "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16 32*} "
                              "ATTR_VALUE_RAID_5= ATTR_NAME_STRIPE_SIZE{16= 32* 64} "
                              "ATTR_VALUE_RAID_6* ATTR_NAME_STRIPE_SIZE{16* 32}}")
        << "the last level is the default; the drive's own level and strip size are current";
}

TEST(MigrateLogicalDriveCapability, EachLimitRemovesWhatExceedsIt)
{
    using Change = std::function<void(MigrationTree&)>;
    // For the cache of 48 blocks, strip size 32 goes at all levels: even RAID 6 with 2 data drives
    // needs 2 x 32 = 64. Strip size 16 stays for RAID 0, although 4 x 16 = 64, because it is the
    // current one. When a default is removed, another strip size takes its mark. In the case of
    // too little room, the drive's own 300 blocks and 299 free ones make 599, one short of the 600
    // RAID 6 needs.
    const struct {
        const char* what;
        Change change;
        std::string expected;
    } cases[] = {
        {"a transformation cache of 48 blocks keeps the current strip size and those whose stripe fits",
         [](MigrationTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "48"); },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16*} ATTR_VALUE_RAID_5= ATTR_NAME_STRIPE_SIZE{16*=} "
         "ATTR_VALUE_RAID_6* ATTR_NAME_STRIPE_SIZE{16*}}"},
        {"a safe full stripe of 64 blocks bounds the parity levels only",
         [](MigrationTree& test) {
             // The limit is read as a 64-bit unsigned number, so the type inside the Any matters;
             // the next case stores text and loses all parity levels. Here 4 drives x 16 = 64
             // blocks just fits and 4 x 32 = 128 does not. RAID 0 has no parity and keeps 32.
             test.controller->PublishPrivateAttribute(Core::PrivateAttribute(
                 Common::string(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE), Common::Any(std::uint64_t{64})));
         },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16 32*} ATTR_VALUE_RAID_5= ATTR_NAME_STRIPE_SIZE{16*=} "
         "ATTR_VALUE_RAID_6* ATTR_NAME_STRIPE_SIZE{16*}}"},
        {"a safe full stripe held as text counts as 0",
         [](MigrationTree& test) { publishPrivate(*test.controller, ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, "4096"); },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0* ATTR_NAME_STRIPE_SIZE{16 32*}}"},
        {"too little room for RAID 6: 300 blocks on 2 data drives need 600",
         [](MigrationTree& test) { publish(*test.array, ArrayNames::ATTR_NAME_FREE_BLOCKS, "299"); },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16 32*} ATTR_VALUE_RAID_5*= ATTR_NAME_STRIPE_SIZE{16= 32* 64}}"},
        {"roaming spares rule out RAID 0",
         [](MigrationTree& test) {
             publishPrivate(*test.controller, ControllerNames::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                            ControllerNames::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
             // RAID 0 goes only when both sides agree: the controller supports roaming spares and
             // the array uses them. The next case has the array's half alone and keeps RAID 0.
             test.roam();
         },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_5= ATTR_NAME_STRIPE_SIZE{16= 32* 64} ATTR_VALUE_RAID_6* ATTR_NAME_STRIPE_SIZE{16* 32}}"},
        {"roaming spares on a controller without them",
         [](MigrationTree& test) { test.roam(); },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16 32*} ATTR_VALUE_RAID_5= ATTR_NAME_STRIPE_SIZE{16= 32* 64} "
         "ATTR_VALUE_RAID_6* ATTR_NAME_STRIPE_SIZE{16* 32}}"},
        {"roaming spares with predictive spare rebuild",
         [](MigrationTree& test) {
             publishPrivate(*test.controller, ControllerNames::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                            ControllerNames::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE);
             // Predictive spare rebuild cancels the rule of the case before last, and RAID 0 is
             // offered again.
             publishPrivate(*test.controller, ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                            ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
             test.roam();
         },
         "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16 32*} ATTR_VALUE_RAID_5= ATTR_NAME_STRIPE_SIZE{16= 32* 64} "
         "ATTR_VALUE_RAID_6* ATTR_NAME_STRIPE_SIZE{16* 32}}"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const Switches switches(false, false);
        MigrationTree fresh;
        item.change(fresh);
        EXPECT_EQ(fresh.offered(), item.expected);
    }
}

TEST(MigrateLogicalDriveCapability, AnAlignmentReserveThatTakesAllTheRoomLeavesNothing)
{
    const Switches switches(true, false);
    MigrationTree test;
    publish(*test.array, ArrayNames::ATTR_NAME_FREE_BLOCKS, "0");
    // 512 x 76 bytes are 76 blocks of 512 bytes. With no free blocks, the drive's own 300 are all
    // the room there is.
    publish(*test.array, ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, std::to_string(512 * 76).c_str());
    EXPECT_EQ(test.offered(), "") << "(76 - 1) x 4 drives = 300 blocks reserved of 300";
    // 256 bytes are 0 whole blocks, a value the (blocks - 1) formula must not be applied to. The
    // free blocks are still 0, so the offer comes back through the alignment alone.
    publish(*test.array, ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, "256");
    EXPECT_NE(test.offered(), "") << "an alignment below one block reserves nothing";
}

TEST(MigrateLogicalDriveCapability, ParityGroupCountsOfSixDrives)
{
    const Switches switches(false, false);
    MigrationTree test;
    test.levels = {{DriveNames::ATTR_VALUE_RAID_50, {"16"}, "16"}, {DriveNames::ATTR_VALUE_RAID_60, {"16"}, "16"}};
    // Six drives replace the usual four. Two groups give RAID 50 its 3 drives each, while three
    // groups would leave 6 / 3 = 2. RAID 60 needs 2 x 4 = 8 drives and drops out as a level.
    test.array = test.addArray(1, {6, 7, 8, 9, 10, 11}, {2});
    test.logicalDrive = test.addLogicalDrive(2, 0, 10);
    EXPECT_EQ(test.offered(), "ATTR_NAME_RAID{ATTR_VALUE_RAID_50* ATTR_NAME_PARITY_GROUP_COUNT{2* ATTR_NAME_STRIPE_SIZE{16*}}}")
        << "RAID 50 takes 3 drives a group at least, RAID 60 needs 8 drives";

    test.levels = {{DriveNames::ATTR_VALUE_RAID_50, {"16"}, "16"}};
    test.array = test.addArray(2, {12, 13}, {3});
    test.dataDrives = {12, 13};
    test.logicalDrive = test.addLogicalDrive(3, 0, 10);
    // A level that needs parity groups vanishes when no group count fits, and as it was the only
    // level, the whole choice is empty.
    EXPECT_EQ(test.offered(), "") << "two drives offer no parity groups";
}

TEST(MigrateLogicalDriveCapability, ExperimentalChoicesFollowTheParityLevelsOnly)
{
    const Switches switches(false, true);
    MigrationTree test;
    // Gives the drive a current parity shift that differs from the default, so that the two marks
    // fall on different values below.
    publish(*test.logicalDrive, DriveNames::ATTR_NAME_PARITY_SHIFT, DriveNames::ATTR_VALUE_PARITY_SHIFT_NEVER);
    test.levels = {{DriveNames::ATTR_VALUE_RAID_0, {"16"}, "16"}, {DriveNames::ATTR_VALUE_RAID_5, {"16"}, "16"}};
    // RAID 0 ends after its strip sizes. RAID 5 adds distribution and shift, with = on the
    // published NEVER and * on every 16 stripes.
    EXPECT_EQ(test.offered(),
              "ATTR_NAME_RAID{ATTR_VALUE_RAID_0 ATTR_NAME_STRIPE_SIZE{16*} ATTR_VALUE_RAID_5*= ATTR_NAME_STRIPE_SIZE{16*=} "
              "ATTR_NAME_PARITY_DISTRIBUTION{ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC* ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC "
              "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC} "
              "ATTR_NAME_PARITY_SHIFT{ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES* "
              "ATTR_VALUE_PARITY_SHIFT_NEVER=}}");
}

// Inherits the tree, so the test bodies use its members and migrate() directly, and each test
// starts with a new one.
class MigrateLogicalDrive : public ::testing::Test, protected MigrationTree {};

TEST_F(MigrateLogicalDrive, ToRaid6TheRecordIsRewrittenWithTwoParityDrives)
{
    const Core::OperationReturn result = migrate({{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_6},
                                                  {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}});
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Result::ATTR_NAME_STATUS).c_str();
    const std::vector<ReadsTest::TolkSent> sent = writes();
    // One command is enough for the migration. The size is asserted before the first element is
    // used.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].unit & 0xFFFF, 0U);
    const LOGICAL_DRIVE_CONFIG record = recordOf(sent[0]);
    EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, 2);
    // The distribution field carries the strip size that was asked for.
    EXPECT_EQ(record.wDistribution, 16);
    EXPECT_EQ(record.wAssignedDrives, 4);
    EXPECT_EQ(record.dwSignature, 0x5AFE0000U) << "the rest of the record is the controller's";
    // The 300 data blocks will need 300 / 2 = 150 on each drive at RAID 6, yet the record still
    // holds the 100 that were read.
    EXPECT_EQ(record.dwBlocksPerDrive, 100U) << "the controller works out the new blocks per drive";
}

TEST_F(MigrateLogicalDrive, ArgumentsThatCannotBePlannedAreRefusedBeforeAnythingIsSent)
{
    // The status and the argument name both matter. A missing level is reported as missing, but a
    // missing strip size as invalid. RAID 50 without a group count blames the level, while a count
    // that does not fit, 3 groups on 4 drives, blames the count.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> arguments;
        const char* status;
        const char* argument;
    } cases[] = {
        {"no level", {{DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}}, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DriveNames::ATTR_NAME_RAID},
        {"no strip size", {{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_5}}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         DriveNames::ATTR_NAME_STRIPE_SIZE},
        {"RAID 50 without groups", {{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_50}, {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}},
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_RAID},
        {"RAID 50 of 3 groups on 4 drives",
         {{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_50}, {DriveNames::ATTR_NAME_PARITY_GROUP_COUNT, "3"},
          {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}},
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_PARITY_GROUP_COUNT},
        {"an unknown level", {{DriveNames::ATTR_NAME_RAID, "RAID 7"}, {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}},
         Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_RAID},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const Core::OperationReturn result = migrate(item.arguments);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), item.status);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_ARGUMENT_NAME), item.argument);
    }
    // Checked after the loop, since the cases share one tree: none of them may have sent a
    // command, not even a read.
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(MigrateLogicalDrive, APlanThatNoLongerFitsSendsNothing)
{
    // The new drive starts at block 100, right behind the one to be migrated. RAID 6 needs 300 / 2
    // = 150 blocks on each drive instead of 100, and the neighbour takes up the room for the rest.
    addLogicalDrive(1, 100, 868);
    const Core::OperationReturn result = migrate({{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_6},
                                                  {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}});
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(writes().empty());

    // Asks a new factory for the array's plan. Had the failed migration kept its plan, the first
    // logical drive would still show RAID 6 here.
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> next = factory.getVirtualArray(array);
    EXPECT_TRUE(next->logicalDrives().front().m_raid == DriveNames::ATTR_VALUE_RAID_5)
        << "the failed plan was released, not left for the next operation";
    // Plans outlive the factory object, so this one has to be given back before the test ends.
    factory.releaseVirtualArray(next);
}

TEST_F(MigrateLogicalDrive, AFailedWriteIsTheResult)
{
    // No drive number is given, so the failure is tied to the command and not to one logical
    // drive.
    stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION);
    const Core::OperationReturn result = migrate({{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_6},
                                                  {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"}});
    EXPECT_FALSE(result.IsSuccess());
    // The stub records the failing command as well, hence one write and not none.
    EXPECT_EQ(writes().size(), 1U) << "nothing more after the failure";
}

TEST_F(MigrateLogicalDrive, MirrorLevelsIgnoreTheParityLayout)
{
    // The experimental switch is on, so the level and not the switch is what makes the parity
    // arguments drop out.
    const Switches switches(false, true);
    const Core::OperationReturn result =
        migrate({{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_10}, {DriveNames::ATTR_NAME_STRIPE_SIZE, "16"},
                 {DriveNames::ATTR_NAME_PARITY_DISTRIBUTION, DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC},
                 {DriveNames::ATTR_NAME_PARITY_SHIFT, DriveNames::ATTR_VALUE_PARITY_SHIFT_NEVER}});
    ASSERT_TRUE(result.IsSuccess());
    ASSERT_EQ(writes().size(), 1U);
    const LOGICAL_DRIVE_CONFIG record = recordOf(writes()[0]);
    EXPECT_EQ(record.bParityDistributionMode, 0) << "the controller's value stays";
    // Four drives in two pairs spend 4 / 2 = 2 drives on the copies.
    EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, 2) << "two mirrored pairs";
}

TEST(MigrateLogicalDriveClass, NameTypeAndTheDevicesItVisits)
{
    Operations::WriteMigrateLogicalDrive operation;
    EXPECT_EQ(operation.GetName(), "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE");
    EXPECT_EQ(operation.GetType(), 1);
    // Each call makes a new filter. Both results live until the end of the expression, so equal
    // addresses could only mean a shared object.
    EXPECT_NE(operation.GetFilter().get(), operation.GetFilter().get());

    MigrationTree test;
    // Performed on the array instead of a logical drive. The operation does nothing there and
    // reports that it was not reachable, instead of ending as a success.
    const Core::OperationReturn onArray = ReadsTest::perform(*test.array, new Operations::WriteMigrateLogicalDrive);
    EXPECT_EQ(onArray.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_TRUE(test.stub.tolk.empty());
}

TEST(MigrateLogicalDriveCapability, TheSafeFullStripeOfRaid50IsSharedByItsGroups)
{
    const Switches switches(false, false);
    // The two limits lie on either side of the boundary: 48 still allows a stripe of 48 blocks and
    // 47 does not. Counted over all drives, the stripe would be 6 x 16 = 96 and fail both. The
    // pair holds the limit as std::uint64_t, so the Any below gets a number of the type that is
    // read.
    for (const auto& [limit, offered] : {std::pair<std::uint64_t, bool>{48, true}, {47, false}}) {
        SCOPED_TRACE(limit);
        MigrationTree test;
        test.levels = {{DriveNames::ATTR_VALUE_RAID_50, {"16"}, "16"}};
        test.array = test.addArray(1, {6, 7, 8, 9, 10, 11}, {2});
        test.logicalDrive = test.addLogicalDrive(2, 0, 10);
        test.controller->PublishPrivateAttribute(
            Core::PrivateAttribute(Common::string(ControllerNames::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE), Common::Any(limit)));
        EXPECT_EQ(test.offered().empty(), !offered) << "6 drives x 16 blocks over 2 groups = 48";
    }
}

}  // namespace
