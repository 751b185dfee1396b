/*
 * Runs the logical drive creation against a simulated controller and checks two things: the
 * commands that reach the stub, and what the returned result says. Bench builds the array and its
 * stub, sets the arguments on an operation and performs it; afterwards commands() and written()
 * replay what the stub recorded. Replies and faults have to be arranged before create() is called,
 * because the stub answers while the operation runs. The cases go from one plain drive through
 * number choice, several volumes, failures at each step, spares and visibility to caching volumes
 * and controllers with many drives.
 */
#include "CreationTree.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigModNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/LogicalDriveCreationNames.h"
#include "operations/creation/WriteCreateLogicalDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using CreationTest::CreationTree;
using CreationTest::publish;
using ReadsTest::Bytes;
using ReadsTest::CONTROLLER_HANDLE;

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

constexpr std::uint8_t READ_CONFIGURATION = 0x50;
constexpr std::uint8_t WRITE_CONFIGURATION = 0x51;
constexpr std::uint8_t IDENTIFY = 0x11;
// The two cache opcodes are left out of Bench::commands(), so the expected command lists omit the
// cache step even though it runs between the write and the read-back.
constexpr std::uint8_t READ_CACHE_CONFIGURATION = 0xC1;
constexpr std::uint8_t WRITE_CACHE_CONFIGURATION = 0xC0;

using Arguments = std::map<std::string, std::string>;
using Command = std::pair<std::uint8_t, std::uint32_t>;

// RAID 1 over the array's two drives, 100000 blocks, 32 sectors, strip 128.
Arguments plainArguments()
{
    // These values pass each check, so a test changes just the argument it is about. One cylinder
    // is 255 x 32 = 8160 blocks, so 100000 blocks give 12 whole cylinders.
    return {{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1},
            {DriveNames::ATTR_NAME_STRIPE_SIZE, "128"},
            {DriveNames::ATTR_NAME_SECTORS, "32"},
            {DriveNames::ATTR_NAME_USEABLE_BLOCKS, "100000"}};
}

// The caching variant as its two entry points set it up.
class CachingCreate : public Operations::WriteCreateLogicalDrive {
public:
    // The flags are members of the base operation and are not reachable as arguments, so they are
    // set in a derived constructor, before the operation is performed.
    explicit CachingCreate(bool appliedToArray)
    {
        m_cachingVolume = true;
        m_appliedToArray = appliedToArray;
    }
};

