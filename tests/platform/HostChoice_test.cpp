#include <cstdlib>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Host.h"
#include "platform/RealHostIo.h"
#include "simulator/host/SimulatedHostIo.h"
#include "support/TempDirectory.h"

extern "C" Platform::HostIo* revevadSimulatedHost(const char* machineFile);

namespace {

// Each case runs in a child process of its own, because the choice is made once per process.
template <class Check>
int inChild(Check check)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(check() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostChoiceTest, WithoutTheVariableTheRealHostServes)
{
    EXPECT_EQ(inChild([] {
                  ::unsetenv("REVEVAD_SIMULATION");
                  return dynamic_cast<Platform::RealHostIo*>(&Platform::host()) != nullptr;
              }),
              0);
}

TEST(HostChoiceTest, TheMachineFileServesOncePerProcess)
{
    TestSupport::TempDirectory folder("choice");
    const std::string file = folder.file("m.json");
    std::ofstream(file) << R"({"user": {"name": "operator", "uid": 1000}, "controllers": []})";
    EXPECT_EQ(inChild([&] {
                  ::setenv("REVEVAD_SIMULATION", file.c_str(), 1);
                  Platform::HostIo& first = Platform::host();
                  ::unsetenv("REVEVAD_SIMULATION");
                  return dynamic_cast<Simulator::SimulatedHostIo*>(&first) != nullptr && first.geteuid() == 1000 &&
                         &Platform::host() == &first && Platform::setHost(nullptr) == &first && &Platform::host() == &first;
              }),
              0);
}

// The entry a loaded library asks for the program's simulated host: it hands the started
// host out for its own machine file only, and none before one runs.
TEST(HostChoiceTest, TheSimulatedHostIsHandedOutForItsOwnMachineFileOnly)
{
    TestSupport::TempDirectory folder("choice");
    const std::string file = folder.file("m.json");
    const std::string other = folder.file("other.json");
    std::ofstream(file) << R"({"user": {"name": "operator", "uid": 1000}, "controllers": []})";
    EXPECT_EQ(inChild([&] {
                  ::unsetenv("REVEVAD_SIMULATION");
                  return revevadSimulatedHost(file.c_str()) == nullptr && dynamic_cast<Platform::RealHostIo*>(&Platform::host()) != nullptr &&
                         revevadSimulatedHost(file.c_str()) == nullptr;
              }),
              0);
    EXPECT_EQ(inChild([&] {
                  ::setenv("REVEVAD_SIMULATION", file.c_str(), 1);
                  Platform::HostIo& started = Platform::host();
                  return revevadSimulatedHost(file.c_str()) == &started && revevadSimulatedHost(other.c_str()) == nullptr &&
                         revevadSimulatedHost(nullptr) == nullptr;
              }),
              0);
}

TEST(HostChoiceTest, ABrokenMachineFileStopsTheProcessWithItsMessage)
{
    TestSupport::TempDirectory folder("choice");
    const std::string file = folder.file("m.json");
    std::ofstream(file) << R"({"controllers": [], "extra": 1})";
    EXPECT_EQ(inChild([&] {
                  ::setenv("REVEVAD_SIMULATION", file.c_str(), 1);
                  std::freopen("/dev/null", "w", stderr);
                  Platform::host();
                  return true;
              }),
              EXIT_FAILURE);
}

} // namespace
