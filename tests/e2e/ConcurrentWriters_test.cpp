#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "HeldFileLock.h"

// Writers of one controller started at the same moment on one copy of a machine: each command
// reads a whole record from the controller, changes it and writes it back, so without the
// controller's lock between processes one writer's change is lost to another's. Every success
// must be in the final machine file, and every failure must say why.
namespace {

using Json = nlohmann::json;
using E2E::ChangingMachine;
using E2E::contains;

const std::string MACHINE = std::string(STOVANE_TEST_DATA) + "/races/one-controller-twelve-free-drives.json";
// A writer that waited for the controller's lock in vain says so.
constexpr char LOCK_REFUSAL[] = "\"Vantis Mundal in Slot 4\" is locked by another instance of ZAM";

// One process of a race: its command and whether the final machine's controller holds its change.
struct Writer {
    std::string command;
    std::function<bool(const Json& controller)> kept;
};

struct Race {
    const char* name;
    std::vector<Writer> writers;
};

void PrintTo(const Race& race, std::ostream* stream) { *stream << race.name; }

bool listed(const Json& list, const std::string& drive)
{
    return list.is_array() && std::find(list.begin(), list.end(), drive) != list.end();
}

std::string drive(int bay) { return "1I:1:" + std::to_string(bay); }

std::vector<Writer> eachDrive(int first, int last, const std::function<Writer(const std::string& drive)>& writer)
{
    std::vector<Writer> writers;
    for (int bay = first; bay <= last; ++bay)
        writers.push_back(writer(drive(bay)));
    return writers;
}

Writer blink(const std::string& drive)
{
    return {"ctrl slot=4 pd " + drive + " modify led=on",
            [drive](const Json& controller) { return listed(controller["maintenance"]["blinking"], drive); }};
}

Writer addSpare(const std::string& drive)
{
    return {"ctrl slot=4 array A add spares=" + drive,
            [drive](const Json& controller) { return listed(controller["arrays"][0]["spares"], drive); }};
}

Writer createOn(const std::string& drive)
{
    return {"ctrl slot=4 create type=ld drives=" + drive + " raid=0", [drive](const Json& controller) {
                for (const Json& array : controller["arrays"]) {
                    if (array["drives"] == Json::array({drive}))
                        return array["logicalDrives"].size() == 1;
                }
                return false;
            }};
}

Writer setting(const std::string& parameters, const std::function<bool(const Json& controller)>& kept)
{
    return {"ctrl slot=4 modify " + parameters, kept};
}

const Race RACES[] = {
    {"TenLedsOnDifferentDrives", eachDrive(3, 12, blink)},
    {"FourSparesForOneArray", eachDrive(3, 6, addSpare)},
    {"ThreeCreatesOnDifferentDrives", eachDrive(3, 5, createOn)},
    {"FiveSettingsOfOneController",
     {setting("rebuildpriority=high", [](const Json& c) { return c["tuning"]["rebuildPriority"] == "high"; }),
      setting("expandpriority=high", [](const Json& c) { return c["tuning"]["expandPriority"] == "high"; }),
      setting("surfacescandelay=7", [](const Json& c) { return c["surfaceScan"]["delay"] == 7; }),
      setting("cacheratio=50/50", [](const Json& c) { return c["cache"]["readPercent"] == 50; }),
      setting("drivewritecache=enable forced", [](const Json& c) { return c["tuning"]["driveWriteCache"] == true; })}},
    {"TwoWritersOfEveryKind", {blink(drive(3)), addSpare(drive(4)), createOn(drive(5)), blink(drive(6)),
                               addSpare(drive(7)), createOn(drive(8)),
                               setting("rebuildpriority=high", [](const Json& c) {
                                   return c["tuning"]["rebuildPriority"] == "high";
                               })}},
};

// How the writers of one run fared.
struct Outcome {
    unsigned succeeded = 0;
    unsigned lost = 0;           // succeeded, but the change is not in the machine file
    unsigned refused = 0;        // failed, saying the controller was locked
    unsigned unexplained = 0;    // failed without saying why
    std::vector<std::string> problems;
};

// Starts every writer at once on a fresh copy, waits for all of them and judges the file.
Outcome runRace(const Race& race)
{
    const ChangingMachine copy(MACHINE, "stovane-race");
    std::vector<std::unique_ptr<E2E::StovaneProcess>> processes;
    for (const Writer& writer : race.writers) {
        processes.push_back(std::make_unique<E2E::StovaneProcess>(copy.launch(writer.command)));
        processes.back()->closeInput();
    }
    std::vector<E2E::RunResult> results;
    for (const auto& process : processes) {
        const std::string output = process->readAll();
        results.push_back({process->exitStatus(), output});
    }
    const Json controller = Json::parse(copy.machineText())["controllers"][0];
    Outcome outcome;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Writer& writer = race.writers[i];
        if (results[i].status == 0) {
            ++outcome.succeeded;
            if (!writer.kept(controller)) {
                ++outcome.lost;
                outcome.problems.push_back("lost: " + writer.command);
            }
        } else if (contains(results[i].output, LOCK_REFUSAL)) {
            ++outcome.refused;
        } else {
            ++outcome.unexplained;
            outcome.problems.push_back("failed: " + writer.command + "\n" + results[i].output);
        }
    }
    return outcome;
}

