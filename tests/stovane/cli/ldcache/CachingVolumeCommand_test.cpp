#include "cli/ldcache/CachingVolumeCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/options/StorageUTILS.h"
#include "cli/output/TextWrap.h"
#include "cli/session/StorageCLI.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/DriveReadNames.h"
#include "support/PrivateLockFolder.h"
#include "support/RefusalTexts.h"
#include "tests/stovane/cli/TargetTestMachine.h"

// "create type=ldcache" through the shell, with its own target resolution, over the target
// tests' machine: controller slot 1 offers the caching array creation for its solid-state
// drives u1 (SATA) and b1 (SAS), its logical drive 1 offers the caching logical drive with
// RAID 0 and RAID 1 (the default), logical drive 2 already has a caching logical drive and
// offers nothing.
namespace {

using namespace TargetTest;
using Events = std::vector<std::string>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Capability = Interface::MAVEMod::Capability;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;

constexpr const char* CREATE_ARRAY = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY;
constexpr const char* CREATE_LUN = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;

using TestSupport::INCOMPLETE;
using TestSupport::UNSUPPORTED;
const std::string CACHE_ARRAY_EXISTS =
    "\n"
    "Error: A Cache Array already exists. A new Cache LUN may be created on the\n"
    "       existing Cache Array.\n"
    "\n";
const std::string NOTE =
    "\n"
    "QV VantisCache is currently enabled on this controller and certain operations\n"
    "are not available until QV VantisCache is disabled. These operations include,\n"
    "but are not limited to expansion, migration, creation, and heal array. To\n"
    "disable QV VantisCache, delete the QV VantisCache array on the controller."
    "\n\n";
const std::string CANDIDATES = "\nAvailable options are:\n\n\t1\n\t3";
const std::string RAID_LISTING = "\n\"raid\" Available options are:\n\n\t0\n\t1\n";
const std::string READ_LISTING = "\n\"maxlureadcmds\" Available options are:\n   Max: 64\n   Min: 0\n";
const std::string WRITE_LISTING = "\n\"maxluwritecmds\" Available options are:\n   Max: 64\n   Min: 0\n";
const std::string SIZE_LISTING = "\n\"size\" Available options are:\n   Max: 200 (Units in MB)\n   Min: 2 (Units in MB)\n";
const std::string DRIVES_ANSWER = "\n\"drives\" Available options are:\n\nSolid State SATA\n   physicaldrive 2I:1:6\n"
                                  "\nSolid State SAS\n   physicaldrive 1I:1:3\n\n";
const std::string DRIVE_TYPE_ANSWER =
    "\n\"drivetype\" Available options are:\n   Solid State SATA\n   Solid State SAS\n\n";

// The events of a run that reaches the caching logical drive on logical drive 1.
const char* const ACCESS = "Application c1";
const char* const CONTROLLER = "Plain c1";
const char* const RESCAN = "TopLevel root";

std::string lunEvent(const char* raid, const char* blocks, const char* writes = "0", const char* reads = "0")
{
    return std::string(CREATE_LUN) + "@ld1 ATTR_NAME_RAID=" + raid + " ATTR_NAME_USEABLE_BLOCKS=" + blocks +
           " ATTR_NAME_MAX_LU_WRITE_COMMANDS=" + writes + " ATTR_NAME_MAX_LU_READ_COMMANDS=" + reads;
}

CapabilityPtr node(Attributes attributes, std::initializer_list<CapabilityPtr> children = {})
{
    CapabilityPtr capability(new Core::Capability());
    for (const auto& [name, value] : attributes) {
        capability->PublishAttribute(Core::Attribute(name, Core::AttributeValue(Common::string(value.c_str()))));
    }
    for (const CapabilityPtr& child : children) {
        capability->PublishCapability(child);
    }
    return capability;
}

CapabilityPtr range(const char* name, const char* minimum, const char* maximum, std::initializer_list<CapabilityPtr> children = {})
{
    return node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, name},
                 {name, "0"},
                 {Capability::ATTR_NAME_MINIMUM_VALUE, minimum},
                 {Capability::ATTR_NAME_MAXIMUM_VALUE, maximum}},
                children);
}