// The tree with its recording router, and what the creation sent.
struct Bench {
    // Without an operation a plain one is allocated. A caller that passes its own, such as a
    // CachingCreate, hands it over to perform() in the same way, and nothing here deletes it.
    Core::OperationReturn create(const Arguments& arguments, Operations::WriteCreateLogicalDrive* operation = nullptr)
    {
        if (operation == nullptr)
            operation = new Operations::WriteCreateLogicalDrive;
        // An empty value is still set as an argument. That differs from leaving the key out of the
        // map, and the tests use both: NoStripSize sets "", while AMissingArgumentIsNamed erases
        // the key.
        for (const auto& [name, value] : arguments)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(name.c_str()), Core::AttributeValue(value.c_str()))));
        return ReadsTest::perform(*tree.array, operation);
    }

    // The configuration and identify commands, in order: (opcode, logical drive).
    std::vector<Command> commands() const
    {
        // Filtering by opcode keeps the lists steady when other commands are sent. The logical
        // drive number is in the low 16 bits of the unit; for the identification, which concerns
        // the whole controller, the number is fixed at 0.
        std::vector<Command> sent;
        for (const ReadsTest::TolkSent& command : tree.stub.tolk)
            if (command.opcode == READ_CONFIGURATION || command.opcode == WRITE_CONFIGURATION || command.opcode == IDENTIFY)
                sent.emplace_back(command.opcode, command.opcode == IDENTIFY ? 0 : command.unit & 0xFFFF);
        return sent;
    }
    std::vector<LOGICAL_DRIVE_CONFIG> written() const
    {
        // Entries follow the order of sending, not the drive number: at(0) is the first record
        // written, whichever logical drive it was for.
        std::vector<LOGICAL_DRIVE_CONFIG> records;
        for (const ReadsTest::TolkSent& command : tree.stub.sentWith(WRITE_CONFIGURATION)) {
            LOGICAL_DRIVE_CONFIG record{};
            // The copy takes the shorter of the two lengths. A short payload leaves zeros in the
            // rest of the record, and bytes beyond the structure are dropped, so a test of the
            // extended maps has to look at the raw data instead.
            std::memcpy(&record, command.data.data(), std::min(sizeof record, command.data.size()));
            records.push_back(record);
        }
        return records;
    }
    // The reply holds for each read of this number, so one record serves both the first read,
    // which checks that the number is free, and the read-back after the write.
    void answerRecord(std::uint16_t number, const LOGICAL_DRIVE_CONFIG& record)
    {
        tree.stub.answer(CONTROLLER_HANDLE, READ_CONFIGURATION, ReadsTest::bytesOf(record), number);
    }
    void answerLogicalDriveCount(std::uint8_t count)
    {
        // The other identify fields stay zero; the count is the one value these tests set.
        IDENTIFY_CONTROLLER identify{};
        identify.bConfiguredLogicalDrives = count;
        tree.stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identify));
    }
    void addLogicalDrives(const std::vector<std::uint16_t>& numbers)
    {
        // The count in the identify reply has to agree with the drives in the tree, so both are
        // set together. Calling this with an empty list gives a controller that reports zero
        // logical drives.
        for (std::uint16_t number : numbers)
            tree.addLogicalDrive(number, 0x5000 + number);
        answerLogicalDriveCount(static_cast<std::uint8_t>(numbers.size()));
    }
    // A spare shows in three places: the type of the physical drive, the array's spare map and the
    // array's spare association. All three are set here because the release of spares is checked
    // in all three.
    void giveSpare(std::uint16_t number)
    {
        spare = tree.addPhysicalDrive(number, 0x6000 + number);
        publish(*spare, PhysicalNames::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE");
        // The map is changed in a local copy, so it has to be stored back with setSpareDriveMap to
        // take effect.
        PhysicalDriveMap spares(tree.array->getSpareDriveMap());
        spares.setDrive(number);
        tree.array->setSpareDriveMap(spares);
        Common::shared_ptr<Core::DeviceAssociation> association(
            new Core::DeviceAssociation(Common::string(ArrayNames::ASSOCIATION_SPARE_DRIVE)));
        association->PublishDevice(spare);
        tree.array->PublishAssociation(association);
    }

    CreationTree tree;
    // Null until giveSpare() has run; it is kept so that a test can look at the drive's type after
    // the creation.
    Common::shared_ptr<Schema::PhysicalDrive> spare;
};

// Deriving from Bench lets a test call create() and the helpers directly. A test that runs several
// creations makes a new Bench for each, since recorded commands and scripted replies would
// otherwise carry over.
struct Creation : ::testing::Test, Bench {};

