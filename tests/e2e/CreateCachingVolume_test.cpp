#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StovaneProcess.h"
#include "cli/TextWrap.h"
#include "support/TempDirectory.h"

// "create type=ldcache" run by the built program on copies of two machines with a
// solid-state caching controller in slot 6: one with unassigned solid-state drives and no
// caching array, one whose array B already caches logical drive 1. What it prints, its exit
// status, and what it leaves in the machine file.
namespace {

using E2E::Launch;
using E2E::RunResult;
using E2E::contentOf;
using E2E::run;

const std::string LDCACHE_DATA = std::string(STOVANE_TEST_DATA) + "/ldcache/";
const std::string WITHOUT_CACHING_ARRAY = LDCACHE_DATA + "machine.json";
const std::string WITH_CACHING_ARRAY = std::string(STOVANE_TEST_DATA) + "/volumes/caching.json";

std::string error(const std::string& message) { return "\n" + wrapText(message, "Error: ", MESSAGE_WIDTH) + "\n\n"; }

const std::string UNSUPPORTED =
    error("This operation is not supported with the current configuration. Use the \"show\" command on devices to "
          "show additional details about the configuration.");
const std::string CACHE_ARRAY_EXISTS =
    error("A Cache Array already exists. A new Cache LUN may be created on the existing Cache Array.");

// A copy of one machine that the runs of one test use, with the program's lock files beside it.
class CreateCachingVolumeTest : public ::testing::Test {
protected:
    void useMachine(const std::string& source)
    {
        std::filesystem::copy_file(source, machine(), std::filesystem::copy_options::overwrite_existing);
    }
    std::string machine() const { return m_folder.file("machine.json"); }
    std::string machineText() const { return contentOf(machine()); }

    RunResult stovane(const std::string& commands) const
    {
        return run(Launch{{commands},
                          {"REVEVAD_SIMULATION=" + machine(), "ZAMXE_LOCK_FILES_DIR=" + m_folder.path().string()}});
    }

private:
    TestSupport::TempDirectory m_folder{"stovane-ldcache"};
};

struct Refusal {
    const char* name;
    const std::string* machine;
    const char* command;
    std::string output;
    int status;
};

const Refusal REFUSALS[] = {
    {"ControllerWithoutDrives", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache datald=1",
     error("If no drives are specified, you must specify the Cache Array as the target"), 1},
    {"DriveThatDoesNotExist", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:9 datald=1",
     error("Cannot create array. Cannot add physical drive 1I:1:9"), 1},
    {"MalformedDriveRange", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4-1I:1 datald=1",
     error("Invalid physical drive syntax: 1I:1:4-1I:1"), 1},
    {"DataLdWithALetter", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4 datald=x1",
     error("Invalid parameters. \"datald=x1\""), 1},
    {"UnknownDriveType", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4 drivetype=floppy",
     error("Invalid parameters. floppy"), 1},
    {"DrivesOnAnArray", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 array A create type=ldcache drives=1I:1:4 datald=1",
     error("If you target an array when creating a logical drive, you cannot specify any physical drive parameters. "
           "This is because the logical drive will be created using the physical drives contained in the array."),
     1},
    {"DrivesAndDriveTypeQueries", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=? drivetype=?",
     "\n\"drives\" Available options are:\n\nSolid State SAS\n   physicaldrive 1I:1:4\n   physicaldrive 1I:1:5\n"
     "\nSolid State SATA\n   physicaldrive 1I:1:6\n\n"
     "\n\"drivetype\" Available options are:\n   Solid State SAS\n   Solid State SATA\n\n",
     0},
    {"DrivesQueryOfOneDriveType", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=? drivetype=ss_sata",
     "\n\"drives\" Available options are:\n\nSolid State SATA\n   physicaldrive 1I:1:6\n\n", 0},
    {"DriveMixing", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4,1I:1:6 datald=1",
     error("Could not add drive physicaldrive 1I:1:6 due to drive mixing."), 1},
    {"DriveTheCreationDoesNotOffer", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:1 datald=1",
     error("Invalid drive specified: physicaldrive 1I:1:1"), 1},
    {"ArrayOtherThanTheCachingArray", &WITH_CACHING_ARRAY, "ctrl slot=6 array A create type=ldcache datald=3",
     CACHE_ARRAY_EXISTS, 1},
    {"DrivesOfAnotherArrayThanTheCachingArray", &WITH_CACHING_ARRAY,
     "ctrl slot=6 create type=ldcache drives=1I:1:1,1I:1:2,1I:1:3 datald=3", CACHE_ARRAY_EXISTS, 1},
    {"DrivesOfNoArray", &WITH_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4 datald=3",
     error("Invalid drive(s) specifed."), 1},
    {"DataLdQueryListsTheUncachedDataLogicalDrives", &WITH_CACHING_ARRAY,
     "ctrl slot=6 array B create type=ldcache datald=?", "\nAvailable options are:\n\n\t3\n", 0},
    {"MissingDataLd", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache",
     error("Invalid parameters. \"datald\" \nAvailable options are:\n\n\t3"), 1},
};

class CreateCachingVolumeRefusals : public CreateCachingVolumeTest, public ::testing::WithParamInterface<Refusal> {};

// Nothing is created: the machine file stays byte for byte as it was.
TEST_P(CreateCachingVolumeRefusals, PrintAndLeaveTheMachineAlone)
{
    const Refusal& c = GetParam();
    useMachine(*c.machine);
    const std::string before = machineText();
    const RunResult result = stovane(c.command);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(machineText(), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, CreateCachingVolumeRefusals, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

} // namespace