// A RAID level with its size range and default, and command limits of 0 to 64.
CapabilityPtr raidLevel(Attributes attributes, const char* minimum, const char* maximum, const char* defaultBlocks)
{
    return node(attributes, {range(LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, minimum, maximum,
                                   {node({{LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, defaultBlocks}})}),
                             range(LogicalDrive::ATTR_NAME_MAX_LU_READ_COMMANDS, "0", "64"),
                             range(LogicalDrive::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "0", "64")});
}

// What the caching array creation does when it is performed.
enum class ArrayOutcome { CREATED, FAILED, NONE_FOUND };

// The machine of one case: whether the controller offers the caching array creation, what
// the creation does, whether array B is already the controller's caching array, and
// whether the caching logical drive's creation fails.
struct MachineSetup {
    bool offersCachingArray = true;
    ArrayOutcome outcome = ArrayOutcome::CREATED;
    bool cachingArrayB = false;
    bool lunFails = false;
};

class CachingVolumeCommandTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        installCachingVolumeCommand();
        machine = std::make_unique<Machine>(root);
        for (const DevicePtr& drive : {machine->ld1, machine->ld2, machine->ld3}) {
            publish(*drive, LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE, LogicalDrive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
        }
        publish(*machine->ld2, LogicalDrive::ATTR_NAME_CACHE_LUN, "1");
        session = std::make_unique<StorageCLI>(&std::cout, false);
    }
    void TearDown() override
    {
        session.reset();
        TreeFixture::TearDown();
    }

    void build(const MachineSetup& setup)
    {
        m_setup = setup;
        if (setup.offersCachingArray) {
            offerCachingArray();
        }
        if (setup.cachingArrayB) {
            makeCachingArray(machine->arrayB);
        }
        offerCachingLogicalDrive();
    }

    std::string run(const std::string& command)
    {
        CError::m_nErrorCode = 0;
        journal().clear();
        session->execute(command);
        return takeOutput();
    }

    // The operations performed, with their arguments.
    static Events performed()
    {
        Events events;
        for (const std::string& event : journal()) {
            if (event.find('@') != std::string::npos) {
                events.push_back(event);
            }
        }
        return events;
    }

    static bool rescanned()
    {
        return std::find(journal().begin(), journal().end(), RESCAN) != journal().end();
    }

    std::string uniqueId(const DevicePtr& drive)
    {
        return drive->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    }

    std::unique_ptr<Machine> machine;
    std::unique_ptr<StorageCLI> session;

private:
    static void makeCachingArray(const DevicePtr& array)
    {
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
    }

    void offerCachingArray()
    {
        auto* operation = new TestAction(CREATE_ARRAY, [this](Core::Device&) {
            if (m_setup.outcome == ArrayOutcome::FAILED) {
                return failure();
            }
            if (m_setup.outcome == ArrayOutcome::CREATED) {
                makeCachingArray(addArray(machine->c1, "K", 2, "K"));
            }
            return Core::OperationReturn();
        });
        namespace Drive = Interface::StorageMod::PhysicalDrive;
        const auto type = [this](const char* interface, const DevicePtr& drive) {
            return node({{Drive::ATTR_NAME_INTERFACE, interface}},
                        {node({}, {node({{Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID, uniqueId(drive)}})})});
        };
        operation->capability = node({}, {node({}, {type(Drive::ATTR_VALUE_INTERFACE_SATA_SSD, machine->u1),
                                                    type(Drive::ATTR_VALUE_INTERFACE_SAS_SSD, machine->b1)})});
        machine->c1->addOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
    }

    void offerCachingLogicalDrive()
    {
        auto* operation = new TestAction(
            CREATE_LUN, [this](Core::Device&) { return m_setup.lunFails ? failure() : Core::OperationReturn(); });
        operation->capability = node(
            {}, {node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, LogicalDrive::ATTR_NAME_RAID}},
                      {raidLevel({{LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_0}}, "2048", "204800",
                                 "102400"),
                       raidLevel({{LogicalDrive::ATTR_NAME_RAID, LogicalDrive::ATTR_VALUE_RAID_1},
                                  {Capability::ATTR_NAME_DEFAULT_VALUE, Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE}},
                                 "4096", "409600", "205000")})});
        dynamic_cast<Scripted<Schema::LogicalDrive>*>(machine->ld1.get())
            ->addOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
    }

    MachineSetup m_setup;
    TestSupport::PrivateLockFolder m_locks;
};