TEST_F(Creation, OneLogicalDriveIsReadFilledWrittenAndReadBack)
{
    const Core::OperationReturn result = create(plainArguments());
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Status::ATTR_NAME_STATUS).c_str();
    EXPECT_EQ(result.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER), "0");
    // The first read shows whether the number is free, and the identification comes before the
    // write. The last read fetches the record as the controller holds it, from which a following
    // volume would get its start.
    EXPECT_EQ(commands(), (std::vector<Command>{{READ_CONFIGURATION, 0}, {IDENTIFY, 0}, {WRITE_CONFIGURATION, 0},
                                                {READ_CONFIGURATION, 0}}));
    const LOGICAL_DRIVE_CONFIG record = written().at(0);
    EXPECT_EQ(record.wAssignedDrives, 2);
    EXPECT_EQ(record.wFaultToleranceMode, 2);
    EXPECT_EQ(record.wDistribution, 128);
    EXPECT_EQ(record.wBlockSize, 512);
    EXPECT_EQ(record.wCPCPort, 2);
    EXPECT_EQ(record.bDataDistributionMode, 2);
    EXPECT_EQ(record.bParityShiftFactor, 4);
    // Drives 0 and 1 are bits 0 and 1 of the first byte, so 0x03. This controller uses the byte
    // map, and the 32-bit map beside it stays zero.
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x03);
    EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
    EXPECT_EQ(record.wOS, 0xFD00);
    // 100000 / 8160 is 12.25, and the division drops the fraction, so 12 cylinders are written.
    EXPECT_EQ(record.logicalDriveParamTable.wMaxCylinders, 100000 / (255 * 32));
    EXPECT_EQ(record.logicalDriveParamTable.bMaxHeads, 255);
    EXPECT_EQ(record.logicalDriveParamTable.bSectorsPerTrack, 32);
    // Only the top four bits of the signature are fixed; the other 28 are deliberately left out of
    // the comparison.
    EXPECT_EQ(record.dwSignature >> 28, 0xAu);
}

// Leaving the argument out selects the default of 32, whereas an explicit "0" is refused before
// any command (see ZeroSectors).
TEST_F(Creation, WithoutSectorsTheGeometryHas32)
{
    Arguments arguments = plainArguments();
    arguments.erase(DriveNames::ATTR_NAME_SECTORS);
    ASSERT_TRUE(create(arguments).IsSuccess());
    EXPECT_EQ(written().at(0).logicalDriveParamTable.bSectorsPerTrack, 32);
}

TEST_F(Creation, TheNumberIsTheLowestOneNotInUse)
{
    struct Case {
        std::vector<std::uint16_t> existing;
        std::uint32_t number;
    };
    // With 0, 1 and 3 in use the gap at 2 is taken. Without a gap, as in 0, 1, 2, the next number
    // 3 follows. A drive 1 alone leaves 0 free, so counting the drives would give the wrong
    // number.
    for (const Case& c : {Case{{0, 1, 3}, 2}, Case{{0, 1, 2}, 3}, Case{{}, 0}, Case{{1}, 0}}) {
        Bench fresh;
        fresh.addLogicalDrives(c.existing);
        const Core::OperationReturn result = fresh.create(plainArguments());
        ASSERT_TRUE(result.IsSuccess());
        // The number already appears in the first command, so it is chosen from the drives in the
        // tree before the controller is asked anything.
        EXPECT_EQ(fresh.commands().front(), (Command{READ_CONFIGURATION, c.number}));
        EXPECT_EQ(result.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER), std::to_string(c.number).c_str());
    }
}

// Several volumes fill the gaps first; each starts where the one before it ends.
TEST_F(Creation, ThreeVolumesTakeTheGapsAndFollowEachOther)
{
    // With 0 and 2 in use, the three lowest free numbers are 1, 3 and 4.
    addLogicalDrives({0, 2});
    // The assigned drive count stays zero, so the first read still sees number 1 as free. The
    // read-back then returns offset 100 and 1000 blocks per drive, which puts the second volume at
    // 100 + 1000 = 1100.
    LOGICAL_DRIVE_CONFIG first{};
    first.dwDataOffset = 100;
    first.dwBlocksPerDrive = 1000;
    answerRecord(1, first);
    Arguments arguments = plainArguments();
    arguments[CreationNames::ATTR_NAME_VOLUMES_TO_CREATE] = "3";
    arguments[DriveNames::ATTR_NAME_USEABLE_BLOCKS] = "300000";
    // Rapid initialisation is requested on purpose: the records below must show 0 all the same,
    // because there is more than one volume.
    arguments[DriveNames::ATTR_NAME_PARITY_INITIALIZATION_METHOD] = DriveNames::ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID;
    const Core::OperationReturn result = create(arguments);
    ASSERT_TRUE(result.IsSuccess());
    // For several volumes the result carries the number of the last one created.
    EXPECT_EQ(result.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER), "4");
    std::vector<std::uint32_t> units;
    for (const ReadsTest::TolkSent& command : tree.stub.sentWith(WRITE_CONFIGURATION))
        units.push_back(command.unit & 0xFFFF);
    EXPECT_EQ(units, (std::vector<std::uint32_t>{1, 3, 4}));
    const std::vector<LOGICAL_DRIVE_CONFIG> records = written();
    EXPECT_EQ(records.at(1).dwDataOffset, 1100u);
    for (const LOGICAL_DRIVE_CONFIG& record : records)
        EXPECT_EQ(record.bFastParityInitialization, 0) << "several volumes take the default initialisation";
    // 300000 blocks shared by three volumes are 100000 each, hence 12 cylinders as for a single
    // drive. Using the total for each volume would give 36.
    EXPECT_EQ(records.at(0).logicalDriveParamTable.wMaxCylinders, 100000 / (255 * 32)) << "the size is the total";
}

