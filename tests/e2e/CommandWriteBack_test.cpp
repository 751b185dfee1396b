#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

#include "ChangingMachine.h"

// A command of the program writes the simulated machine's file once, when it ends: however
// many writes its controller accepted, a write-back that fails then fails the command and
// leaves the file as it was, and a shell's next command sees what another run wrote.
namespace {

namespace fs = std::filesystem;
using E2E::ChangingMachine;
using E2E::contains;

const std::string DEMO = std::string(STOVANE_MACHINES) + "/demo.json";
constexpr char CREATE[] = "ctrl slot=4 create type=ld drives=2E:1:1,2E:1:2 raid=1";
constexpr char MODIFY[] = "ctrl slot=4 modify rebuildpriority=high";
constexpr char NEW_DRIVE[] = "logicaldrive 3 (931.3 GB, RAID 1, OK)";

// Counts the times a file is renamed into place in its folder while it lives.
class Renames {
public:
    explicit Renames(const std::string& file) : m_name(fs::path(file).filename().string())
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        // The temporary names moved away stand between the renames into place, which the
        // system would otherwise merge into one event while none is read.
        EXPECT_GE(inotify_add_watch(m_fd, fs::path(file).parent_path().c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);
    }
    ~Renames() { close(m_fd); }
    Renames(const Renames&) = delete;
    Renames& operator=(const Renames&) = delete;

    // The renames since the last count.
    unsigned count()
    {
        unsigned renames = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got = read(m_fd, buffer, sizeof buffer); got > 0; got = read(m_fd, buffer, sizeof buffer)) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                renames += (event->mask & IN_MOVED_TO) != 0 && event->len != 0 && m_name == event->name ? 1 : 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return renames;
    }

private:
    std::string m_name;
    int m_fd = -1;
};

TEST(CommandWriteBackTest, EachCommandThatChangesTheMachineWritesItsFileOnce)
{
    const ChangingMachine copy(DEMO, "stovane-one-write");
    Renames renames(copy.machine());
    struct Case {
        std::vector<std::string> words;
        unsigned renames;
    };
    const Case cases[] = {
        {{CREATE}, 1},
        {{"ctrl", "slot=4", "show", "config"}, 0},
        {{"ctrl", "slot=4", "modify", "rebuildpriority=high", ";", "ctrl", "slot=4", "modify", "rebuildpriority=low"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const E2E::RunResult result = E2E::run(E2E::Launch{c.words, {"REVEVAD_SIMULATION=" + copy.machine()}});
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(renames.count(), c.renames);
    }
    EXPECT_TRUE(contains(copy.stovane("ctrl slot=4 show config").output, NEW_DRIVE));
}

TEST(CommandWriteBackTest, AWriteBackThatFailsAtTheCommandsEndFailsItAndChangesNothing)
{
    const ChangingMachine copy(DEMO, "stovane-failed-write");
    const std::string before = copy.machineText();
    const std::string lock = copy.machine() + ".lock";
    ASSERT_EQ(symlink((copy.machine() + ".elsewhere").c_str(), lock.c_str()), 0);
    const E2E::RunResult result = copy.stovane(CREATE);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(contains(result.output, "Error: machine file " + copy.machine() + ": not written: its lock " + lock +
                                            " cannot be opened: Too many levels of symbolic links\n"))
        << result.output;
    EXPECT_EQ(copy.machineText(), before);
    EXPECT_FALSE(fs::exists(copy.machine() + ".elsewhere"));
    EXPECT_FALSE(contains(copy.stovane("ctrl slot=4 show config").output, NEW_DRIVE));
}

TEST(CommandWriteBackTest, AShellsNextCommandSeesWhatAnotherRunWroteMeanwhile)
{
    const ChangingMachine copy(DEMO, "stovane-shell-sees");
    E2E::Launch launch = copy.launch("-nocmdlinehistory");
    E2E::StovaneProcess shell(launch);
    shell.readUntil("=> ");
    shell.send("ctrl slot=4 show config\n");
    const std::string first = shell.readUntil("=> ");
    EXPECT_FALSE(contains(first, NEW_DRIVE)) << first;

    const E2E::RunResult created = copy.stovane(CREATE);
    ASSERT_EQ(created.status, 0) << created.output;
    shell.send("ctrl slot=4 show config\nexit\n");
    shell.closeInput();
    const std::string second = shell.readAll();
    EXPECT_TRUE(contains(second, NEW_DRIVE)) << second;
    EXPECT_EQ(shell.exitStatus(), 0);
}

} // namespace
