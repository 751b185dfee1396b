#include "cli/create/CreateCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/options/StorageUTILS.h"
#include "interface/PresentationModNames.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/create/CreateTestMachine.h"

// The create parameter handler on a resolved target of the test machine: what it refuses,
// what it asks "forced" for, and what reaches the create operation object.
namespace {

using namespace CreateTest;

constexpr const char COMMAND[] = "ctrl slot=1 create type=logicaldrive";

using TestSupport::FORCED_REFUSAL;
const std::string STRIPESIZE_WARNING = "Warning: stripesize is deprecated. Use stripsize instead.\n";

std::string syntaxError(const std::string& word)
{
    return std::string("\nCommand Line Entered: \n   ") + COMMAND + "\n\nError: \"" + word + "\"  See help for usage.\n\n";
}

// What array B's create-logical-drive receives, each value given or its default choice.
struct Sent {
    std::string accelerator = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    std::string raid = "ATTR_VALUE_RAID_5";
    std::string method = "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT";
    std::string strip = "512";
    std::string blocks = MAX_SIZE_BLOCKS;
};

std::string onArrayB(const Sent& s)
{
    return std::string(CREATE_LOGICAL_DRIVE) + "@B ATTR_NAME_ARRAY_ACCELERATOR=" + s.accelerator +
           " ATTR_NAME_RAID=" + s.raid + " ATTR_NAME_PARITY_INITIALIZATION_METHOD=" + s.method +
           " ATTR_NAME_STRIPE_SIZE=" + s.strip + " ATTR_NAME_USEABLE_BLOCKS=" + s.blocks;
}

Sent sentWith(std::function<void(Sent&)> change)
{
    Sent s;
    change(s);
    return s;
}

const std::string REENUMERATED = "Application c1";

struct HandlerCase {
    const char* name;
    CLI_HELPERS::ParameterList parameters;
    std::function<DevicePtr(Machine&)> target;
    Events performed;
    std::string output;
    std::int32_t errorCode;
};

void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

DevicePtr arrayB(Machine& m) { return m.arrayB; }
DevicePtr slotOne(Machine& m) { return m.c1; }

const HandlerCase HANDLER_CASES[] = {
    {"NoValuesLeaveEveryChoiceToTheDefaults", {}, arrayB, {onArrayB(Sent{}), REENUMERATED}, "", 0},
    {"EveryValueReachesTheOperation",
     {{"raid", "1"}, {"stripsize", "64"}, {"size", "1000"}, {"arrayaccelerator", "disable"}},
     arrayB,
     {onArrayB(sentWith([](Sent& s) {
          s.accelerator = "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED";
          s.raid = "ATTR_VALUE_RAID_1";
          s.strip = "128";
          s.blocks = "2048000";
      })),
      REENUMERATED},
     "", 0},
    {"UnknownParameterIsASyntaxError", {{"raid", "1"}, {"bogus", "1"}}, arrayB, {}, syntaxError("bogus"), 1},
    {"RepeatedRaidIsASyntaxError", {{"raid", "1"}, {"raid", "5"}}, arrayB, {}, syntaxError("raid"), 1},
    {"RepeatedForcedIsASyntaxError", {{"forced", ""}, {"forced", ""}}, arrayB, {}, syntaxError("forced"), 1},
    {"StripesizeIsUsedWithAWarning", {{"stripesize", "64"}}, arrayB,
     {onArrayB(sentWith([](Sent& s) { s.strip = "128"; })), REENUMERATED}, STRIPESIZE_WARNING, 0},
    {"StripesizeBesideStripsizeWarnsThenRefusesStripsize", {{"stripesize", "64"}, {"stripsize", "128"}}, arrayB,
     {}, STRIPESIZE_WARNING + syntaxError("stripsize"), 1},
    {"DefaultStripesizeDoesNotWarn", {{"stripesize", "default"}}, arrayB, {onArrayB(Sent{}), REENUMERATED}, "", 0},
    {"CachingAloneIsTheAccelerator", {{"caching", "disable"}}, arrayB,
     {onArrayB(sentWith([](Sent& s) { s.accelerator = "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"; })), REENUMERATED},
     "", 0},
    {"CachingBesideArrayacceleratorIsASyntaxError", {{"arrayaccelerator", "enable"}, {"caching", "disable"}}, arrayB,
     {}, syntaxError("caching"), 1},
    {"LogicalDriveTargetIsRefused", {}, [](Machine& m) { return m.ld3; }, {},
     "\n"
     "Error: The specified target must either be a controller or an array.\n"
     "\n", 1},
    {"LeftoverIsReportedBeforeTheTarget", {{"bogus", "1"}}, [](Machine& m) { return m.ld3; }, {},
     syntaxError("bogus"), 1},
    {"SizeWithAUnitIsRefused", {{"size", "500GB"}}, arrayB, {},
     "\n"
     "Error: Syntax error at \"500GB\", expecting numeric characters (implied size is\n"
     "       MB).\n"
     "\n", 1},
    {"NegativeSizeIsRefused", {{"size", "-1"}}, arrayB, {},
     "\n"
     "Error: Syntax error at \"-1\", expecting numeric characters (implied size is MB).\n"
     "\n", 1},
    {"FractionalSizeIsRefused", {{"size", "1.5"}}, arrayB, {},
     "\n"
     "Error: Syntax error at \"1.5\", expecting numeric characters (implied size is\n"
     "       MB).\n"
     "\n", 1},
    {"MaxSizeIsPassedOn", {{"size", "max"}}, arrayB, {onArrayB(Sent{}), REENUMERATED}, "", 0},
    {"MinSizeIsPassedOn", {{"size", "min"}}, arrayB,
     {onArrayB(sentWith([](Sent& s) { s.blocks = MIN_SIZE_BLOCKS; })), REENUMERATED}, "", 0},
    {"DrivesOnAnArrayTargetAreRefused", {{"drives", "1I:1:3"}}, arrayB, {},
     "\n"
     "Error: If you target an array when creating a logical drive, you cannot specify\n"
     "       any physical drive parameters. This is because the logical drive will be\n"
     "       created using the physical drives contained in the array.\n"
     "\n",
     1},
    {"DriveTypeOnAnArrayTargetIsRefused", {{"drivetype", "sas"}}, arrayB, {},
     "\n"
     "Error: If you target an array when creating a logical drive, you cannot specify\n"
     "       any physical drive parameters. This is because the logical drive will be\n"
     "       created using the physical drives contained in the array.\n"
     "\n",
     1},
    {"RapidNeedsForced", {{"parityinitializationmethod", "rapid"}}, arrayB, {}, FORCED_REFUSAL, 1},
    {"RapidWithForcedRuns", {{"parityinitializationmethod", "rapid"}, {"forced", ""}}, arrayB,
     {onArrayB(sentWith([](Sent& s) { s.method = "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"; })), REENUMERATED},
     "", 0},
    {"DescendingRangeIsReportedByTheParserAlone", {{"drives", "1i:1:3-1i:1:1"}, {"bogus", "1"}}, slotOne, {},
     "\n"
     "Error: The following drive range must be specified in ascending order:\n"
     "       1I:1:3-1I:1:1\n"
     "\n", 1},
};

class HandlerCases : public CreateFixture, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerCases, RefuseOrPassTheValuesOn)
{
    const HandlerCase& c = GetParam();
    offerCreateLogicalDrive(machine->arrayB);
    offerCreateLogicalDrive(machine->arrayA);
    StorageUTILS utils(&std::cout, false, false);
    utils.m_commandText = COMMAND;
    utils.m_parameters = c.parameters;
    utils.m_targetDevices = {TargetEntry{c.target(*machine), false}};
    createLogicalDrive(utils);
    EXPECT_EQ(takeJournal(), c.performed);
    EXPECT_EQ(takeOutput(), c.output);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
}