// Each failing step: what the result says and which commands went out.
struct StepCase {
    const char* name;
    // May be nullptr when the fault lies in the arguments alone; the test then skips the call.
    std::function<void(Bench&)> arrange;
    // Laid over plainArguments(), replacing or adding values. It cannot remove an argument, so a
    // missing one needs a test of its own.
    Arguments change;
    const char* status;
    const char* reason; // nullptr: none published
    std::vector<Command> sent;
};

// GoogleTest finds this function by the argument's type and prints the case name in failure
// messages in place of a dump of the object's bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// These lists must stay above STEP_CASES. Objects in one source file are initialised in order of
// definition, and the table copies them while it is being built.
const std::vector<Command> READ_ONLY = {{READ_CONFIGURATION, 0}};
const std::vector<Command> READ_AND_IDENTIFY = {{READ_CONFIGURATION, 0}, {IDENTIFY, 0}};

// The sent lists show the order of the checks. Bad strip sizes and sectors are refused before any
// command; the volume count and the size are judged only after the identification. For the size,
// 32639 is one block short of four cylinders, 4 x 8160 = 32640. A reply cut to 4 bytes counts as a
// failed step, just like a command that fails.
const StepCase STEP_CASES[] = {
    {"TheFirstReadFails", [](Bench& t) { t.tree.stub.fail(CONTROLLER_HANDLE, READ_CONFIGURATION); }, {},
     Status::ATTR_VALUE_STATUS_FAILURE, nullptr, READ_ONLY},
    {"TheNumberAlreadyHasDrives",
     [](Bench& t) {
         LOGICAL_DRIVE_CONFIG taken{};
         // A nonzero count of assigned drives marks number 0 as configured on the controller
         // although the tree knows no such drive. The creation stops there rather than write over
         // it.
         taken.wAssignedDrives = 2;
         t.answerRecord(0, taken);
     },
     {}, Status::ATTR_VALUE_STATUS_FAILURE, CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_DRIVES, READ_ONLY},
    {"TheFirstReadIsShort", [](Bench& t) { t.tree.stub.answer(CONTROLLER_HANDLE, READ_CONFIGURATION, ReadsTest::StubReply::underrun(4)); }, {},
     Status::ATTR_VALUE_STATUS_FAILURE, nullptr, READ_ONLY},
    {"TheIdentificationFails", [](Bench& t) { t.tree.stub.fail(CONTROLLER_HANDLE, IDENTIFY); }, {},
     Status::ATTR_VALUE_STATUS_FAILURE, nullptr, READ_AND_IDENTIFY},
    {"TheIdentificationIsShort", [](Bench& t) { t.tree.stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::StubReply::underrun(4)); }, {},
     Status::ATTR_VALUE_STATUS_FAILURE, nullptr, READ_AND_IDENTIFY},
    {"TheWriteFails", [](Bench& t) { t.tree.stub.fail(CONTROLLER_HANDLE, WRITE_CONFIGURATION); }, {},
     Status::ATTR_VALUE_STATUS_FAILURE, Interface::ConfigMod::Array::ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR,
     {{READ_CONFIGURATION, 0}, {IDENTIFY, 0}, {WRITE_CONFIGURATION, 0}}},
    {"TooSmall", nullptr, {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "32639"}}, Status::ATTR_VALUE_STATUS_FAILURE,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL, READ_AND_IDENTIFY},
    {"TooBig", nullptr, {{DriveNames::ATTR_NAME_USEABLE_BLOCKS, "99000000"}}, Status::ATTR_VALUE_STATUS_FAILURE,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG, READ_AND_IDENTIFY},
    {"NoVolumes", nullptr, {{CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "0"}}, Status::ATTR_VALUE_STATUS_FAILURE,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL, READ_AND_IDENTIFY},
    {"TooManyVolumes", nullptr, {{CreationNames::ATTR_NAME_VOLUMES_TO_CREATE, "33"}}, Status::ATTR_VALUE_STATUS_FAILURE,
     CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG, READ_AND_IDENTIFY},
    {"NoStripSize", nullptr, {{DriveNames::ATTR_NAME_STRIPE_SIZE, ""}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, nullptr, {}},
    {"ZeroSectors", nullptr, {{DriveNames::ATTR_NAME_SECTORS, "0"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, nullptr, {}},
};

// Joins the fixture with the case parameter, so the test body can use the bench directly and pass
// itself to arrange as a Bench.
struct CreationStep : Creation, ::testing::WithParamInterface<StepCase> {};

TEST_P(CreationStep, StopsWithItsFailureAndSendsNothingMore)
{
    const StepCase& c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    Arguments arguments = plainArguments();
    for (const auto& [name, value] : c.change)
        arguments[name] = value;
    const Core::OperationReturn result = create(arguments);
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), c.status);
    // A reason that was not published reads as an empty string, so nullptr in the table is
    // compared as "".
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason != nullptr ? c.reason : "");
    EXPECT_FALSE(result.HasAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_EQ(commands(), c.sent);
}

