/*
 * Checks how a CCreateOp turns the text values of a create command into operations on a target: on
 * an array it creates the logical drive there, on a controller it first picks the array its drives
 * belong to or builds a new one. A typical test offers scripted operations on the machine, runs
 * the op, then compares the journal of performed operations, the printed text and the error code.
 * Operations have to be offered before the op runs, and those of an array that does not exist yet
 * are added by the onNewArray hook. The error code is shared: once it is set, a later op stays
 * silent.
 */
#include "cli/create/CCreateOp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interface/ConfigModUnavailableReasons.h"
#include "tests/stovane/cli/create/CreateTestMachine.h"

namespace {

using namespace CreateTest;

// The create command's values; a parameter not given holds "default" (drives and drive type
// are empty then).
struct Values {
    // The order of the fields matters: some cases fill the struct by position, so a new or moved
    // field shifts their values. In the "all" case six defaults come before drives.
    std::string raid = "default";
    std::string parityGroups = "default";
    std::string stripSize = "default";
    std::string sectors = "default";
    std::string size = "default";
    std::string arrayAccelerator = "default";
    std::string drives;
    std::string driveType;
    std::string parityInitMethod = "default";
};

// Every value but the stream is a string passed by position, so two swapped ones still compile and
// show up only in the results. The op prints to std::cout, which takeOutput() reads back.
CCreateOp creation(const Values& v)
{
    return CCreateOp(v.raid, v.parityGroups, v.stripSize, v.sectors, v.size, v.arrayAccelerator, v.drives, "",
                     v.driveType, v.parityInitMethod, &std::cout);
}

// What the array's create-logical-drive receives when every value is left at "default": the
// default choices of its description, the parity method as mapped, no sectors, no groups.
std::string defaultLogicalDrive(const std::string& array)
{
    // The numbers are in 512-byte blocks: strip size 512 is the listed default of 256 (KB), and
    // 4194304 is the listed maximum of 2048 MB, at 2048 blocks each. Leaving out the size thus
    // takes the largest one.
    return std::string(CREATE_LOGICAL_DRIVE) + "@" + array +
           " ATTR_NAME_ARRAY_ACCELERATOR=ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED ATTR_NAME_RAID=ATTR_VALUE_RAID_5"
           " ATTR_NAME_PARITY_INITIALIZATION_METHOD=ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT"
           " ATTR_NAME_STRIPE_SIZE=512 ATTR_NAME_USEABLE_BLOCKS=4194304";
}

const std::string CREATE_ARRAY_OF_U2 = std::string(CREATE_ARRAY) + "@c1 ATTR_NAME_UNIQUE_ID=AC:c1,PD:6";
const std::string OMITTED_WARNING =
    "\nWarning: The specified range included drives that were previously\n"
    "         assigned and will be omitted from the resulting logical\n"
    "         drive.\n\n";
const std::string DIFFERING_TYPES = "\n"
                                    "Error: The array could not be created because drives of differing types were\n"
                                    "       specified (e.g. you can't mix sas, sata, solid state sas (ss_sas), or\n"
                                    "       solid state sata (ss_sata) etc). Use the \"drivetype\" parameter to\n"
                                    "       specify drive type.\n"
                                    "\n";

class CCreateOpTest : public CreateFixture {
protected:
    void apply(const Values& values, const DevicePtr& target)
    {
        // A new op for each run, because running rewrites its values: the drive type ss_sata, for
        // one, becomes an attribute value.
        CCreateOp op = creation(values);
        op(TargetEntry{target, false});
    }
};

// The drive-type check against the interfaces of the controller's drives (c1: SAS, SAS
// solid state, SATA solid state; c3: a drive without interface).
struct DriveTypeCase {
    const char* name;
    const char* driveType;
    std::function<void(Machine&)> setUp;
    // A function, not a device: the table is filled before a test has its machine.
    std::function<DevicePtr(Machine&)> controller;
    // The expected result of the check. It is false for a query too, which ends the command
    // without being an error, so the error code is what tells a query from a refusal.
    bool goesOn;
    std::string output;
    std::int32_t errorCode;
};

// GoogleTest finds this by argument-dependent lookup and prints the name when a case fails, in
// place of the raw bytes; it has to stay in the namespace of its type.
void PrintTo(const DriveTypeCase& c, std::ostream* out) { *out << c.name; }

// A value passes as a keyword or as the attribute value itself, provided a drive of the controller
// has that interface. Slot 1 has no SATA drive, so sata is refused. When no drive has a known
// interface there is nothing to compare with, and even "whatever" goes on. An interface without a
// keyword still takes a line in the listing, which holds only the indent.
const DriveTypeCase DRIVE_TYPE_CASES[] = {
    {"QueryListsTheInterfacesPresentInByteOrder", "?", [](Machine&) {}, [](Machine& m) { return DevicePtr(m.c1); },
     false, "\nAvailable options are:\n   sas\n   ss_sas\n   ss_sata\n\n", 0},
    {"PresentKeywordGoesOn", "sas", [](Machine&) {}, [](Machine& m) { return DevicePtr(m.c1); }, true, "", 0},
    {"AttributeValueOfAPresentInterfaceGoesOn", "ATTR_VALUE_INTERFACE_SAS_SSD", [](Machine&) {},
     [](Machine& m) { return DevicePtr(m.c1); }, true, "", 0},
    {"KeywordOfAnAbsentInterfaceIsRefusedWithTheList", "sata", [](Machine&) {},
     [](Machine& m) { return DevicePtr(m.c1); }, false,
     "\nError: \"drivetype=sata\" is not a valid option for Vantis Tuvell in Slot 1\n\nAvailable options are:\n   sas\n   ss_sas\n   ss_sata\n\n",
     1},
    {"QueryWithoutKnownInterfacesSaysThereAreNone", "?", [](Machine&) {},
     [](Machine& m) { return DevicePtr(m.c3); }, false, "\n   There are no options currently available.\n\n", 0},
    {"AnyValueGoesOnWithoutKnownInterfaces", "whatever", [](Machine&) {},
     [](Machine& m) { return DevicePtr(m.c3); }, true, "", 0},
    {"InterfaceWithoutKeywordListsOnlyTheIndent", "?",
     [](Machine& m) { publish(*m.x2, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_UNKNOWN); },
     [](Machine& m) { return DevicePtr(m.c2); }, false, "\nAvailable options are:\n   sas\n   \n\n", 0},
};

class DriveTypeCases : public CCreateOpTest, public ::testing::WithParamInterface<DriveTypeCase> {};

TEST_P(DriveTypeCases, ChecksTheValueAgainstTheDrivesPresent)
{
    const DriveTypeCase& c = GetParam();
    c.setUp(*machine);
    Values values;
    values.driveType = c.driveType;
    CCreateOp op = creation(values);
    // The check is called on its own, so no array is created and its return value can be seen.
    EXPECT_EQ(op.checkDriveType(c.controller(*machine)), c.goesOn);
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
    // The check leaves the value as typed; the rewrite into an attribute value happens when the
    // whole op runs.
    EXPECT_EQ(op.driveType(), c.driveType);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Interfaces, DriveTypeCases, ::testing::ValuesIn(DRIVE_TYPE_CASES),
                         [](const ::testing::TestParamInfo<DriveTypeCase>& info) { return info.param.name; });

// One create command on a target of the test machine: what is sent, in order, and printed.
struct CreateCase {
    const char* name;
    Values values;
    std::function<void(CCreateOpTest&, Machine&)> setUp;
    std::function<DevicePtr(Machine&)> target;
    Events performed;
    std::string output;
    std::int32_t errorCode;
};

void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

CreateCase withDrives(const char* name, const char* drives, std::function<void(CCreateOpTest&, Machine&)> setUp,
                      Events performed, std::string output, std::int32_t errorCode)
{
    Values values;
    // An empty string is the same as leaving the parameter out, and the op then takes all
    // unassigned drives.
    values.drives = drives;
    return {name, values, std::move(setUp), [](Machine& m) { return DevicePtr(m.c1); }, std::move(performed),
            std::move(output), errorCode};
}

class CreateCases : public CCreateOpTest, public ::testing::WithParamInterface<CreateCase> {
public:
    // Scripts a controller that can build an array, and what the built array then offers. Public,
    // because the lambdas of the case table call it from outside the class.
    void offerOnNewArray(bool fails, bool withLogicalDrive = false)
    {
        offerCreateArray(machine->c1);
        // The flags are captured by value: the hook runs when the op creates the array, after this
        // call has returned.
        onNewArray = [this, fails, withLogicalDrive](const DevicePtr& array) {
            // Logical drive 5 is above the numbers 0 to 2 already in use, so the renaming warning
            // stays out of these outputs.
            offerCreateLogicalDrive(array, "5", fails);
            offerDeleteArray(array);
            // The array then holds a logical drive although the creation reports a failure, which
            // is what must keep the op from deleting it.
            if (withLogicalDrive) {
                addLogicalDrive(array, "ldN", 4, "600508B1001C0005");
            }
        };
    }
};

// Two kinds of drive list occur. In a plain one, assigned drives name their array: 1I:1:1,1I:1:2
// leads to array A, and 1I:1:1,1I:1:3 is refused because it spans A and B. As soon as one entry
// ends in "*", the assigned drives are dropped with a warning instead, even those without the
// mark, and the rest makes a new array. The casts to CreateCases hold because only that fixture
// runs this table.
const CreateCase CREATE_CASES[] = {
    {"ArrayTargetGetsTheLogicalDriveWithoutDriveSelection", Values{},
     [](CCreateOpTest& t, Machine& m) {
         t.offerCreateLogicalDrive(m.arrayB);
         t.offerDeleteArray(m.arrayB);
     },
     [](Machine& m) { return m.arrayB; }, {defaultLogicalDrive("B")}, "", 0},
    {"FailedLogicalDriveOnAnArrayTargetLeavesTheArray", Values{},
     [](CCreateOpTest& t, Machine& m) {
         // The delete is offered so that its absence from the journal means something: only an
         // array the op made itself may be removed after a failure.
         t.offerCreateLogicalDrive(m.arrayB, "5", true);
         t.offerDeleteArray(m.arrayB);
     },
     [](Machine& m) { return m.arrayB; }, {defaultLogicalDrive("B")}, INCOMPLETE, 1},
    withDrives("UnassignedDriveBecomesANewArrayWithTheLogicalDrive", "1E:1:7",
               [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(false); },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N")}, "", 0),
    withDrives("NewArrayIsDeletedWhenItsLogicalDriveFails", "1E:1:7",
               [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(true); },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N"), std::string(DELETE_ARRAY) + "@N"},
               INCOMPLETE, 1),
    withDrives("NewArrayWithALogicalDriveStaysAfterAFailure", "1E:1:7",
               [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(true, true); },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N")}, INCOMPLETE, 1),
    withDrives("DataDrivesOfAnArrayNameThatArray", "1I:1:1,1I:1:2",
               [](CCreateOpTest& t, Machine& m) {
                   // An array could be created here, yet the drives already belong to array A, so
                   // the logical drive goes there. It fails, and A stays, since the op did not
                   // make it.
                   t.offerCreateArray(m.c1);
                   t.offerCreateLogicalDrive(m.arrayA, "5", true);
                   t.offerDeleteArray(m.arrayA);
               },
               {defaultLogicalDrive("A")}, INCOMPLETE, 1),
    withDrives("DrivesOfTwoArraysAreRefused", "1I:1:1,1I:1:3",
               [](CCreateOpTest& t, Machine& m) { t.offerCreateArray(m.c1); }, {},
               "\n"
               "Error: Not all specified drives belong to the same array. Both array B and\n"
               "       array A are being referred to. When targeting an array, make sure to\n"
               "       target only the drives within the array.\n"
               "\n",
               1),
    withDrives("UnassignedDrivesOfDifferentInterfacesAreRefused", "",
               [](CCreateOpTest& t, Machine& m) { t.offerCreateArray(m.c1); }, {}, DIFFERING_TYPES, 1),
    withDrives("RangeOmitsAssignedDrivesWithAWarning", "1I:1:1*,1I:1:2*,1E:1:7*",
               [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(false); },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N")}, OMITTED_WARNING, 0),
    withDrives("AssignedDriveNamedSinglyBesideARangeIsOmitted", "1I:1:1,1E:1:7*",
               [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(false); },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N")}, OMITTED_WARNING, 0),
    withDrives("DifferingTypesAreReportedBeforeTheOmittedWarning", "1I:1:1*,1E:1:7*,2I:1:6*",
               [](CCreateOpTest& t, Machine& m) { t.offerCreateArray(m.c1); }, {}, DIFFERING_TYPES + OMITTED_WARNING,
               1),
    withDrives("UnassignedFailedDriveStopsTheCreation", "1E:1:7",
               [](CCreateOpTest& t, Machine& m) {
                   t.offerCreateArray(m.c1);
                   publish(*m.u2, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED);
               },
               {},
               "\n"
               "Error: One or more drives specified are currently in a state that is preventing\n"
               "       the operation from completing. Use the \"show\" command to check the\n"
               "       status of the drives you are attempting to use.\n"
               "\n",
               1),
    withDrives("PredictiveFailureDriveIsAccepted", "1E:1:7",
               [](CCreateOpTest& t, Machine& m) {
                   static_cast<CreateCases&>(t).offerOnNewArray(false);
                   publish(*m.u2, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
               },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N")}, "", 0),
    withDrives("ListLongerThanTheMaximumIsRefusedCountingOmittedDrives", "1I:1:1*,1E:1:7*",
               [](CCreateOpTest& t, Machine& m) {
                   // The maximum is 1 and the list has two entries. Dropping the assigned 1I:1:1
                   // would leave one, but the count is taken before that, and the warning about
                   // omitted drives is not printed either.
                   t.offerCreateArray(m.c1);
                   m.c1->PublishPrivateAttribute(Core::PrivateAttribute(
                       Common::string(Controller::ATTR_NAME_MAX_DRIVES_PER_ARRAY), Common::Any(std::uint16_t{1})));
               },
               {},
               "\n"
               "Error: The number of drives specified exceeds the maximum number of drives per \n"
               "       array for this controller which is 1\n"
               "\n",
               1),
    withDrives("ListAsLongAsTheMaximumPasses", "1E:1:7",
               [](CCreateOpTest& t, Machine& m) {
                   // One drive against a maximum of 1: the limit itself is allowed.
                   static_cast<CreateCases&>(t).offerOnNewArray(false);
                   m.c1->PublishPrivateAttribute(Core::PrivateAttribute(
                       Common::string(Controller::ATTR_NAME_MAX_DRIVES_PER_ARRAY), Common::Any(std::uint16_t{1})));
               },
               {CREATE_ARRAY_OF_U2, "Refresh N", defaultLogicalDrive("N")}, "", 0),
    withDrives("ControllerWithoutCreateArrayGetsTheUnsupportedReport", "1E:1:7", [](CCreateOpTest&, Machine&) {}, {},
               "\n"
               "Error: This operation is not supported with the current configuration. Use the \n"
               "       \"show\" command on devices to show additional details about the\n"
               "       configuration.\n"
               "\n",
               1),
    withDrives("FailedArrayCreationCreatesNoLogicalDrive", "1E:1:7",
               [](CCreateOpTest& t, Machine& m) { t.offerCreateArray(m.c1, true); },
               {std::string(CREATE_ARRAY) + "@c1 ATTR_NAME_UNIQUE_ID=AC:c1,PD:6"}, INCOMPLETE, 1),
    withDrives("MissingDriveIsReportedByTheDriveList", "1E:1:9", [](CCreateOpTest& t, Machine& m) { t.offerCreateArray(m.c1); },
               {}, "\n"
                   "Error: Cannot create array. Cannot add physical drive 1E:1:9\n"
                   "\n", 1),
    {"StorageSystemWithoutUnassignedDrivesSaysSo", Values{}, [](CCreateOpTest&, Machine&) {},
     [](Machine& m) { return DevicePtr(m.r1); }, {},
     "\n"
     "Error: The specified controller does not have any unassigned physical drives on\n"
     "       it.\n"
     "\n", 1},
    {"AllOnAStorageSystemWithoutUnassignedDrivesFindsNone", Values{"default", "default", "default", "default",
                                                                  "default", "default", "all", "", "default"},
     [](CCreateOpTest&, Machine&) {}, [](Machine& m) { return DevicePtr(m.r1); }, {},
     "\n"
     "Error: None of the specified physical drives were detected. Use the \"show\"\n"
     "       command on devices to show additional details about the configuration.\n"
     "\n",
     1},
    {"DriveTypeLeavesOutDrivesOfOtherInterfaces",
     Values{"default", "default", "default", "default", "default", "default", "", "ss_sata", "default"},
     [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(false); },
     [](Machine& m) { return DevicePtr(m.c1); },
     {std::string(CREATE_ARRAY) + "@c1 ATTR_NAME_UNIQUE_ID=AC:c1,PD:5", "Refresh N", defaultLogicalDrive("N")}, "",
     0},
    {"RefusedDriveTypeCreatesNothing",
     Values{"default", "default", "default", "default", "default", "default", "", "sata", "default"},
     [](CCreateOpTest& t, Machine&) { static_cast<CreateCases&>(t).offerOnNewArray(false); },
     [](Machine& m) { return DevicePtr(m.c1); }, {},
     "\nError: \"drivetype=sata\" is not a valid option for Vantis Tuvell in Slot 1\n\nAvailable options are:\n   sas\n   ss_sas\n   ss_sata\n\n",
     1},
};

TEST_P(CreateCases, ChoosesOrBuildsTheArrayAndCreatesTheLogicalDrive)
{
    const CreateCase& c = GetParam();
    c.setUp(*this, *machine);
    apply(c.values, c.target(*machine));
    EXPECT_EQ(takeJournal(), c.performed);
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Targets, CreateCases, ::testing::ValuesIn(CREATE_CASES),
                         [](const ::testing::TestParamInfo<CreateCase>& info) { return info.param.name; });

// A failed creation whose result still names an array number must not make an existing
// empty array with that number the new one, which the failure would then delete.
TEST_F(CCreateOpTest, FailedArrayCreationNeverDeletesAnExistingArray)
{
    // E has number 2 and no logical drives, so nothing on it would hold the op back from deleting
    // it if it took E for its own.
    const DevicePtr empty = addArray(machine->c1, "E", 2, "C");
    offerDeleteArray(empty);
    offerCreateLogicalDrive(empty);
    machine->c1->addOperation(action(CREATE_ARRAY, [](Core::Device&) {
        Core::OperationReturn result = failure();
        // The failed result carries the number of E. A failed create must be judged by its status
        // before this number is used to find the new array.
        result.PublishAttribute(Core::Attribute(Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER,
                                                Core::AttributeValue("2")));
        return result;
    }));
    Values values;
    values.drives = "1E:1:7";
    apply(values, machine->c1);
    EXPECT_EQ(takeJournal(), Events{CREATE_ARRAY_OF_U2});
    EXPECT_EQ(takeOutput(), INCOMPLETE);
}

TEST_F(CCreateOpTest, EmptyDrivesBecomeAllUnassignedAndKeywordsBecomeValues)
{
    Values values;
    values.driveType = "ss_sata";
    values.parityInitMethod = "rapid";
    CCreateOp op = creation(values);
    // No array creation is offered, so nothing is created; that does not matter here, because the
    // op keeps the rewritten values after it has run.
    op(TargetEntry{machine->c1, false});
    EXPECT_EQ(op.drives(), "allunassigned");
    EXPECT_EQ(op.driveType(), Drive::ATTR_VALUE_INTERFACE_SATA_SSD);
    EXPECT_EQ(op.parityInitMethod(), Volume::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID);
}

// The logical-drive values against the array's description of them (array B as target).
struct OptionCase {
    const char* name;
    Values values;
    std::string sent;  // the arguments after the accelerator's, or empty when nothing runs
    std::string output;
    std::int32_t errorCode;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

// Starts from the defaults and changes the named fields alone, which keeps the cases free of
// positional lists.
Values with(std::function<void(Values&)> change)
{
    Values values;
    change(values);
    return values;
}

std::string sent(const std::string& raid, const std::string& method, const std::string& strip,
                 const std::string& blocks)
{
    return std::string(CREATE_LOGICAL_DRIVE) +
           "@B ATTR_NAME_ARRAY_ACCELERATOR=ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED ATTR_NAME_RAID=" + raid +
           " ATTR_NAME_PARITY_INITIALIZATION_METHOD=" + method + " ATTR_NAME_STRIPE_SIZE=" + strip +
           " ATTR_NAME_USEABLE_BLOCKS=" + blocks;
}

// This and the listing below have to stand above the table: within a source file such objects are
// initialised from top to bottom, and the cases read both while being built.
const std::string DEFAULT_METHOD = Volume::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT;
const std::string RAID_LISTING = "\nAvailable options are:\n   0\n   1\n   5 (default value)\n";

// Sizes are typed in MB and sent in blocks: 1000 becomes 1000 * 2048 = 2048000. The strip size 64
// becomes 128 in the same way, at two blocks per KB; typing 512, the block value of the default,
// is refused, as only the listed keywords count. The listed minimum 8 sends the exact lower bound,
// and 4096 lies above the maximum of 2048.
const OptionCase OPTION_CASES[] = {
    {"RaidKeywordIsSentAsItsValue", with([](Values& v) { v.raid = "1"; }),
     sent("ATTR_VALUE_RAID_1", DEFAULT_METHOD, "512", MAX_SIZE_BLOCKS), "", 0},
    {"UnknownRaidIsRefusedWithTheChoices", with([](Values& v) { v.raid = "7"; }), "",
     "\nError: \"raid=7\" is not a valid option for array B\n" + RAID_LISTING + "\n", 1},
    {"SizeInMegabytesIsSentInBlocks", with([](Values& v) { v.size = "1000"; }),
     sent("ATTR_VALUE_RAID_5", DEFAULT_METHOD, "512", "2048000"), "", 0},
    {"SizeOfTheShownMinimumIsTheExactMinimum", with([](Values& v) { v.size = "8"; }),
     sent("ATTR_VALUE_RAID_5", DEFAULT_METHOD, "512", MIN_SIZE_BLOCKS), "", 0},
    {"MinAndMaxAreTheBounds", with([](Values& v) { v.size = "min"; }),
     sent("ATTR_VALUE_RAID_5", DEFAULT_METHOD, "512", MIN_SIZE_BLOCKS), "", 0},
    {"SizeAboveTheMaximumIsRefused", with([](Values& v) { v.size = "4096"; }), "",
     "\nError: \"size=4096\" is not a valid option for array B\n\nAvailable options are:\n   Max: 2048 (Units in MB)\n   Min: 8 (Units in MB)\n\n",
     1},
    {"StripSizeKeywordIsSentInBlocks", with([](Values& v) { v.stripSize = "64"; }),
     sent("ATTR_VALUE_RAID_5", DEFAULT_METHOD, "128", MAX_SIZE_BLOCKS), "", 0},
    {"StripSizeWithoutKeywordIsRefused", with([](Values& v) { v.stripSize = "512"; }), "",
     "\nError: \"stripsize=512\" is not a valid option for array B\n\nAvailable options are:\n   256 (default value)\n   64\n\n",
     1},
    {"SizeQueryListsTheRangeAndCreatesNothing", with([](Values& v) { v.size = "?"; }), "",
     "\nAvailable options are:\n   Max: 2048 (Units in MB)\n   Min: 8 (Units in MB)\n\n", 0},
    {"AcceleratorQueryIsAnsweredBeforeTheSizeQuery", with([](Values& v) {
         // The accelerator is checked in an earlier step than the size, so its query is answered
         // and the size query goes unanswered, with no error.
         v.size = "?";
         v.arrayAccelerator = "?";
     }),
     "", "\nAvailable options are:\n   enable (default value)\n   disable\n\n", 0},
    {"TwoQueriesInOneListAreRefused", with([](Values& v) {
         // These two are checked in the same step, and there a second query is an error instead.
         v.size = "?";
         v.raid = "?";
     }),
     "", "\nError: Only one query can be issued at a time.\n\n", 1},
    {"ParityMethodQueryListsTheMethods", with([](Values& v) { v.parityInitMethod = "?"; }), "",
     "\nAvailable options are:\n   default\n   rapid\n", 0},
    {"RapidWithRaidOneIsRefused", with([](Values& v) {
         // Each value is accepted by itself; it is the pair that is refused. With raid left at its
         // default of 5, rapid is sent.
         v.raid = "1";
         v.parityInitMethod = "rapid";
     }),
     "", "\n"
         "Error: Rapid Parity Initialization is not supported for the specified RAID\n"
         "       value\n"
         "\n", 1},
    {"RapidWithRaidFiveIsSent", with([](Values& v) { v.parityInitMethod = "rapid"; }),
     sent("ATTR_VALUE_RAID_5", Volume::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID, "512", MAX_SIZE_BLOCKS), "", 0},
    {"SectorsOutsideTheDescriptionAreRefused", with([](Values& v) { v.sectors = "32"; }), "",
     "\nError: \"sectors=32\" is not a valid option for array B\n\n   There are no options currently available.\n\n",
     1},
};

class OptionCases : public CCreateOpTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionCases, AreCheckedRewrittenAndSent)
{
    const OptionCase& c = GetParam();
    offerCreateLogicalDrive(machine->arrayB);
    apply(c.values, machine->arrayB);
    EXPECT_EQ(takeJournal(), c.sent.empty() ? Events{} : Events{c.sent});
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Values, OptionCases, ::testing::ValuesIn(OPTION_CASES),
                         [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

// The availability of the create-logical-drive operation on the array.
TEST_F(CCreateOpTest, ArrayWithoutTheOperationIsRefusedByItsReason)
{
    // Array A names a reason why the operation is unavailable, while array B does not offer the
    // operation at all; the two lead to different messages.
    scripted<Schema::Array>(machine->arrayA)
        .addUnavailable(CREATE_LOGICAL_DRIVE,
                        Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    apply(Values{}, machine->arrayA);
    // Prints nothing, because the error code left by the first run stops this one: the output
    // below holds only the message for A.
    apply(Values{}, machine->arrayB);
    EXPECT_EQ(takeJournal(), Events{});
    EXPECT_EQ(takeOutput(),
              "\n"
              "Error: This operation cannot be completed because the maximum number of logical\n"
              "       drives supported on this controller has been reached.\n"
              "\n");
    // With the code cleared the same call speaks up, now with the general report for an operation
    // that is not offered.
    CError::m_nErrorCode = 0;
    apply(Values{}, machine->arrayB);
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: This operation is not supported with the current configuration. Use the \n"
                            "       \"show\" command on devices to show additional details about the\n"
                            "       configuration.\n"
                            "\n");
}

// The renaming warning on new array N (number 2): array B (1) holds logical drive 2, array
// A (0) logical drives 0 and 1.
struct RenameCase {
    const char* name;
    // The number the new logical drive gets. It is compared with the drives of the arrays before
    // N, so 2 on array B is the number to stay above.
    const char* newNumber;
    bool fails;
    std::string output;
};

void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.name; }

const std::string RENAMED =
    "\nWarning: Creation of this logical drive has caused array letters to become\n         renamed.\n\n";

// Drive 1 on N is lower than drive 2 on the earlier array B, so letters change and one warning
// follows. Drive 3 is above all the others. In the failing case the 1 is not used, and only the
// report of the incomplete operation is printed.
const RenameCase RENAME_CASES[] = {
    {"LowerNumberThanAnEarlierArraysDriveWarnsOnce", "1", false, RENAMED},
    {"HigherNumberDoesNotWarn", "3", false, ""},
    {"FailureCarriesNoNumberAndDoesNotWarn", "1", true, INCOMPLETE},
};

class RenameTest : public CCreateOpTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, WarnsOnlyWhenAnEarlierArrayIsRenamed)
{
    const RenameCase& c = GetParam();
    offerCreateArray(machine->c1);
    // The reference to c stays valid, as the parameter outlives the test body. No delete is
    // offered on N, so the failing case looks at the output alone.
    onNewArray = [this, &c](const DevicePtr& array) { offerCreateLogicalDrive(array, c.newNumber, c.fails); };
    Values values;
    values.drives = "1E:1:7";
    apply(values, machine->c1);
    EXPECT_EQ(takeOutput(), c.output);
}

INSTANTIATE_TEST_SUITE_P(Numbers, RenameTest, ::testing::ValuesIn(RENAME_CASES),
                         [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

TEST_F(CCreateOpTest, FirstArrayNeverWarns)
{
    // Drive 0 is lower than drive 2 on array B, but B comes after A; only earlier arrays count,
    // and array 0 has none.
    offerCreateLogicalDrive(machine->arrayA, "0");
    apply(Values{}, machine->arrayA);
    EXPECT_EQ(takeOutput(), "");
}

// A copy prints to the same stream and carries the same values.
TEST_F(CCreateOpTest, CopyKeepsTheValues)
{
    Values values;
    values.drives = "1E:1:7";
    CCreateOp original = creation(values);
    CCreateOp copy(original);
    // Starts with no drives, so the value checked below can only come from the assignment.
    CCreateOp assigned = creation(Values{});
    assigned = original;
    EXPECT_EQ(copy.drives(), "1E:1:7");
    EXPECT_EQ(assigned.drives(), "1E:1:7");
}

} // namespace