INSTANTIATE_TEST_SUITE_P(Parameters, HandlerCases, ::testing::ValuesIn(HANDLER_CASES),
                         [](const ::testing::TestParamInfo<HandlerCase>& info) { return info.param.name; });

class CreateCommandTest : public CreateFixture {
protected:
    void run(CLI_HELPERS::ParameterList parameters, TargetList targets)
    {
        StorageUTILS utils(&std::cout, false, false);
        utils.m_commandText = COMMAND;
        utils.m_parameters = std::move(parameters);
        utils.m_targetDevices = std::move(targets);
        createLogicalDrive(utils);
    }
};

// Drives of different marketed sizes waste capacity: without "forced" nothing happens,
// with it the sizes are not compared.
TEST_F(CreateCommandTest, MixedDriveSizesNeedForced)
{
    offerCreateArray(machine->c1);
    onNewArray = [this](const DevicePtr& array) { offerCreateLogicalDrive(array); };
    publish(*machine->u2, Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, "1000");
    publish(*machine->x1, Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, "1000");
    publish(*machine->u1, Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, "2000");
    publish(*machine->u1, Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS);
    run({{"drives", "1e:1:7,2i:1:6"}}, {TargetEntry{machine->c1, false}});
    EXPECT_EQ(takeJournal(), Events{});
    EXPECT_EQ(takeOutput(), FORCED_REFUSAL);
    CError::m_nErrorCode = 0;
    run({{"drives", "1e:1:7,2i:1:6"}, {"forced", ""}}, {TargetEntry{machine->c1, false}});
    const Events performed = takeJournal();
    ASSERT_FALSE(performed.empty());
    EXPECT_EQ(performed.front(), std::string(CREATE_ARRAY) + "@c1 ATTR_NAME_UNIQUE_ID=AC:c1,PD:6 ATTR_NAME_UNIQUE_ID=AC:c1,PD:5");
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(CreateCommandTest, OnlyTheFirstTargetGetsALogicalDrive)
{
    offerCreateLogicalDrive(machine->arrayB);
    offerCreateLogicalDrive(machine->arrayA);
    run({}, {TargetEntry{machine->arrayB, false}, TargetEntry{machine->arrayA, false}});
    EXPECT_EQ(takeJournal(), (Events{onArrayB(Sent{}), REENUMERATED}));
}

// In a command list an earlier error stops the later create without a word.
TEST_F(CreateCommandTest, AnEarlierErrorStopsTheCommand)
{
    offerCreateLogicalDrive(machine->arrayB);
    CError::m_nErrorCode = 1;
    run({{"bogus", "1"}}, {TargetEntry{machine->arrayB, false}});
    EXPECT_EQ(takeJournal(), Events{});
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(CreateCommandTest, InstallPutsTheHandlerIntoTheServices)
{
    installCreateCommand();
    EXPECT_EQ(ShellServices::services().validateCreateParameters, &createLogicalDrive);
}

} // namespace