// The names in the table become part of the test names, so they have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CreationStep, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(Creation, AFailedWriteKeepsNoCommandFigures)
{
    tree.stub.fail(CONTROLLER_HANDLE, WRITE_CONFIGURATION);
    const Core::OperationReturn result = create(plainArguments());
    // A failed write is reported by status and reason only. The result carries no SCSI sense key
    // of the command.
    EXPECT_FALSE(result.HasAttribute(Status::ATTR_NAME_SCSI_SENSE_KEY));
}

TEST_F(Creation, AMissingArgumentIsNamed)
{
    Arguments arguments = plainArguments();
    arguments.erase(DriveNames::ATTR_NAME_STRIPE_SIZE);
    const Core::OperationReturn result = create(arguments);
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME), DriveNames::ATTR_NAME_STRIPE_SIZE);
    // The arguments are checked before the first command, so here the stub must have recorded
    // nothing at all, cache commands included.
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// Volumes the controller took before a later one failed are named, and stay.
TEST_F(Creation, APartialCreationNamesTheVolumesThatExist)
{
    addLogicalDrives({0, 2});
    // The fault applies to number 3 only. The volumes would be 1, 3 and 4: number 1 is written,
    // the write of 3 fails and 4 is never tried, which makes two writes.
    tree.stub.fail(CONTROLLER_HANDLE, WRITE_CONFIGURATION, 3);
    Arguments arguments = plainArguments();
    arguments[CreationNames::ATTR_NAME_VOLUMES_TO_CREATE] = "3";
    arguments[DriveNames::ATTR_NAME_USEABLE_BLOCKS] = "300000";
    const Core::OperationReturn result = create(arguments);
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_CREATED_DRIVE_NUMBERS), "1");
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_FAILED_CREATION_STEP),
              CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_NEXT_VOLUME);
    EXPECT_EQ(tree.stub.sentWith(WRITE_CONFIGURATION).size(), 2u);
}