class ConcurrentWritersTest : public ::testing::TestWithParam<Race> {};

TEST_P(ConcurrentWritersTest, EverySuccessIsKeptAndEveryFailureSaysWhy)
{
    const Outcome outcome = runRace(GetParam());
    EXPECT_EQ(outcome.lost, 0u);
    EXPECT_EQ(outcome.unexplained, 0u);
    for (const std::string& problem : outcome.problems)
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Races, ConcurrentWritersTest, ::testing::ValuesIn(RACES),
                         [](const ::testing::TestParamInfo<Race>& info) { return std::string(info.param.name); });

// The figures of twenty runs of each race (run with --gtest_also_run_disabled_tests).
TEST(ConcurrentWritersFigures, DISABLED_TwentyRunsOfEachRace)
{
    constexpr int RUNS = 20;
    std::cout << "| race | writers | runs | succeeded | kept | refused | unexplained |\n|---|---|---|---|---|---|---|\n";
    for (const Race& race : RACES) {
        Outcome total;
        for (int run = 0; run < RUNS; ++run) {
            const Outcome outcome = runRace(race);
            total.succeeded += outcome.succeeded;
            total.lost += outcome.lost;
            total.refused += outcome.refused;
            total.unexplained += outcome.unexplained;
        }
        std::cout << "| " << race.name << " | " << race.writers.size() << " | " << RUNS << " | " << total.succeeded
                  << " | " << total.succeeded - total.lost << " | " << total.refused << " | " << total.unexplained
                  << " |\n";
        EXPECT_EQ(total.lost, 0u) << race.name;
        EXPECT_EQ(total.unexplained, 0u) << race.name;
    }
}

// A writer that finds the controller's lock held waits the bounded time, then fails saying so,
// and the machine file stays byte for byte as it was.
TEST(ControllerLockHeldTest, AWriterGivesUpAfterTheWaitAndChangesNothing)
{
    const ChangingMachine copy(MACHINE, "stovane-held-lock");
    E2E::HeldFileLock held(copy.machine() + ".host/var/lock/stovane-controller-41433A5241434530303031.lock");
    const std::string before = copy.machineText();
    const E2E::RunResult result = copy.stovane("ctrl slot=4 pd 1I:1:3 modify led=on");
    held.release();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "\n"
                             "Error: \"Vantis Mundal in Slot 4\" is locked by another instance of ZAM: its lock\n"
                             "       file /var/lock/stovane-controller-41433A5241434530303031.lock stayed\n"
                             "       held for 5 s.\n"
                             "\n");
    EXPECT_EQ(copy.machineText(), before);
}

} // namespace
