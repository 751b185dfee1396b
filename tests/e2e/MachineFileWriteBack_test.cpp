#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChangingMachine.h"
#include "HeldFileLock.h"

// The write-back of a changing command: it keeps what the change does not touch (a PCI
// domain), a write the file-size limit stops is reported and leaves the machine file whole,
// and the temporary copies that killed writers left beside the
// file are removed by the next writer, never a copy that a live writer holds.
namespace {

namespace fs = std::filesystem;
using E2E::ChangingMachine;
using E2E::contains;

const std::string DEMO = std::string(STOVANE_MACHINES) + "/demo.json";
constexpr char CHANGE[] = "ctrl slot=4 modify rebuildpriority=high";

// The names in the folder that begin with the prefix.
std::vector<std::string> namesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the program with a file-size limit that holds for it alone: the limit is in force only
// while the program's process is made.
E2E::RunResult runWithFileSizeLimit(const E2E::Launch& launch, rlim_t bytes)
{
    rlimit saved{};
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    E2E::StovaneProcess process(launch);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    process.closeInput();
    E2E::RunResult result;
    result.output = process.readAll();
    result.status = process.exitStatus();
    return result;
}

// The adapters of every kind in PCI domains other than 0 keep them through the first change of
// the machine, a change of a controller.
TEST(MachineFileWriteBackTest, APciDomainIsKeptThroughAChange)
{
    const ChangingMachine copy(DEMO, "stovane-pci-domain");
    nlohmann::json machine = nlohmann::json::parse(copy.machineText());
    const std::vector<nlohmann::json::json_pointer> adapters = {
        nlohmann::json::json_pointer("/hostAdapters/0/pci"), nlohmann::json::json_pointer("/csmiAdapters/0/pci"),
        nlohmann::json::json_pointer("/fibreLibraries/0/adapters/0/pci")};
    for (std::size_t i = 0; i < adapters.size(); ++i)
        machine[adapters[i]]["domain"] = i + 1;
    std::ofstream(copy.machine(), std::ios::trunc) << machine.dump(1);
    const E2E::RunResult result = copy.stovane(CHANGE);
    EXPECT_EQ(result.status, 0) << result.output;
    const nlohmann::json written = nlohmann::json::parse(copy.machineText());
    EXPECT_EQ(written["controllers"][1]["tuning"]["rebuildPriority"], "high");
    for (std::size_t i = 0; i < adapters.size(); ++i)
        EXPECT_EQ(written[adapters[i]], machine[adapters[i]]) << adapters[i];
}

TEST(MachineFileWriteBackTest, AWriteBeyondTheFileSizeLimitIsReportedAndChangesNothing)
{
    const ChangingMachine copy(DEMO, "stovane-size-limit");
    const std::string before = copy.machineText();
    const E2E::RunResult result = runWithFileSizeLimit(copy.launch(CHANGE), 8192);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(contains(result.output, "Error: machine file " + copy.machine() +
                                            ": not written: cannot be written: File too large\n"))
        << result.output;
    EXPECT_EQ(copy.machineText(), before);
    EXPECT_EQ(namesStartingWith(fs::path(copy.machine()).parent_path(), "machine.json.tmp."),
              std::vector<std::string>{});
}

TEST(MachineFileWriteBackTest, AKilledWritersCopyGoesAndALiveWritersCopyStays)
{
    const ChangingMachine copy(DEMO, "stovane-stale-copies");
    const fs::path folder = fs::path(copy.machine()).parent_path();
    const std::vector<std::string> planted = {
        "machine.json.tmp.0123456789abcdef", // left by a killed writer
        "machine.json.tmp.fedcba9876543210", // a live writer's, held
        "machine.json.tmp.notacopy",         // not a name the writers give
        "other.json.tmp.0123456789abcdef",   // another file's copy
    };
    for (const std::string& name : planted)
        std::ofstream(folder / name) << "{\"partial\": ";
    E2E::HeldFileLock held(folder / planted[1]);
    // What is no regular file under a copy's name is not the writers' and stays.
    fs::create_symlink(folder / planted[3], folder / "machine.json.tmp.1111111111111111");
    ASSERT_EQ(::mkfifo((folder / "machine.json.tmp.2222222222222222").c_str(), 0600), 0);

    const E2E::RunResult result = copy.stovane(CHANGE);
    held.release();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(contains(copy.machineText(), "\"rebuildPriority\": \"high\""));
    EXPECT_EQ(namesStartingWith(folder, "machine.json.tmp."),
              (std::vector<std::string>{"machine.json.tmp.1111111111111111", "machine.json.tmp.2222222222222222",
                                        "machine.json.tmp.fedcba9876543210", "machine.json.tmp.notacopy"}));
    EXPECT_TRUE(fs::exists(folder / planted[3]));
}

} // namespace