struct CommandCase {
    const char* name;
    MachineSetup setup;
    const char* command;
    std::string output;
    // The operations performed; "U1" stands for the identifier of drive u1.
    Events performed;
    std::int32_t errorCode;
    bool rescanned;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

const std::string ARRAY_OF_U1 =
    std::string(CREATE_ARRAY) + "@c1 ATTR_NAME_INTERFACE=ATTR_VALUE_INTERFACE_SATA_SSD ATTR_NAME_UNIQUE_ID=U1";
const std::string CONTROLLER_TARGET = "controller slot=1 create type=ldcache ";
const std::string CACHING_ARRAY_TARGET = "controller slot=1 array B create type=ldcache ";
const MachineSetup ON_CACHING_ARRAY{true, ArrayOutcome::CREATED, true, false};
const MachineSetup NOT_OFFERED{false, ArrayOutcome::CREATED, false, false};
const MachineSetup NOT_OFFERED_WITH_CACHING_ARRAY{false, ArrayOutcome::CREATED, true, false};

const CommandCase COMMAND_CASES[] = {
    // The checks before any device is asked.
    {"DataLdWithALetterStopsAtOnce", {}, "drives=2I:1:6 datald=1a", "\nError: Invalid parameters. \"datald=1a\"\n\n", {}, 1,
     true},
    {"ControllerWithoutDrives", {}, "datald=1",
     "\n"
     "Error: If no drives are specified, you must specify the Cache Array as the\n"
     "       target\n"
     "\n", {}, 1, true},
    {"UnknownDriveType", {}, "drives=2I:1:6 drivetype=floppy datald=1", "\nError: Invalid parameters. floppy\n\n", {}, 1,
     true},
    // The caching array step.
    {"NotOfferedWithoutCachingArrayIsReportedWithoutRescan", NOT_OFFERED, "drives=2I:1:6 datald=1", UNSUPPORTED, {}, 1,
     false},
    {"NotOfferedAdoptsTheCachingArrayOfTheseDrives", NOT_OFFERED_WITH_CACHING_ARRAY, "drives=1I:1:3,1I:1:4 datald=1",
     NOTE, {lunEvent(LogicalDrive::ATTR_VALUE_RAID_1, "204800")}, 0, false},
    {"NotOfferedRefusesDrivesOfNoArray", NOT_OFFERED_WITH_CACHING_ARRAY, "drives=1I:1:3 datald=1",
     "\nError: Invalid drive(s) specifed.\n\n", {}, 1, true},
    {"NotOfferedRefusesAnotherArray", NOT_OFFERED_WITH_CACHING_ARRAY, "drives=1I:1:1,1I:1:2 datald=1",
     CACHE_ARRAY_EXISTS, {}, 1, true},
    {"DrivesQuery", {}, "drives=? datald=1", DRIVES_ANSWER, {}, 0, true},
    {"DrivesAndDriveTypeQueries", {}, "drives=? drivetype=?", DRIVES_ANSWER + DRIVE_TYPE_ANSWER, {}, 0, true},
    {"DrivesQueryOfOneType", {}, "drives=? drivetype=ss_sas",
     "\n\"drives\" Available options are:\n\nSolid State SAS\n   physicaldrive 1I:1:3\n\n", {}, 0, true},
    {"DriveMixingIsRefused", {}, "drives=2I:1:6,1E:1:7 datald=1",
     "\n"
     "Error: Could not add drive physicaldrive 1E:1:7 due to drive mixing.\n"
     "\n", {}, 1, true},
    {"FirstDriveNotOfferedIsRefused", {}, "drives=1E:1:7,2I:1:6 datald=1",
     "\nError: Invalid drive specified: physicaldrive 1E:1:7\n\n", {}, 1, true},
    {"FailedCachingArrayCreationIsReported", {true, ArrayOutcome::FAILED, false, false}, "drives=2I:1:6 datald=1",
     INCOMPLETE, {ARRAY_OF_U1}, 1, true},
    {"CreationLeavingNoCachingArrayIsReported", {true, ArrayOutcome::NONE_FOUND, false, false},
     "drives=2I:1:6 datald=1", INCOMPLETE, {ARRAY_OF_U1}, 1, true},
    {"CreatesTheCachingArrayAndTheCachingLogicalDrive", {}, "drives=2I:1:6 datald=1", NOTE,
     {ARRAY_OF_U1, lunEvent(LogicalDrive::ATTR_VALUE_RAID_1, "204800")}, 0, false},
    {"QueryOfTheSecondStepComesAfterTheCachingArray", {}, "drives=2I:1:6 datald=1 raid=?", RAID_LISTING,
     {ARRAY_OF_U1}, 0, true},
};

class CachingVolumeCommandCases : public CachingVolumeCommandTest,
                                  public ::testing::WithParamInterface<CommandCase> {};

std::string withIdentifiers(std::string event, const std::string& u1)
{
    const std::size_t at = event.find("=U1");
    if (at != std::string::npos) {
        event.replace(at + 1, 2, u1);
    }
    return event;
}

TEST_P(CachingVolumeCommandCases, ChecksAnswersAndCreates)
{
    const CommandCase& c = GetParam();
    build(c.setup);
    EXPECT_EQ(run(CONTROLLER_TARGET + c.command), c.output);
    Events expected;
    for (const std::string& event : c.performed) {
        expected.push_back(withIdentifiers(event, uniqueId(machine->u1)));
    }
    EXPECT_EQ(performed(), expected);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
    EXPECT_EQ(rescanned(), c.rescanned);
}

INSTANTIATE_TEST_SUITE_P(Commands, CachingVolumeCommandCases, ::testing::ValuesIn(COMMAND_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// The caching logical drive step on the controller's caching array B.
const CommandCase LUN_CASES[] = {
    {"ExplicitLevelAndSize", ON_CACHING_ARRAY, "datald=1 raid=0 size=50", NOTE,
     {lunEvent(LogicalDrive::ATTR_VALUE_RAID_0, "102400")}, 0, false},
    {"LimitsReachTheOperationAsTyped", ON_CACHING_ARRAY, "datald=01 maxlureadcmds=007 maxluwritecmds=64 size=100", NOTE,
     {lunEvent(LogicalDrive::ATTR_VALUE_RAID_1, "204800", "64", "007")}, 0, false},
    {"MissingDataLdListsTheCandidates", ON_CACHING_ARRAY, "", "\n"
                                                              "Error: Invalid parameters. \"datald\" \n"
                                                              "       Available options are:\n"
                                                              "       \n"
                                                              "       \t1\n"
                                                              "       \t3\n"
                                                              "\n",
     {}, 1, true},
    {"DataLdZeroNamesNoDrive", ON_CACHING_ARRAY, "datald=0", "\n"
                                                             "Error: Invalid parameters. \"datald\" \n"
                                                             "       Available options are:\n"
                                                             "       \n"
                                                             "       \t1\n"
                                                             "       \t3\n"
                                                             "\n", {},
     1, true},
    {"DataLdQuery", ON_CACHING_ARRAY, "datald=?", CANDIDATES + "\n", {}, 0, true},
    {"DataLdWithoutTheOperation", ON_CACHING_ARRAY, "datald=2", UNSUPPORTED, {}, 1, true},
    {"RaidQuery", ON_CACHING_ARRAY, "datald=1 raid=?", RAID_LISTING, {}, 0, true},
    {"RaidNotOfferedIsAnsweredLikeAQuery", ON_CACHING_ARRAY, "datald=1 raid=5", RAID_LISTING, {}, 0, true},
    {"ReadLimitQueryEndsTheCommand", ON_CACHING_ARRAY, "datald=1 maxlureadcmds=?", READ_LISTING, {}, 0, true},
    {"RefusedLimitsEndTheCommand", ON_CACHING_ARRAY, "datald=1 maxlureadcmds=100 maxluwritecmds=abc",
     "\nError: Invalid parameters. \"maxlureadcmds=100\"\n" + READ_LISTING + "\n" +
         "\nError: Invalid parameters. \"maxluwritecmds=abc\"\n" + WRITE_LISTING + "\n",
     {}, 1, true},
    {"LimitQueryThenRaidQuery", ON_CACHING_ARRAY, "datald=1 maxlureadcmds=? raid=?", READ_LISTING + RAID_LISTING, {},
     0, true},
    {"SizeQueryShowsTheDefaultLevelsRange", ON_CACHING_ARRAY, "datald=1 size=?", SIZE_LISTING, {}, 0, true},
    {"RaidQueryComesBeforeTheSizeQuery", ON_CACHING_ARRAY, "datald=1 size=? raid=?", RAID_LISTING, {}, 0, true},
    {"SizeWithAUnitIsRefused", ON_CACHING_ARRAY, "datald=1 size=5MB", "\nError: Invalid parameters. \"size=5MB\"\n\n", {}, 1,
     true},
    {"SizeOutOfRangeIsRefused", ON_CACHING_ARRAY, "datald=1 size=1",
     "\n"
     "Error: Invalid parameters. \"size\" Value must be between 2 and 200\n"
     "\n", {}, 1, true},
    {"FailedCreationIsReported", {true, ArrayOutcome::CREATED, true, true}, "datald=1", INCOMPLETE,
     {lunEvent(LogicalDrive::ATTR_VALUE_RAID_1, "204800")}, 1, true},
    {"DrivesOnAnArrayAreRefused", ON_CACHING_ARRAY, "drives=2I:1:6 datald=1",
     "\n"
     "Error: If you target an array when creating a logical drive, you cannot specify\n"
     "       any physical drive parameters. This is because the logical drive will be\n"
     "       created using the physical drives contained in the array.\n"
     "\n",
     {}, 1, true},
};

class CachingLunCases : public CachingVolumeCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CachingLunCases, ChecksAnswersAndCreates)
{
    const CommandCase& c = GetParam();
    build(c.setup);
    EXPECT_EQ(run(CACHING_ARRAY_TARGET + c.command), c.output);
    EXPECT_EQ(performed(), c.performed);
    EXPECT_EQ(CError::getErrorCode(), c.errorCode);
    EXPECT_EQ(rescanned(), c.rescanned);
}

INSTANTIATE_TEST_SUITE_P(Commands, CachingLunCases, ::testing::ValuesIn(LUN_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST_F(CachingVolumeCommandTest, AnotherArrayThanTheCachingArrayIsRefused)
{
    build(ON_CACHING_ARRAY);
    EXPECT_EQ(run("controller slot=1 array A create type=ldcache datald=1"), CACHE_ARRAY_EXISTS);
    EXPECT_TRUE(performed().empty());
}

// The shell refuses unknown words before the handler; a word left in the handler's list
// is reported once, and the checks that do not depend on the flag still report.
TEST_F(CachingVolumeCommandTest, ALeftOverParameterIsASyntaxErrorAndTheTargetIsStillChecked)
{
    build({});
    StorageUTILS& utils = *session->m_utils;
    utils.m_commandText = "controller slot=1 create type=ldcache foo=1";
    utils.m_parameters = {{"foo", "1"}, {"datald", "1"}};
    utils.m_targetDevices = {TargetEntry{machine->c1, false}};
    EXPECT_FALSE(createCachingLogicalDrive(utils));
    EXPECT_EQ(takeOutput(), "\nCommand Line Entered: \n   controller slot=1 create type=ldcache foo=1\n"
                                "\nError: \"foo\"  See help for usage.\n\n"
                                "\n"
                                "Error: If no drives are specified, you must specify the Cache Array as the\n"
                                "       target\n"
                                "\n");
}

TEST_F(CachingVolumeCommandTest, ATargetOfAnotherKindIsRefused)
{
    const std::string wrongTarget = "\n"
                                    "Error: The specified target must either be a controller or an array.\n"
                                    "\n"
                                    "\n"
                                    "Error: If no drives are specified, you must specify the Cache Array as the\n"
                                    "       target\n"
                                    "\n";
    build({});
    StorageUTILS& utils = *session->m_utils;
    utils.m_parameters = {{"datald", "1"}};
    utils.m_targetDevices = {TargetEntry{machine->u1, false}};
    EXPECT_FALSE(createCachingLogicalDrive(utils));
    EXPECT_EQ(takeOutput(), wrongTarget);
    utils.m_targetDevices.clear();
    utils.m_parameters = {{"datald", "1"}};
    CError::m_nErrorCode = 0;
    EXPECT_FALSE(createCachingLogicalDrive(utils));
    EXPECT_EQ(takeOutput(), wrongTarget);
}

TEST_F(CachingVolumeCommandTest, AnErrorOfAnEarlierCommandStopsTheHandlerSilently)
{
    build({});
    CError::m_nErrorCode = 1;
    journal().clear();
    session->execute(CONTROLLER_TARGET + "drives=2I:1:6 datald=1");
    EXPECT_EQ(takeOutput(), "");
    EXPECT_TRUE(performed().empty());
}

} // namespace

namespace {

// A controller whose firmware disabled its configuration is warned about once, by the
// target's access check, and the caching volume is made only with consent.
TEST_F(CachingVolumeCommandTest, ConfigurationWarningsNeedTheForcedFlag)
{
    build({});
    publish(*machine->c1, Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS,
            Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG);
    const std::string warning =
        "\n\nController: Vantis Tuvell in Slot 1 has an unsupported configuration. You may reconfigure the controller, "
        "but the existing configuration and data will be overwritten and potentially lost.\n";
    EXPECT_EQ(run(CONTROLLER_TARGET + "drives=2I:1:6 datald=1"),
              warning + "\n"
                        "Error: The command was not executed. Under this environment you must use the\n"
                        "       \"forced\" flag to complete the operation.\n"
                        "\n");
    EXPECT_TRUE(performed().empty());
    EXPECT_EQ(run(CONTROLLER_TARGET + "drives=2I:1:6 datald=1 forced"), warning + NOTE);
    EXPECT_EQ(performed().size(), 2u);
}

} // namespace

namespace {

// An operation that offers no RAID level cannot make a caching logical drive: that is
// reported, not passed over as a success.
TEST_F(CachingVolumeCommandTest, AnOperationWithoutRaidLevelsIsReported)
{
    build(ON_CACHING_ARRAY);
    auto* operation = new TestAction(CREATE_LUN, {});
    operation->capability = node({}, {node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS}})});
    dynamic_cast<Scripted<Schema::LogicalDrive>*>(machine->ld3.get())
        ->addOperation(Common::shared_ptr<Core::DeviceOperation>(operation));
    EXPECT_EQ(run(CACHING_ARRAY_TARGET + "datald=3"), INCOMPLETE);
    EXPECT_TRUE(performed().empty());
    EXPECT_EQ(CError::getErrorCode(), 1);
    EXPECT_TRUE(rescanned());
}

} // namespace
