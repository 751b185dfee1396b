#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// The lock file of a controller outside a storage system, by its serial number: the
// controller's unique id in hexadecimal.
std::string controllerLockFile(const ChangingMachine& copy, const std::string& serialNumber)
{
    std::string hex;
    for (const unsigned char c : "AC:" + serialNumber) {
        static constexpr char DIGITS[] = "0123456789ABCDEF";
        hex += DIGITS[c >> 4];
        hex += DIGITS[c & 0xF];
    }
    return copy.machine() + ".host/var/lock/stovane-controller-" + hex + ".lock";
}

// Whether another process takes the lock of the file within the time given.
bool takenWithin(const std::string& file, std::chrono::milliseconds time)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << file;
    const auto end = std::chrono::steady_clock::now() + time;
    bool taken = false;
    while (!taken && std::chrono::steady_clock::now() < end) {
        taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!taken) {
            ::flock(fd, LOCK_UN);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::close(fd);
    return taken;
}

// The locks of one command are taken in the order of their files' names, whatever order the
// command names its controllers in: "ctrl all" names slot 2 before slot 4, and slot 2's serial
// number is changed here so that slot 4's lock file's name comes first. While "ctrl all" waits
// for slot 4's lock, which another process holds, it holds no other lock, so a writer of slot 2
// alone is not kept waiting: two commands that change the same controllers never wait for each
// other crosswise.
TEST(ControllerLockOrderTest, ACommandWaitingForItsFirstLockHoldsNoOther)
{
    const ChangingMachine copy(DEMO_MACHINE, "stovane-lock-order");
    Json machine = Json::parse(copy.machineText());
    for (Json& controller : machine["controllers"]) {
        if (controller["slot"] == 2) {
            controller["serialNumber"] = "PZKUD0BRH1A2B3";
        }
    }
    std::ofstream(copy.machine(), std::ios::trunc) << machine.dump(1);
    E2E::HeldFileLock slotFour(controllerLockFile(copy, "PDNMF0ARH8Q4L1"));
    E2E::StovaneProcess all(copy.launch("ctrl all modify rebuildpriority=high"));
    all.closeInput();
    EXPECT_FALSE(takenWithin(controllerLockFile(copy, "PZKUD0BRH1A2B3"), std::chrono::milliseconds(1500)))
        << "slot 2's lock was taken while slot 4's was waited for";
    const E2E::RunResult slotTwo = copy.stovane("ctrl slot=2 modify expandpriority=high");
    slotFour.release();
    EXPECT_EQ(slotTwo.output, "");
    EXPECT_EQ(slotTwo.status, 0);
    const std::string output = all.readAll();
    EXPECT_EQ(all.exitStatus(), 0) << output;
    machine = Json::parse(copy.machineText());
    for (const Json& controller : machine["controllers"]) {
        if (controller["slot"] == 2) {
            EXPECT_EQ(controller["tuning"]["expandPriority"], "high");
        }
        EXPECT_EQ(controller["tuning"]["rebuildPriority"], "high") << controller["slot"];
    }
}

} // namespace
