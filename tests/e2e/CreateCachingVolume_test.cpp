/*
 * Runs the creation of caching logical drives against a private copy of a machine file and
 * compares output, status and file with what is expected. Two tables feed the parameterized tests:
 * one of commands that must leave the file alone, one of commands that must create a caching
 * volume. Each test first picks its machine with useMachine, then runs the program, which finds
 * the copy through an environment variable. A last test chains a creation and a query on the same
 * copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

// "create type=ldcache" run by the built program on copies of two machines with a
// solid-state caching controller in slot 6: one with unassigned solid-state drives and no
// caching array, one whose array B already caches logical drive 1. What it prints, its exit
// status, what it leaves in the machine file and what the next process shows.
namespace {

using E2E::Launch;
using E2E::RunResult;
using E2E::contentOf;
using E2E::run;
using nlohmann::json;

const std::string LDCACHE_DATA = std::string(STOVANE_TEST_DATA) + "/ldcache/";
const std::string WITHOUT_CACHING_ARRAY = LDCACHE_DATA + "machine.json";
const std::string WITH_CACHING_ARRAY = std::string(STOVANE_TEST_DATA) + "/volumes/caching.json";

// The full output of a successful creation; the creation tests compare with it exactly, so nothing
// may be printed before or after it.
const std::string CACHING_NOTE =
    "\n"
    "QV VantisCache is currently enabled on this controller and certain operations\n"
    "are not available until QV VantisCache is disabled. These operations include,\n"
    "but are not limited to expansion, migration, creation, and heal array. To\n"
    "disable QV VantisCache, delete the QV VantisCache array on the controller.\n"
    "\n";
// Shared by the read limit query and the refused write limit. This and the next constant must stay
// above REFUSALS, which copies their text while the file's globals are initialized in order of
// definition.
const std::string COMMAND_LIMIT_RANGE = "   Max: 64\n   Min: 0\n";
const std::string CACHE_ARRAY_EXISTS =
    "\n"
    "Error: A Cache Array already exists. A new Cache LUN may be created on the\n"
    "       existing Cache Array.\n"
    "\n";

// A copy of one machine that the runs of one test use, with the program's lock files beside it.
class CreateCachingVolumeTest : public ::testing::Test {
protected:
    // Has to be called before stovane or machineText, because the fixture starts without a machine
    // file. It overwrites, so a second call puts the copy back to its source.
    void useMachine(const std::string& source)
    {
        std::filesystem::copy_file(source, machine(), std::filesystem::copy_options::overwrite_existing);
    }
    std::string machine() const { return m_folder.file("machine.json"); }
    std::string machineText() const { return contentOf(machine()); }

    RunResult stovane(const std::string& commands) const
    {
        // The whole command text goes in as one argument. The environment variable points the
        // program at the copy, so the machines in the test data stay as they are.
        return run(Launch{{commands},
                          {"REVEVAD_SIMULATION=" + machine()}});
    }

private:
    // A member of the fixture, which gtest builds anew for each test, so the rows of the tables do
    // not share a machine file.
    TestSupport::TempDirectory m_folder{"stovane-ldcache"};
};

// One command that must not write, either a refusal or a query. The machine is a pointer to one of
// the two path constants, and the name becomes part of the test's name, so it must be unique in
// the table and made of letters and digits.
struct Refusal {
    const char* name;
    const std::string* machine;
    const char* command;
    std::string output;
    int status;
};

// Found by gtest through the argument's namespace; a failing row is then reported by its name
// instead of a dump of its bytes.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

// The rows depend on the two machines. Without a caching array, 1I:1:4 and 1I:1:5 are unassigned
// SAS drives and 1I:1:6 is SATA, so 4 with 6 is refused as mixing. With one, 4 and 5 together name
// the caching array, while 4 alone is refused. Status does not follow from the output's kind:
// raid=5 gets the same list and status 0 as raid=?, whereas size=1, below the minimum of 1024,
// gets 1. The write limit 65 is one above the maximum of 64.
const Refusal REFUSALS[] = {
    {"ControllerWithoutDrives", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache datald=1",
     "\n"
     "Error: If no drives are specified, you must specify the Cache Array as the\n"
     "       target\n"
     "\n", 1},
    {"DriveThatDoesNotExist", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:9 datald=1",
     "\n"
     "Error: Cannot create array. Cannot add physical drive 1I:1:9\n"
     "\n", 1},
    {"MalformedDriveRange", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4-1I:1 datald=1",
     "\nError: Invalid physical drive syntax: 1I:1:4-1I:1\n\n", 1},
    {"DataLdWithALetter", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4 datald=x1",
     "\nError: Invalid parameters. \"datald=x1\"\n\n", 1},
    {"UnknownDriveType", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4 drivetype=floppy",
     "\nError: Invalid parameters. floppy\n\n", 1},
    {"DrivesOnAnArray", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 array A create type=ldcache drives=1I:1:4 datald=1",
     "\n"
     "Error: If you target an array when creating a logical drive, you cannot specify\n"
     "       any physical drive parameters. This is because the logical drive will be\n"
     "       created using the physical drives contained in the array.\n"
     "\n",
     1},
    {"DrivesAndDriveTypeQueries", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=? drivetype=?",
     "\n\"drives\" Available options are:\n\nSolid State SAS\n   physicaldrive 1I:1:4\n   physicaldrive 1I:1:5\n"
     "\nSolid State SATA\n   physicaldrive 1I:1:6\n\n"
     "\n\"drivetype\" Available options are:\n   Solid State SAS\n   Solid State SATA\n\n",
     0},
    {"DrivesQueryOfOneDriveType", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=? drivetype=ss_sata",
     "\n\"drives\" Available options are:\n\nSolid State SATA\n   physicaldrive 1I:1:6\n\n", 0},
    {"DriveMixing", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4,1I:1:6 datald=1",
     "\n"
     "Error: Could not add drive physicaldrive 1I:1:6 due to drive mixing.\n"
     "\n", 1},
    {"DriveTheCreationDoesNotOffer", &WITHOUT_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:1 datald=1",
     "\nError: Invalid drive specified: physicaldrive 1I:1:1\n\n", 1},
    {"ArrayOtherThanTheCachingArray", &WITH_CACHING_ARRAY, "ctrl slot=6 array A create type=ldcache datald=3",
     CACHE_ARRAY_EXISTS, 1},
    {"DrivesOfAnotherArrayThanTheCachingArray", &WITH_CACHING_ARRAY,
     "ctrl slot=6 create type=ldcache drives=1I:1:1,1I:1:2,1I:1:3 datald=3", CACHE_ARRAY_EXISTS, 1},
    {"DrivesOfNoArray", &WITH_CACHING_ARRAY, "ctrl slot=6 create type=ldcache drives=1I:1:4 datald=3",
     "\nError: Invalid drive(s) specifed.\n\n", 1},
    {"DataLdQueryListsTheUncachedDataLogicalDrives", &WITH_CACHING_ARRAY,
     "ctrl slot=6 array B create type=ldcache datald=?", "\nAvailable options are:\n\n\t3\n", 0},
    {"DataLdQueryAfterAdoptingTheCachingArray", &WITH_CACHING_ARRAY,
     "ctrl slot=6 create type=ldcache drives=1I:1:4,1I:1:5 datald=?", "\nAvailable options are:\n\n\t3\n", 0},
    {"DataLdAlreadyCached", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache datald=1",
     "\n"
     "Error: This operation is not supported with the current configuration. Use the \n"
     "       \"show\" command on devices to show additional details about the\n"
     "       configuration.\n"
     "Reason: Already Cached\n"
     "\n",
     1},
    {"RaidQuery", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache datald=3 raid=?",
     "\n\"raid\" Available options are:\n\n\t0\n", 0},
    {"RaidNotOffered", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache datald=3 raid=5",
     "\n\"raid\" Available options are:\n\n\t0\n", 0},
    {"SizeQuery", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache datald=3 size=?",
     "\n\"size\" Available options are:\n   Max: 95367 (Units in MB)\n   Min: 1024 (Units in MB)\n", 0},
    {"SizeBelowTheMinimum", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache datald=3 size=1",
     "\n"
     "Error: Invalid parameters. \"size\" Value must be between 1024 and 95367\n"
     "\n", 1},
    {"SizeWithALetter", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache datald=3 size=12x",
     "\nError: Invalid parameters. \"size=12x\"\n\n", 1},
    {"ReadLimitQueryEndsTheCommand", &WITH_CACHING_ARRAY,
     "ctrl slot=6 array B create type=ldcache datald=3 maxlureadcmds=?",
     "\n\"maxlureadcmds\" Available options are:\n" + COMMAND_LIMIT_RANGE, 0},
    {"RefusedWriteLimitEndsTheCommand", &WITH_CACHING_ARRAY,
     "ctrl slot=6 array B create type=ldcache datald=3 maxluwritecmds=65",
     "\nError: Invalid parameters. \"maxluwritecmds=65\"\n\n\"maxluwritecmds\" Available options are:\n" +
         COMMAND_LIMIT_RANGE + "\n",
     1},
    {"MissingDataLd", &WITH_CACHING_ARRAY, "ctrl slot=6 array B create type=ldcache",
     "\n"
     "Error: Invalid parameters. \"datald\" \n"
     "       Available options are:\n"
     "       \n"
     "       \t3\n"
     "\n", 1},
};

// Joins the fixture's helpers with a table row as parameter; the creations below do the same with
// their own row type, so each table has its own suite.
class CreateCachingVolumeRefusals : public CreateCachingVolumeTest, public ::testing::WithParamInterface<Refusal> {};

// Nothing is created: the machine file stays byte for byte as it was.
TEST_P(CreateCachingVolumeRefusals, PrintAndLeaveTheMachineAlone)
{
    const Refusal& c = GetParam();
    useMachine(*c.machine);
    // Read after the machine is put in place and before the command runs, so the comparison covers
    // this command alone.
    const std::string before = machineText();
    const RunResult result = stovane(c.command);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(machineText(), before);
}

// Names each test after its row, not its index, so inserting a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Commands, CreateCachingVolumeRefusals, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The machine file without the signatures of the logical drives' records, which a new
// logical drive takes from the clock.
json withoutSignatures(const std::string& text)
{
    json machine = json::parse(text);
    // The loops go by reference because the erasure has to reach the machine that is returned. A
    // controller without arrays gets a null entry here and the loop over it runs zero times; both
    // sides of the comparison pass through this function, so they are treated alike.
    for (json& controller : machine["controllers"]) {
        for (json& array : controller["arrays"]) {
            for (json& logicalDrive : array["logicalDrives"]) {
                // Without this check the subscript would add a null record to a drive that has
                // none, and erasing a key from null throws. Only the signature goes; the rest of
                // the record is still compared.
                if (logicalDrive.contains("record")) {
                    logicalDrive["record"].erase("signature");
                }
            }
        }
    }
    return machine;
}

// One command that must succeed. The result is a file name without its ending:
// "after-caching-volume" stands for both after-caching-volume.json and after-caching-volume.txt.
struct Creation {
    const char* name;
    const std::string* machine;
    const char* command;
    const char* result;  // the machine file and, with ".txt", the next process's "show config"
};

void PrintTo(const Creation& c, std::ostream* out) { *out << c.name; }

// Three rows share one result on purpose. Naming array B and naming exactly its drives must end in
// the same machine, and so must a creation with command limits, 64 being the highest accepted,
// which means the limits leave no trace in the file. The first row gives neither raid nor size, so
// its files pin the defaults.
const Creation CREATIONS[] = {
    {"CachingArrayAndCachingLogicalDriveOfTheDefaultLevelAndSize", &WITHOUT_CACHING_ARRAY,
     "ctrl slot=6 create type=ldcache drives=1I:1:4,1I:1:5 datald=1", "after-caching-volume"},
    {"SecondCachingLogicalDriveOnTheCachingArray", &WITH_CACHING_ARRAY,
     "ctrl slot=6 array B create type=ldcache datald=3 size=2000 raid=0", "after-second-cache-lun"},
    {"SecondCachingLogicalDriveOnTheAdoptedCachingArray", &WITH_CACHING_ARRAY,
     "ctrl slot=6 create type=ldcache drives=1I:1:4,1I:1:5 datald=3 size=2000 raid=0", "after-second-cache-lun"},
    {"CommandLimitsInTheRangeTheAnswersShow", &WITH_CACHING_ARRAY,
     "ctrl slot=6 array B create type=ldcache datald=3 size=2000 raid=0 maxlureadcmds=16 maxluwritecmds=64",
     "after-second-cache-lun"},
};

class CreateCachingVolumeCreations : public CreateCachingVolumeTest, public ::testing::WithParamInterface<Creation> {};

// The caching note alone; the machine file keeps the new caching volume, which the next
// process shows.
TEST_P(CreateCachingVolumeCreations, KeepTheCachingVolumeInTheMachine)
{
    const Creation& c = GetParam();
    useMachine(*c.machine);
    const RunResult creation = stovane(c.command);
    EXPECT_EQ(creation.output, CACHING_NOTE);
    EXPECT_EQ(creation.status, 0);
    // Compares parsed JSON, so layout and key order are free here, unlike the refusals, which
    // compare the text. Both sides lose their signatures, as the stored one can never match a new
    // one.
    EXPECT_EQ(withoutSignatures(machineText()), withoutSignatures(contentOf(LDCACHE_DATA + c.result + ".json")));
    // A separate run that has only the file to go by, so it shows that what was written can be
    // read back.
    const RunResult shown = stovane("ctrl slot=6 show config");
    EXPECT_EQ(shown.output, contentOf(LDCACHE_DATA + c.result + ".txt"));
    EXPECT_EQ(shown.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, CreateCachingVolumeCreations, ::testing::ValuesIn(CREATIONS),
                         [](const ::testing::TestParamInfo<Creation>& info) { return info.param.name; });

// A data logical drive takes one caching logical drive: once it has it, it is no candidate.
TEST_F(CreateCachingVolumeTest, TheCachedDriveIsNoLongerACandidate)
{
    useMachine(WITHOUT_CACHING_ARRAY);
    // Makes array B, which the query below targets, and gives logical drive 1 its cache. ASSERT
    // stops here on failure, since the query would then say nothing about a cached drive.
    ASSERT_EQ(stovane("ctrl slot=6 create type=ldcache drives=1I:1:4,1I:1:5 datald=1").status, 0);
    // Taken after the creation, so it is the query that must not write.
    const std::string before = machineText();
    const RunResult query = stovane("ctrl slot=6 array B create type=ldcache datald=?");
    // With no candidate left, the heading stands without entries and the query still succeeds; a
    // remaining drive would follow as a tab and its number, as the 3 does in the table above.
    EXPECT_EQ(query.output, "\nAvailable options are:\n\n");
    EXPECT_EQ(query.status, 0);
    EXPECT_EQ(machineText(), before);
}

} // namespace