// A volume the controller took but cannot read back stays, with no reason named.
TEST_F(Creation, AFailedReadBackEndsTheVolumesThere)
{
    addLogicalDrives({0, 2});
    // Number 3 is still written although its reads fail, so a later volume is written without a
    // read of its own number beforehand. The read-back is where the fault shows, and by then both
    // 1 and 3 exist.
    tree.stub.fail(CONTROLLER_HANDLE, READ_CONFIGURATION, 3);
    Arguments arguments = plainArguments();
    arguments[CreationNames::ATTR_NAME_VOLUMES_TO_CREATE] = "3";
    arguments[DriveNames::ATTR_NAME_USEABLE_BLOCKS] = "300000";
    const Core::OperationReturn result = create(arguments);
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_FALSE(result.HasAttribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_CREATED_DRIVE_NUMBERS), "1,3");
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_FAILED_CREATION_STEP),
              CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_READ_BACK);
    EXPECT_EQ(tree.stub.sentWith(WRITE_CONFIGURATION).size(), 2u);
}

// The cache use of the drive the controller just took cannot be set: the drive stays, the
// result names it and the step, and no later step runs. A cache record that came back short
// is not written back.
TEST(CreationCacheStep, AFailedCacheStepNamesTheDriveThatExists)
{
    // The text of a pair is more than a label: the last check compares it with "write fails" to
    // choose the expected number of cache writes, so both have to be renamed together.
    const std::vector<std::pair<const char*, std::function<void(Bench&)>>> faults = {
        {"read fails", [](Bench& t) { t.tree.stub.fail(CONTROLLER_HANDLE, READ_CACHE_CONFIGURATION); }},
        {"read is short", [](Bench& t) { t.tree.stub.answer(CONTROLLER_HANDLE, READ_CACHE_CONFIGURATION, ReadsTest::StubReply::underrun(4)); }},
        {"write fails", [](Bench& t) { t.tree.stub.fail(CONTROLLER_HANDLE, WRITE_CACHE_CONFIGURATION); }},
    };
    for (const auto& [fault, arrange] : faults) {
        Bench bench;
        arrange(bench);
        const Core::OperationReturn result = bench.create(plainArguments());
        EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE) << fault;
        EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_CREATED_DRIVE_NUMBERS), "0") << fault;
        EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_FAILED_CREATION_STEP),
                  CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_CACHE_SETTING) << fault;
        // The missing second read shows that the cache step comes after the write and before the
        // read-back.
        EXPECT_EQ(bench.commands(), (std::vector<Command>{{READ_CONFIGURATION, 0}, {IDENTIFY, 0}, {WRITE_CONFIGURATION, 0}}))
            << fault << ": no read-back, no other volume";
        EXPECT_EQ(bench.tree.stub.sentWith(WRITE_CACHE_CONFIGURATION).size(), std::string(fault) == "write fails" ? 1u : 0u) << fault;
    }
}

// With alignment support the next volume starts on the array's alignment and must still fit.
TEST_F(Creation, AVolumeThatNoLongerFitsEndsTheCreation)
{
    // The flag is global to the process. It is cleared straight after create(), before any check,
    // so that a failing assertion cannot leave it on for later tests.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = true;
    // The size is in bytes: 1048576 / 512 = 2048 blocks, which is 2^11 and gives the 11 expected
    // in the record.
    publish(*tree.array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "1048576");
    LOGICAL_DRIVE_CONFIG first{};
    // The read-back puts the end of the first volume at block 999000. The next multiple of 2048 is
    // 999424, and from there the second volume of 100000 blocks no longer fits on the drives.
    first.dwBlocksPerDrive = 999000;
    answerRecord(0, first);
    Arguments arguments = plainArguments();
    arguments[CreationNames::ATTR_NAME_VOLUMES_TO_CREATE] = "2";
    arguments[DriveNames::ATTR_NAME_USEABLE_BLOCKS] = "200000";
    const Core::OperationReturn result = create(arguments);
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false;
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON),
              CreationNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ALL_VOLUMES_CREATED);
    // The first volume is kept and named; the second is refused before its record is sent, so only
    // one write is recorded.
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_CREATED_DRIVE_NUMBERS), "0");
    ASSERT_EQ(written().size(), 1u);
    EXPECT_EQ(written()[0].bLogicalDriveAlignment, 11) << "1 MiB is 2^11 blocks";
}

