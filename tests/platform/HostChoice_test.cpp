/*
 * Forks a child process for the choice of platform host in each test and compares the child's exit
 * status in the parent. The first four tests run a lambda through inChild, which sets or clears
 * REVEVAD_SIMULATION before calling Platform::host(). The last test starts a separate program
 * through runHostlessClient and compares its error text as well. Machine files are written by the
 * parent into a temporary folder before the fork, and the child finds them by path.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Host.h"
#include "platform/RealHostIo.h"
#include "simulator/host/SimulatedHostIo.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

// Declared by hand with C linkage, so the signature has to be kept in step with the definition:
// the symbol carries no parameter types for the linker to compare.
extern "C" Platform::HostIo* revevadSimulatedHost(const char* machineFile);

namespace {

// Each case runs in a child process of its own, because the choice is made once per process.
template <class Check>
int inChild(Check check)
{
    // The child gets a copy of the parent's memory, so check can use captured paths while its
    // changes to the environment and the host stay in the child.
    const pid_t child = fork();
    // _exit skips the exit handlers and buffered streams copied from the test program, and keeps
    // the child from running on into the parent's code. A true check becomes status 0.
    if (child == 0)
        _exit(check() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status lies between 0 and 255, so -1 for a child ended by a signal matches none of
    // the expected values.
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
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the fork.
    std::ofstream(file) << R"({"user": {"name": "operator", "uid": 1000}, "controllers": []})";
    EXPECT_EQ(inChild([&] {
                  ::setenv("REVEVAD_SIMULATION", file.c_str(), 1);
                  // This first call makes the choice; clearing the variable afterwards shows that
                  // later calls do not look at it again.
                  Platform::HostIo& first = Platform::host();
                  ::unsetenv("REVEVAD_SIMULATION");
                  // The order of the operands matters: setHost(nullptr) runs before the last
                  // host() call, which shows that null goes back to the chosen host, here the
                  // simulated one.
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
                  // Asked before and after the real host serves, so neither the question itself
                  // nor a real host makes the entry return anything.
                  return revevadSimulatedHost(file.c_str()) == nullptr && dynamic_cast<Platform::RealHostIo*>(&Platform::host()) != nullptr &&
                         revevadSimulatedHost(file.c_str()) == nullptr;
              }),
              0);
    EXPECT_EQ(inChild([&] {
                  ::setenv("REVEVAD_SIMULATION", file.c_str(), 1);
                  // host() has to run first, because this call starts the simulated host that the
                  // entry hands out.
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
                  // Expected to end the child with EXIT_FAILURE; if it returned, the next line
                  // would give status 0 and the comparison would fail.
                  Platform::host();
                  return true;
              }),
              EXIT_FAILURE);
}

// The built library in a program that offers no simulated host: with REVEVAD_SIMULATION set
// it stops the program with a clear error instead of serving the real host, and without the
// variable it serves the real host.
struct HostlessRun {
    int status;
    std::string errors;
};

// Runs the client with the variable set to machineFile, or unset for null. errors.txt is truncated
// at each run, so a second run in the same folder reports its own text alone.
HostlessRun runHostlessClient(const TestSupport::TempDirectory& folder, const char* machineFile)
{
    const std::string errors = folder.file("errors.txt");
    const pid_t child = fork();
    if (child == 0) {
        if (machineFile != nullptr)
            ::setenv("REVEVAD_SIMULATION", machineFile, 1);
        else
            ::unsetenv("REVEVAD_SIMULATION");
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::execl(HOSTLESS_CLIENT, HOSTLESS_CLIENT, TRSIMGR_LIBRARY_PATH, static_cast<char*>(nullptr));
        // Reached only if execl fails; 127 differs from the 0 and 3 the client returns itself.
        _exit(127);
    }
    int status = 0;
    // The wait comes before the file is read, so the client has finished writing its errors.
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TestSupport::fileText(errors)};
}

TEST(HostChoiceTest, TheLibraryInAProgramWithoutASimulatedHostRefusesTheVariable)
{
    TestSupport::TempDirectory folder("choice");
    const std::string file = folder.file("m.json");
    const std::string text = R"({"user": {"name": "operator", "uid": 1000}, "controllers": []})";
    std::ofstream(file) << text;
    const HostlessRun refused = runHostlessClient(folder, file.c_str());
    EXPECT_EQ(refused.status, EXIT_FAILURE);
    EXPECT_EQ(refused.errors, "Error: REVEVAD_SIMULATION is set, but this program offers no simulated host for " + file + "\n");
    EXPECT_EQ(TestSupport::fileText(file), text);
    const HostlessRun real = runHostlessClient(folder, nullptr);
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(real.errors, "");
}

} // namespace