// A level without fault tolerance on an empty array gives up its spares, but only once the
// controller holds the new drive.
TEST_F(Creation, SparesAreReleasedOnlyAfterTheDriveIsCreated)
{
    giveSpare(5);
    Arguments arguments = plainArguments();
    arguments[DriveNames::ATTR_NAME_RAID] = DriveNames::ATTR_VALUE_RAID_0;
    // This is the size refused in the TooBig case, so the creation ends before the write and the
    // spare must still be in both the map and the association.
    arguments[DriveNames::ATTR_NAME_USEABLE_BLOCKS] = "99000000";
    EXPECT_FALSE(create(arguments).IsSuccess());
    EXPECT_TRUE(tree.array->HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE));
    EXPECT_TRUE(tree.array->getSpareDriveMap().isDriveSet(5));

    // A second bench starts with its spare in place and without earlier commands. The arguments
    // still ask for RAID 0; only the size changes.
    Bench again;
    again.giveSpare(5);
    arguments[DriveNames::ATTR_NAME_USEABLE_BLOCKS] = "100000";
    ASSERT_TRUE(again.create(arguments).IsSuccess());
    EXPECT_FALSE(again.tree.array->HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE));
    EXPECT_FALSE(again.tree.array->getSpareDriveMap().isDriveSet(5));
    EXPECT_EQ(again.spare->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    EXPECT_EQ(again.written().at(0).pbBigSpareAssignmentMap[0], 0) << "the record's spare map stays as read";
}

TEST_F(Creation, SparesOfAFaultTolerantDriveAreWrittenIntoTheRecord)
{
    // Drive 0 is in use, so the new one gets number 1; written().at(0) is still the first record
    // sent.
    addLogicalDrives({0});
    giveSpare(5);
    const Core::OperationReturn result = create(plainArguments());
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Status::ATTR_NAME_STATUS).c_str();
    // Physical drive 5 is bit 5 of the first byte, 1 << 5 = 0x20.
    EXPECT_EQ(written().at(0).pbBigSpareAssignmentMap[0], 0x20);
    EXPECT_TRUE(tree.array->HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE));
}

TEST_F(Creation, VisibilityFollowsTheArgument)
{
    struct Case {
        const char* visible; // nullptr: not given
        std::uint8_t sensed;
        std::uint8_t sent;
    };
    // Only bit 1 follows the argument. Visible clears it and keeps bit 0, so 0x03 becomes 0x01;
    // not visible sets it, so 0x00 becomes 0x02. Without the argument the sensed 0x02 is sent back
    // unchanged.
    for (const Case& c : {Case{nullptr, 0x02, 0x02}, Case{CreationNames::ATTR_VALUE_VOLUME_VISIBLE_TRUE, 0x03, 0x01},
                          Case{CreationNames::ATTR_VALUE_VOLUME_VISIBLE_FALSE, 0x00, 0x02}}) {
        Bench fresh;
        LOGICAL_DRIVE_CONFIG sensed{};
        sensed.bBIOSDisableFlag = c.sensed;
        fresh.answerRecord(0, sensed);
        Arguments arguments = plainArguments();
        if (c.visible != nullptr)
            arguments[CreationNames::ATTR_NAME_VOLUME_VISIBLE] = c.visible;
        ASSERT_TRUE(fresh.create(arguments).IsSuccess());
        EXPECT_EQ(fresh.written().at(0).bBIOSDisableFlag, c.sent);
    }
}

// The data logical drive a caching volume serves is checked before anything is written.
TEST_F(Creation, ACachingVolumeForAnUnsuitableDriveWritesNothing)
{
    const auto cached = tree.addLogicalDrive(3, 0x5003);
    publish(*cached, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    // The drive is of the right type, data, but already has a caching association as primary,
    // which is what makes it unsuitable.
    publish(*cached, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    Arguments arguments = plainArguments();
    // The data drive is named by its unique ID, read from the drive itself so that the argument is
    // sure to match an existing one.
    arguments[DriveNames::ATTR_NAME_PRIMARY_LUN_TO_CACHE] = cached->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str();
    const Core::OperationReturn result = create(arguments, new CachingCreate(true));
    EXPECT_EQ(result.GetValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_TRUE(tree.stub.sentWith(WRITE_CONFIGURATION).empty());
}

// A controller of more than 128 physical drives keeps the data drives in the extended home
// that the sensed record names; the 16-byte home is cleared.
TEST(CreationOperation, ManyDrivesGoToTheExtendedHome)
{
    constexpr std::uint16_t EXTENDED_HOME = 300;
    // Bench is not used here because this case needs a larger controller. The array holds drives
    // 0, 1 and 200, the last being beyond what a 16-byte map of 128 bits can hold.
    ReadsTest::DriveTree tree(true, 32, 256, {0, 1, 200});
    publish(*tree.controller, Interface::StorageMod::ArrayController::ATTR_NAME_STATUS,
            Interface::StorageMod::ArrayController::ATTR_VALUE_STATUS_OK);
    CreationTest::makeCreateable(*tree.array);
    ReadsTest::ControllerStub stub;
    LOGICAL_DRIVE_CONFIG sensed{};
    sensed.wOffsetToExtendedDriveAssignmentMap = EXTENDED_HOME;
    // The spare map starts right behind the drive map, whose 32 bytes hold 256 bits, so the two do
    // not overlap.
    sensed.wOffsetToExtendedSpareAssignmentMap = EXTENDED_HOME + 32;
    // The sensed map is filled with ones so that the zeros expected below prove that it is cleared
    // and not merely left alone.
    std::memset(sensed.pbBigDriveAssignmentMap, 0xFF, sizeof sensed.pbBigDriveAssignmentMap);
    stub.answer(CONTROLLER_HANDLE, READ_CONFIGURATION, ReadsTest::bytesOf(sensed));
    Operations::WriteCreateLogicalDrive* operation = new Operations::WriteCreateLogicalDrive;
    Arguments arguments = plainArguments();
    arguments[DriveNames::ATTR_NAME_RAID] = DriveNames::ATTR_VALUE_RAID_5;
    for (const auto& [name, value] : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name.c_str()), Core::AttributeValue(value.c_str()))));
    const Core::OperationReturn result = ReadsTest::perform(*tree.array, operation);
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Status::ATTR_NAME_STATUS).c_str() << " "
                                    << result.GetValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON).c_str() << " " << stub.tolk.size();
    const std::vector<ReadsTest::TolkSent> written = stub.sentWith(WRITE_CONFIGURATION);
    ASSERT_EQ(written.size(), 1u);
    // Looked at as raw bytes, since the extended map lies at an offset given by the record and not
    // in a named field.
    const Bytes& record = written[0].data;
    ASSERT_GE(record.size(), EXTENDED_HOME + 32u);
    EXPECT_EQ(record[EXTENDED_HOME], 0x03);
    // Drive 200 is byte 200 / 8 = 25 of the map and bit 200 % 8 = 0, so byte 325 of the record
    // must be 1.
    EXPECT_EQ(record[EXTENDED_HOME + 200 / 8], 1 << (200 % 8));
    // Bytes 98 to 113 are the 16-byte home.
    for (std::size_t byte = 98; byte < 114; ++byte)
        EXPECT_EQ(record[byte], 0) << byte;
}

TEST(CreationOperation, NameTypeAndFilter)
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteCreateLogicalDrive);
    // The operation's name is defined among the Array names, unlike its argument names, which come
    // from the LogicalDrive ones.
    EXPECT_EQ(operation->GetName(), Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    EXPECT_EQ(operation->GetType(), Core::DeviceOperation::TYPE_WRITE);
}

}  // namespace
